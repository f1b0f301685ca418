/*
 * Text-level pieces of the markup reader: tag names to codes, attribute lists, entities, line
 * breaks inside a run, word splitting, colours, lengths, font faces and sizes. A tag's code is its
 * position in kTags plus one, negated for a closing tag. A tag whose category bit is not in the
 * enabled mask reads as unknown. Attribute values are lower-cased except href, and only names in
 * kKnownAttributes are kept. The clamp helpers bound 64-bit intermediates to the renderer's extent
 * and coordinate limits before narrowing.
 */
#include "controls/HtmlText.h"

#include <algorithm>
#include <array>

#include "actions/ActionText.h"

namespace orb {

namespace {

// category is a bit index into the enabledCategories mask of htmlTagCode.
struct TagInfo {
    const wchar_t* name;
    uint8_t category;
};

// In code order: an entry's position is its code.
constexpr std::array<TagInfo, kTagCount> kTags{{
    {L"html", 7},    {L"head", 7},  {L"script", 7}, {L"body", 0}, {L"font", 0},      {L"blockquote", 0}, {L"indent", 0},
    {L"p", 1},       {L"div", 1},   {L"br", 1},     {L"u", 0},    {L"b", 0},         {L"s", 0},          {L"i", 0},
    {L"a", 0},       {L"ul", 5},    {L"ol", 5},     {L"li", 5},   {L"title", 7},     {L"img", 2},        {L"hr", 2},
    {L"dynamic", 3}, {L"form", 6},  {L"input", 6},  {L"user", 3}, {L"selection", 0}, {L"hi", 0},         {L"sub", 0},
    {L"sup", 0},     {L"table", 4}, {L"tr", 4},     {L"td", 4},   {L"th", 4},
}};

// The attributes some element reads; others are dropped as they are read.
constexpr std::array<std::wstring_view, 19> kKnownAttributes{
    L"text", L"bgcolor", L"link", L"alink", L"vlink",  L"color", L"face",  L"name",    L"size", L"align",
    L"href", L"type",    L"src",  L"width", L"height", L"solid", L"value", L"checked", L"id"};

// Every control character counts as blank, not only the space.
bool isBlank(wchar_t c) { return c <= L' '; }

std::wstring_view trimmed(std::wstring_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Replaces every occurrence of from by a single character that starts no
// entity, so that one pass leaves none behind.
void replaceEvery(std::wstring& s, std::wstring_view from, wchar_t to) {
    // Scanning resumes after each replaced match and never rescans the inserted character, so
    // "&lt;lt;" becomes "<lt;", not "<<".
    size_t at = s.find(from);
    if (at == std::wstring::npos) return;
    std::wstring out;
    out.reserve(s.size());
    size_t start = 0;
    while (at != std::wstring::npos) {
        out.append(s, start, at - start);
        out.push_back(to);
        start = at + from.size();
        at = s.find(from, start);
    }
    out.append(s, start, std::wstring::npos);
    s.swap(out);
}

// "&amp;" makes an "&" that may start another "&amp;" with what follows;
// replacing until none is left is the same as folding the output as it grows.
void replaceAmpersands(std::wstring& s) {
    // For example, "&amp;amp;" collapses to "&amp;" at the first ';', and that is folded again to
    // "&". Checking only at ';' suffices because every "&amp;" ends in one.
    if (s.find(L"&amp;") == std::wstring::npos) return;
    std::wstring out;
    out.reserve(s.size());
    for (wchar_t c : s) {
        out.push_back(c);
        if (c == L';' && out.size() >= 5 && std::wstring_view(out).substr(out.size() - 5) == L"&amp;")
            for (int i = 0; i < 4; ++i) out.pop_back();
    }
    s.swap(out);
}

// Bounds-checked, so a final lone '\r' is not a pair.
bool isCrLfAt(std::wstring_view s, size_t i) { return i + 1 < s.size() && s[i] == L'\r' && s[i + 1] == L'\n'; }

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The first position of c at or after a point that only moves forward: a
// reader that asks again and again scans each stretch of the text once.
class NextOf {
public:
    NextOf(std::wstring_view text, size_t end, wchar_t c) : text_(text), end_(end), c_(c) {}
    // The cached hit is reused while it still lies at or after pos. Once none is found, npos holds
    // for every later pos, since pos only grows. The search never looks past end_.
    size_t from(size_t pos) {
        if (!known_ || (at_ != std::wstring_view::npos && at_ < pos)) {
            at_ = text_.substr(0, end_).find(c_, pos);
            known_ = true;
        }
        return at_;
    }

private:
    std::wstring_view text_;
    size_t end_;
    wchar_t c_;
    size_t at_ = std::wstring_view::npos;
    bool known_ = false;
};

}  // namespace

// Clamping in 64 bits before the cast keeps oversized results from wrapping.
int32_t clampExtent(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kHtmlMaxExtent, kHtmlMaxExtent)); }
int32_t clampCoordinate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kHtmlMaxCoordinate, kHtmlMaxCoordinate));
}

std::wstring lowerHtmlAscii(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

// For example, "/B" lowers to "b" at index 11, giving code 12, returned as -12. A closing tag of a
// disabled category is also kTagNone.
int32_t htmlTagCode(std::wstring_view name, uint8_t enabledCategories) {
    bool end = false;
    if (!name.empty() && name.front() == L'/') {
        end = true;
        name.remove_prefix(1);
    }
    if (name.size() > 10) return kTagNone;  // longer than every name in the table
    const std::wstring lower = lowerHtmlAscii(name);
    for (size_t i = 0; i < kTags.size(); ++i) {
        if (lower != kTags[i].name) continue;
        if (!(enabledCategories & (1u << kTags[i].category))) return kTagNone;
        const int32_t code = static_cast<int32_t>(i) + 1;
        return end ? -code : code;
    }
    return kTagNone;
}

// Characters in these ranges stand alone as words in splitRun and take no space where joinRunLines
// removes a line break next to them.
bool IsCjkChar(wchar_t ch) {
    const uint32_t c = static_cast<uint32_t>(ch);
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2800 && c <= 0x28FF) ||
           (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x2FF0 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x318F) ||
           (c >= 0x31A0 && c <= 0x4DB5) || (c >= 0x4DC0 && c <= 0x9FBB) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFA2D) || (c >= 0xFA30 && c <= 0xFA6A) ||
           (c >= 0xFA70 && c <= 0xFAD9) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::wstring replaceEntities(std::wstring_view run) {
    std::wstring s(run);
    if (s.find(L'&') == std::wstring::npos) return s;
    // &nbsp; becomes a plain space, so splitRun may break a line there.
    replaceEvery(s, L"&nbsp;", L' ');
    replaceEvery(s, L"&lt;", L'<');
    replaceEvery(s, L"&gt;", L'>');
    // &amp; is folded after &lt; and &gt;, so "&amp;lt;" ends as the text "&lt;", not as "<".
    replaceAmpersands(s);
    replaceEvery(s, L"&quot;", L'"');
    replaceEvery(s, L"&copy;", L'\u00A9');
    replaceEvery(s, L"&reg;", L'\u00AE');
    return s;
}

// Leading and trailing CRLF pairs are dropped first. Text with no '\r' is returned unchanged, lone
// LFs included.
std::wstring joinRunLines(std::wstring text) {
    std::wstring_view s(text);
    size_t b = 0, e = s.size();
    while (isCrLfAt(s, b) && b + 2 <= e) b += 2;
    while (e >= b + 2 && s[e - 2] == L'\r' && s[e - 1] == L'\n') e -= 2;
    s = s.substr(b, e - b);
    if (s.find(L'\r') == std::wstring_view::npos) return std::wstring(s);

    // A blank line is one break: the output never holds two breaks in a row.
    std::wstring folded;
    folded.reserve(s.size());
    for (wchar_t c : s) {
        folded.push_back(c);
        const size_t n = folded.size();
        // Whenever the last four characters are "\r\n\r\n", the second pair is dropped:
        // "a\r\n\r\n\r\nb" becomes "a\r\nb".
        if (c == L'\n' && n >= 4 && folded[n - 4] == L'\r' && folded[n - 3] == L'\n' && folded[n - 2] == L'\r') {
            folded.pop_back();
            folded.pop_back();
        }
    }
    std::wstring out;
    out.reserve(folded.size());
    // Each remaining CRLF becomes one space, or nothing when a CJK character touches it on either
    // side. A lone CR or LF is copied as is.
    for (size_t i = 0; i < folded.size(); ++i) {
        if (!isCrLfAt(folded, i)) {
            out.push_back(folded[i]);
            continue;
        }
        const bool cjkBefore = i > 0 && IsCjkChar(folded[i - 1]);
        const bool cjkAfter = i + 2 < folded.size() && IsCjkChar(folded[i + 2]);
        if (!cjkBefore && !cjkAfter) out.push_back(L' ');
        ++i;
    }
    return out;
}

// emit receives each word with false and each single space with true; CJK characters come one at a
// time. For example, "ab XYc", with X and Y CJK, gives "ab", " ", "X", "Y", "c".
void splitRun(std::wstring_view t, const std::function<void(std::wstring_view, bool)>& emit) {
    size_t start = 0;
    const size_t n = t.size();
    while (start < n) {
        if (IsCjkChar(t[start])) {
            emit(t.substr(start, 1), false);
            ++start;
            continue;
        }
        size_t i = start;
        while (i < n && t[i] != L' ' && !(i > start && IsCjkChar(t[i]))) ++i;
        if (i == n) {
            emit(t.substr(start), false);
            return;
        }
        if (i > start) emit(t.substr(start, i - start), false);
        if (t[i] == L' ') {
            emit(t.substr(i, 1), true);
            start = i + 1;
        } else {
            // A CJK character ends the word before it, and the loop then restarts on that
            // character.
            start = i;
        }
    }
}

// A null SharedText reads as empty. The static keeps the returned reference valid after the call.
const std::wstring& textOf(const SharedText& text) {
    static const std::wstring kEmpty;
    return text ? *text : kEmpty;
}

// A linear scan returning the first match. readAttributeList stores names in lower case, so
// lookups must use lower case.
const std::wstring* HtmlAttributes::find(std::wstring_view name) const {
    for (const auto& [n, v] : items_)
        if (n == name) return v.get();
    return nullptr;
}

SharedText HtmlAttributes::shared(std::wstring_view name) const {
    for (const auto& [n, v] : items_)
        if (n == name) return v;
    return nullptr;
}

// An empty value removes the name, so an empty later duplicate erases an earlier one. A non-empty
// value replaces in place, keeping the attribute's position.
void HtmlAttributes::set(std::wstring_view name, std::wstring value) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.first == name; });
    if (value.empty()) {
        if (it != items_.end()) items_.erase(it);
        return;
    }
    auto shared = std::make_shared<const std::wstring>(std::move(value));
    if (it != items_.end())
        it->second = std::move(shared);
    else
        items_.emplace_back(std::wstring(name), std::move(shared));
}

// The name runs from pos to the next '='. The value is quoted when a '"' comes before the next
// space; otherwise it runs to the next space, or to the end when no space is left. For example,
// href="a b" size=2 yields href "a b", then size "2". Names are taken verbatim, so "size =2" gives
// "size ", which matches no known name.
HtmlAttributes readAttributeList(std::wstring_view text) {
    HtmlAttributes out;
    constexpr size_t npos = std::wstring_view::npos;
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    // The three finders move forward with pos, so each stretch is scanned about once.
    NextOf equals(text, end, L'='), quote(text, end, L'"'), space(text, end, L' ');
    size_t pos = 0;
    for (;;) {
        while (pos < end && isBlank(text[pos])) ++pos;
        const size_t eq = pos < end ? equals.from(pos) : npos;
        if (eq == npos) break;
        const std::wstring_view name = text.substr(pos, eq - pos);
        const size_t q = quote.from(pos);
        size_t s = space.from(pos);
        const bool noSpace = s == npos;
        // With no space left, s is set to eq + 1, so the value counts as quoted only when a quote
        // sits at or before eq + 1. Thus a=b"c" yields b"c" to the end.
        if (noSpace) s = eq + 1;
        std::wstring_view value;
        if (q != npos && s >= q) {
            const size_t closing = quote.from(q + 1);
            if (closing == npos) {
                // An unmatched quote leaves the value empty, which set() treats as removal.
                // Reading resumes after the quote.
                pos = q + 1;
            } else {
                value = text.substr(q + 1, closing - q - 1);
                pos = closing + 1;
            }
        } else if (noSpace) {
            value = text.substr(eq + 1, end - eq - 1);
            pos = end;
        } else {
            // A space before the '=' leaves the value empty.
            if (s > eq) value = text.substr(eq + 1, s - eq - 1);
            pos = s + 1;
        }
        // Seven characters is the longest kept name ("bgcolor", "checked").
        if (name.empty() || name.size() > 7) continue;  // longer than every name kept
        const std::wstring lowerName = lowerHtmlAscii(name);
        if (std::find(kKnownAttributes.begin(), kKnownAttributes.end(), lowerName) == kKnownAttributes.end()) continue;
        out.set(lowerName, lowerName == L"href" ? std::wstring(value) : lowerHtmlAscii(value));
    }
    return out;
}

// value is untouched when the text is not an integer.
bool readHtmlInteger(std::wstring_view text, int32_t& value) {
    std::optional<int32_t> v = parseInteger(text);
    if (!v) return false;
    value = *v;
    return true;
}

// Results are 0x00BBGGRR: "#102030" gives 0x302010. Any '<' or '>' gives 0. A short or non-hex "#"
// form gives white. Digits past the sixth are ignored. Named colours are looked up only for ASCII
// up to 32 characters, then an integer is tried, then white.
Color ParseHtmlColor(std::wstring_view value) {
    constexpr Color kWhite = 0x00FFFFFF;
    if (value.find_first_of(L"<>") != std::wstring_view::npos) return 0;
    if (!value.empty() && value.front() == L'#') {
        if (value.size() < 7) return kWhite;
        int channel[3];
        for (int i = 0; i < 3; ++i) {
            const int hi = hexValue(value[1 + 2 * i]), lo = hexValue(value[2 + 2 * i]);
            if (hi < 0 || lo < 0) return kWhite;
            channel[i] = hi * 16 + lo;
        }
        return channel[0] | channel[1] << 8 | channel[2] << 16;
    }
    if (value.size() <= 32 && std::all_of(value.begin(), value.end(), [](wchar_t c) { return c > 0 && c < 128; })) {
        const std::string narrow(value.begin(), value.end());
        if (std::optional<int32_t> named = colorIdents().find(narrow)) return *named;
    }
    int32_t number = 0;
    return readHtmlInteger(value, number) ? number : kWhite;
}

// For example, with full 400, "50%" gives 200 less 10, which is 190; empty text means 100%; "30"
// gives 20; "5" stays 5. A result of 0, as from "0" or "0%", takes the fallback, which is then
// also reduced by 10 when above 10. A '%' that is not last sends the whole text to the integer
// branch, which defaults to 1.
int32_t ParseLength(int32_t full, std::wstring_view value, int32_t fallback) {
    const std::wstring_view t = trimmed(value);
    const size_t percent = t.find(L'%');
    int64_t result;
    if (t.empty() || percent == t.size() - 1) {
        int32_t n = 100;
        if (!t.empty() && !readHtmlInteger(t.substr(0, percent), n)) n = 100;
        result = int64_t{full} * n / 100;
    } else {
        int32_t n = 1;
        if (!readHtmlInteger(t, n)) n = 1;
        result = n;
    }
    if (result == 0) result = fallback;
    if (result > 10) result -= 10;
    return clampExtent(result);
}

// Parts are split at commas, trimmed, and stripped of one leading and one trailing single quote;
// the first installed part wins. With "'x face', arial" and only arial installed, the result is
// "arial". Empty parts count toward the 32 tried, and a trailing comma adds one.
std::wstring ResolveFontFace(std::wstring_view value, const std::function<bool(std::wstring_view)>& installed) {
    // Each face asks the system once; a list longer than any real one is not read further.
    constexpr int kMaxFaces = 32;
    int tried = 0;
    size_t start = 0;
    while (start <= value.size() && tried < kMaxFaces) {
        size_t comma = value.find(L',', start);
        if (comma == std::wstring_view::npos) comma = value.size();
        std::wstring_view part = trimmed(value.substr(start, comma - start));
        if (!part.empty() && part.front() == L'\'') part.remove_prefix(1);
        if (!part.empty() && part.back() == L'\'') part.remove_suffix(1);
        ++tried;
        if (!part.empty() && installed(part)) return std::wstring(part);
        start = comma + 1;
    }
    return L"Tahoma";
}

// Relative to 8: "+1" gives 9, "-2" gives 6, "3" gives 3, and unreadable text gives 8. Every sign
// character is removed before reading, and an unreadable remainder counts as 0, so "+x" gives 8.
// The sum is in 64 bits, so 8 plus the largest int32 cannot overflow before the clamp to ±400.
int32_t htmlFontSize(std::wstring_view value) {
    // Far beyond any readable size; the system's fonts have limits of their own.
    constexpr int64_t kLargest = 400;
    int64_t size;
    auto without = [&](wchar_t sign) {
        std::wstring rest;
        for (wchar_t c : value)
            if (c != sign) rest.push_back(c);
        int32_t n = 0;
        return readHtmlInteger(rest, n) ? int64_t{n} : int64_t{0};
    };
    if (value.find(L'+') != std::wstring_view::npos) {
        size = 8 + without(L'+');
    } else if (value.find(L'-') != std::wstring_view::npos) {
        size = 8 - without(L'-');
    } else {
        int32_t n = 8;
        size = readHtmlInteger(value, n) ? n : 8;
    }
    return static_cast<int32_t>(std::clamp(size, -kLargest, kLargest));
}

}  // namespace orb
