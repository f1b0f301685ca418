/*
 * Reads song titles and artists from ID3 tags and does the player's number conversions. readId3v2
 * walks the frames of a version 2.2, 2.3 or 2.4 tag after undoing unsynchronisation and skipping
 * any extended header, decoding title, artist and composer frames through frameText. id3v2Length
 * tells the caller how many leading bytes to read first, capped at kMaxTagBytes. readId3v1 decodes
 * the fixed 128-byte trailer. The remaining functions map between bytes, seconds, per-mille
 * positions and the decoder's volume and balance scales.
 */
#include "media/SongTags.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "core/Text.h"

namespace orb {

namespace {

// Tags larger than this are read only this far: titles come first in practice,
// and a hostile size costs no more than this.
constexpr size_t kMaxTagBytes = 1u << 20;

// Strips whitespace and NUL characters from both ends, since tag fields are often padded with
// zeros: L"\0 Song \0" gives L"Song".
std::wstring trimmed(std::wstring s) {
    size_t a = 0, b = s.size();
    while (a < b && (std::iswspace(s[a]) || s[a] == 0)) ++a;
    while (b > a && (std::iswspace(s[b - 1]) || s[b - 1] == 0)) --b;
    return s.substr(a, b - a);
}

// Seven significant bits per byte, most significant byte first: bytes 00 00 01 7F give 1<<7 | 127
// = 255.
uint32_t syncsafe(const uint8_t* p) { return uint32_t(p[0]) << 21 | uint32_t(p[1]) << 14 | uint32_t(p[2]) << 7 | p[3]; }
bool isSyncsafe(const uint8_t* p) { return ((p[0] | p[1] | p[2] | p[3]) & 0x80) == 0; }
// Reads n bytes most significant first; n is at most 4 here, so the result fits in 32 bits.
uint32_t bigEndian(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// Bytes stuffed after every 0xFF so that no false sync shows, taken out again.
std::vector<uint8_t> withoutUnsync(std::span<const uint8_t> b) {
    std::vector<uint8_t> out;
    out.reserve(b.size());
    // Drops each zero byte that directly follows 0xFF. FF 00 E0 becomes FF E0, and FF 00 00
    // becomes FF 00, since only one zero is removed per 0xFF.
    for (size_t i = 0; i < b.size(); ++i) {
        out.push_back(b[i]);
        if (b[i] == 0xFF && i + 1 < b.size() && b[i + 1] == 0) ++i;
    }
    return out;
}

// A text frame's first value in its encoding: Latin-1, UTF-16 with a mark,
// UTF-16 big-endian or UTF-8.
std::wstring frameText(std::span<const uint8_t> body) {
    if (body.empty()) return {};
    const uint8_t encoding = body[0];
    body = body.subspan(1);
    std::wstring text;
    // Encoding 1 without a byte-order mark is read as little-endian. A FE FF mark switches to
    // big-endian, and either mark is skipped.
    if (encoding == 1 || encoding == 2) {
        bool big = encoding == 2;
        size_t i = 0;
        if (encoding == 1 && body.size() >= 2) {
            if (body[0] == 0xFE && body[1] == 0xFF)
                big = true, i = 2;
            else if (body[0] == 0xFF && body[1] == 0xFE)
                i = 2;
        }
        // Stops at a zero code unit or when fewer than two bytes remain. Only the first of several
        // null-separated values is kept, and an odd trailing byte is dropped.
        for (; i + 1 < body.size(); i += 2) {
            wchar_t c = static_cast<wchar_t>(big ? body[i] << 8 | body[i + 1] : body[i + 1] << 8 | body[i]);
            if (c == 0) break;
            text.push_back(c);
        }
    } else {
        // Encoding 0 and any unknown encoding value are read as Latin-1, one byte per character,
        // up to the first zero byte.
        size_t end = std::find(body.begin(), body.end(), uint8_t{0}) - body.begin();
        const char* chars = reinterpret_cast<const char*>(body.data());
        if (encoding == 3)
            text = utf8ToUtf16(std::string_view(chars, end));
        else
            for (size_t i = 0; i < end; ++i) text.push_back(static_cast<wchar_t>(body[i]));
    }
    return trimmed(std::move(text));
}

}  // namespace

size_t id3v2Length(std::span<const uint8_t> h) {
    // Requires the 'ID3' marker and a size whose four bytes all have the top bit clear. Anything
    // else returns 0, which callers read as no tag.
    if (h.size() < 10 || h[0] != 'I' || h[1] != 'D' || h[2] != '3' || !isSyncsafe(&h[6])) return 0;
    // The 10-byte header is added to the stored size: size bytes 00 00 02 01 give 257 + 10 = 267.
    // Any larger total is cut to kMaxTagBytes.
    return std::min<size_t>(10 + size_t{syncsafe(&h[6])}, kMaxTagBytes);
}

std::optional<SongTags> readId3v2(std::span<const uint8_t> head) {
    if (head.size() < 10 || id3v2Length(head) == 0) return std::nullopt;
    const int version = head[3];
    if (version < 2 || version > 4) return std::nullopt;
    const uint8_t flags = head[5];
    // head may be shorter than the declared length, so the tag span ends at whichever is smaller.
    std::span<const uint8_t> tag = head.subspan(10, std::min(head.size(), id3v2Length(head)) - 10);
    std::vector<uint8_t> clean;
    // Whole-tag unsynchronisation applies only before version 4; version 4 marks it per frame,
    // which is handled inside the loop.
    if ((flags & 0x80) && version < 4) {
        clean = withoutUnsync(tag);
        tag = clean;
    }
    size_t at = 0;
    if ((flags & 0x40) && version >= 3 && tag.size() >= 4) {
        // An extended header: its size counts itself in version 4 only.
        const size_t size = version == 3 ? 4 + size_t{bigEndian(tag.data(), 4)} : size_t{syncsafe(tag.data())};
        // If the extended header's size reaches past the tag, the frame loop does not run and the
        // result has empty fields.
        at = size;
    }
    SongTags tags;
    std::wstring composer;
    // Version 2 frames have 3-byte ids and 3-byte sizes in a 6-byte header. Later versions use
    // 4-byte ids and a 10-byte header, with a plain size in version 3 and a syncsafe size in
    // version 4.
    const size_t idLength = version == 2 ? 3 : 4, headerLength = version == 2 ? 6 : 10;
    while (at + headerLength <= tag.size()) {
        const uint8_t* h = tag.data() + at;
        if (h[0] == 0) break;  // padding
        const std::string id(reinterpret_cast<const char*>(h), idLength);
        const size_t size = version == 2 ? bigEndian(h + 3, 3) : version == 3 ? bigEndian(h + 4, 4) : syncsafe(h + 4);
        at += headerLength;
        // A frame claiming more bytes than remain ends the walk; values from frames already read
        // are kept.
        if (size > tag.size() - at) break;
        std::span<const uint8_t> body = tag.subspan(at, size);
        std::vector<uint8_t> frameClean;
        // In version 4, bit 0x02 of the frame's second flags byte marks that frame alone as
        // unsynchronised.
        if (version == 4 && (h[9] & 0x02)) {
            frameClean = withoutUnsync(body);
            body = frameClean;
        }
        at += size;
        // A repeated frame overwrites the value taken from an earlier one.
        if (id == "TIT2" || id == "TT2")
            tags.title = frameText(body);
        else if (id == "TPE1" || id == "TP1")
            tags.artist = frameText(body);
        else if (id == "TCOM" || id == "TCM")
            composer = frameText(body);
    }
    // The composer fills in only when no artist frame gave non-empty text.
    if (tags.artist.empty()) tags.artist = composer;
    return tags;
}

std::optional<SongTags> readId3v1(std::span<const uint8_t> t) {
    // The title is the 30 bytes from offset 3 and the artist the 30 bytes from offset 33, each
    // ending at its first zero byte.
    if (t.size() != 128 || t[0] != 'T' || t[1] != 'A' || t[2] != 'G') return std::nullopt;
    auto field = [&t](size_t from) {
        const char* chars = reinterpret_cast<const char*>(t.data() + from);
        size_t n = 0;
        while (n < 30 && chars[n]) ++n;
        return trimmed(ansiCodePage().toWide(std::string_view(chars, n)));
    };
    return SongTags{field(3), field(33)};
}

int32_t bitrateKbps(uint64_t fileBytes, int32_t durationSeconds) {
    if (durationSeconds <= 0) return 0;
    // fileBytes * 8 gives bits. For example, 5,000,000 bytes over 200 seconds gives 40,000,000 /
    // 200 / 1000 = 200 kbps; the result is capped at INT32_MAX.
    return static_cast<int32_t>(std::min<uint64_t>(fileBytes * 8 / uint64_t(durationSeconds) / 1000, INT32_MAX));
}

int32_t positionPermille(double position, double length) {
    // The negated comparisons also reject NaN. A position of 30 in a length of 120 gives 250, and
    // a position past the end is held at 1000.
    if (!(length > 0) || !(position >= 0)) return 0;
    return static_cast<int32_t>(std::min(position / length * 1000, 1000.0));
}

int64_t seekTarget(int32_t permille, double length) {
    permille = std::clamp(permille, 0, 1000);
    if (!(length > 0)) return 0;
    // For example, 250 per mille of a length of 120000 gives 30000, in whatever unit the length
    // uses.
    return static_cast<int64_t>(permille / 1000.0 * length);
}

int32_t decoderAttenuation(int32_t v) {
    v = std::clamp(v, 0, 10000);
    // Logarithmic in the linear volume: 0 gives -10000 and 10000 gives about 0, so results run
    // from -10000 up to about 0.
    return static_cast<int32_t>(std::nearbyint(std::log(v + 1.0) * 1085.73)) - 10000;
}

int32_t decoderBalance(int32_t pan) {
    // The pan is scaled by 100 and negated, then the same logarithmic curve is applied with the
    // sign flipped. Pan 0 gives 0, a positive pan gives a positive result and a negative pan a
    // negative one.
    const int32_t b = -pan * 100;
    const int32_t x = static_cast<int32_t>(std::nearbyint(std::log(std::abs(b) + 1.0) * 1085.73));
    return b < 0 ? x : -x;
}

}  // namespace orb
