#include "media/AudierePlayList.h"

#include <algorithm>
#include <cwctype>
#include <map>

#include "core/FileBytes.h"
#include "core/Text.h"

namespace orb {

namespace {

// No playlist on a disc comes near this; anything larger is not read at all.
constexpr size_t kMaxPlaylistBytes = 16u << 20;
// What the system's initialisation-file reading gives at most of a value.
constexpr size_t kMaxPlsValue = 2047;

class SystemPlayListFiles final : public PlayListFiles {
public:
    std::optional<std::vector<uint8_t>> read(const std::wstring& path) const override {
        auto bytes = readFileBytes(path);
        if (bytes && bytes->size() > kMaxPlaylistBytes) return std::nullopt;
        return bytes;
    }
};

std::wstring lowerAscii(std::wstring s) {
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

// The lower-cased extension with its dot; none when the last name has no dot.
std::wstring extensionOf(const std::wstring& name) {
    size_t dot = name.find_last_of(L'.');
    size_t sep = name.find_last_of(L"\\/:");
    if (dot == std::wstring::npos || (sep != std::wstring::npos && dot < sep)) return {};
    return lowerAscii(name.substr(dot));
}

// The playlist's own folder: its path up to and including the last "\" or ":".
std::wstring folderOf(const std::wstring& path) {
    size_t sep = path.find_last_of(L"\\:");
    return sep == std::wstring::npos ? std::wstring{} : path.substr(0, sep + 1);
}

std::vector<std::wstring> linesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != L'\r' && text[i] != L'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == L'\r' && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    return lines;
}

std::wstring trimmed(const std::wstring& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::iswspace(s[a])) ++a;
    while (b > a && std::iswspace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// The keys of one section of an initialisation file, as the system reads
// them: names without regard to case, the first of a name kept, values
// trimmed and freed of surrounding quotes, and cut at the system's length.
std::map<std::wstring, std::wstring> iniSection(const std::wstring& text, const std::wstring& section) {
    std::map<std::wstring, std::wstring> keys;
    bool inside = false, seen = false;
    for (const std::wstring& raw : linesOf(text)) {
        std::wstring line = trimmed(raw);
        if (!line.empty() && line.front() == L'[') {
            size_t close = line.find(L']');
            std::wstring name = lowerAscii(trimmed(line.substr(1, close == std::wstring::npos ? close : close - 1)));
            // Only the first section of the name counts.
            inside = !seen && name == section;
            seen = seen || inside;
            continue;
        }
        size_t eq = line.find(L'=');
        if (!inside || eq == std::wstring::npos) continue;
        std::wstring key = lowerAscii(trimmed(line.substr(0, eq)));
        std::wstring value = trimmed(line.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.size() > kMaxPlsValue) value.resize(kMaxPlsValue);
        keys.emplace(std::move(key), std::move(value));
    }
    return keys;
}

// An integer as the initialisation-file reading takes it: decimal, or
// hexadecimal after "0x"; anything else is the default.
int64_t iniInteger(const std::wstring& value) {
    std::wstring v = trimmed(value);
    int base = 10;
    size_t i = 0;
    bool negative = false;
    if (v.size() > 2 && v[0] == L'0' && (v[1] == L'x' || v[1] == L'X')) {
        base = 16;
        i = 2;
    } else if (!v.empty() && (v[0] == L'-' || v[0] == L'+')) {
        negative = v[0] == L'-';
        i = 1;
    }
    if (i >= v.size()) return 0;
    int64_t n = 0;
    for (; i < v.size(); ++i) {
        int digit = std::iswdigit(v[i])                  ? v[i] - L'0'
                    : base == 16 && std::iswxdigit(v[i]) ? (std::towlower(v[i]) - L'a' + 10)
                                                         : -1;
        if (digit < 0) return 0;
        n = n * base + digit;
        if (n > INT32_MAX) return 0;
    }
    return negative ? -n : n;
}

}  // namespace

const PlayListFiles& systemPlayListFiles() {
    static const SystemPlayListFiles files;
    return files;
}

void TAudierePlayList::AddFile(const std::wstring& name) {
    // The bounds hold per name added: one hostile list does not spoil the next.
    reads_ = 0;
    bytesRead_ = 0;
    addFile(name, 0);
}

bool TAudierePlayList::LoadFrom(const std::wstring& name) {
    Clear();
    if (!name.empty()) AddFile(name);
    return !items_.empty();
}

void TAudierePlayList::Clear() {
    items_.clear();
    current_ = -1;
}

void TAudierePlayList::SetMode(PlayMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    for (auto& item : items_) item.Played = false;
}

void TAudierePlayList::addFile(const std::wstring& name, int depth) {
    const std::wstring ext = extensionOf(name);
    if (ext == L".m3u" || ext == L".m3u8")
        readM3u(name, depth);
    else if (ext == L".pls")
        readPls(name, depth);
    else if (items_.size() < kMaxItems)
        items_.push_back({name, false});
}

std::optional<std::wstring> TAudierePlayList::openPlaylist(const std::wstring& path, int depth) {
    // A playlist that names itself, directly or through others, is read once on the way down.
    const std::wstring key = lowerAscii(path);
    if (depth >= kMaxDepth || reads_ >= kMaxPlaylistReads || items_.size() >= kMaxItems ||
        std::find(open_.begin(), open_.end(), key) != open_.end())
        return std::nullopt;
    ++reads_;
    auto bytes = files_.read(path);
    if (!bytes || bytes->size() > kMaxPlaylistBytesInAll - bytesRead_) return std::nullopt;
    bytesRead_ += bytes->size();
    return markedText(*bytes);
}

void TAudierePlayList::addRelative(const std::wstring& playlist, const std::wstring& entry, int depth) {
    // Only a drive's colon in second place marks a name as absolute.
    addFile(entry.size() < 2 || entry[1] != L':' ? folderOf(playlist) + entry : entry, depth + 1);
}

void TAudierePlayList::readM3u(const std::wstring& path, int depth) {
    std::optional<std::wstring> text = openPlaylist(path, depth);
    if (!text) return;
    open_.push_back(lowerAscii(path));
    for (const std::wstring& line : linesOf(*text)) {
        if (line.empty() || line[0] == L'#') continue;
        addRelative(path, line, depth);
    }
    open_.pop_back();
}

void TAudierePlayList::readPls(const std::wstring& path, int depth) {
    std::optional<std::wstring> text = openPlaylist(path, depth);
    if (!text) return;
    open_.push_back(lowerAscii(path));
    const auto keys = iniSection(*text, L"playlist");
    auto entries = keys.find(L"numberofentries");
    const int64_t count = entries == keys.end() ? 0 : iniInteger(entries->second);
    // Only the entries present, in their numbers' order: a count of millions
    // with three files costs three lookups, not millions.
    std::map<int64_t, const std::wstring*> files;
    for (const auto& [key, value] : keys) {
        if (key.size() < 5 || key.compare(0, 4, L"file") != 0) continue;
        const std::wstring digits = key.substr(4);
        if (!std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }) ||
            digits.size() > 10 || digits[0] == L'0')
            continue;
        const int64_t n = std::stoll(digits);
        if (n >= 1 && n <= count) files.emplace(n, &value);
    }
    for (const auto& [n, value] : files)
        if (!value->empty()) addRelative(path, *value, depth);
    open_.pop_back();
}

int TAudierePlayList::pickRandom() {
    std::vector<int> unplayed;
    for (int i = 0; i < count(); ++i)
        if (!items_[i].Played) unplayed.push_back(i);
    if (unplayed.empty()) {
        for (auto& item : items_) item.Played = false;
        current_ = static_cast<int>(random_.below(static_cast<uint32_t>(count())));
    } else {
        current_ = unplayed[random_.below(static_cast<uint32_t>(unplayed.size()))];
    }
    return current_;
}

int TAudierePlayList::CurrentIndex() {
    if (items_.empty()) return -1;
    if (!inRange(current_))
        current_ = mode_ == PlayMode::Shuffle ? static_cast<int>(random_.below(static_cast<uint32_t>(count()))) : 0;
    return current_;
}

int TAudierePlayList::NextIndex() {
    if (items_.empty()) return -1;
    if (mode_ == PlayMode::Shuffle) return pickRandom();
    current_ = current_ + 1 < count() ? current_ + 1 : mode_ == PlayMode::RepeatAll ? 0 : -1;
    return current_;
}

int TAudierePlayList::PreviousIndex() {
    if (items_.empty()) return -1;
    if (mode_ == PlayMode::Shuffle) return pickRandom();
    if (current_ < 0)
        current_ = count() - 1;
    else
        current_ = current_ - 1 >= 0 ? current_ - 1 : mode_ == PlayMode::RepeatAll ? count() - 1 : -1;
    return current_;
}

std::wstring TAudierePlayList::TakeItem(int index) {
    if (!inRange(index)) return {};
    items_[index].Played = true;
    return items_[index].FileName;
}

TrackEndStep stepAtTrackEnd(PlayMode mode, int currentIndex, int count) {
    switch (mode) {
        case PlayMode::Shuffle: return TrackEndStep::PlayNext;
        case PlayMode::RepeatAll: return currentIndex < count - 1 ? TrackEndStep::PlayNext : TrackEndStep::PlayFirst;
        case PlayMode::Normal:
        default: return currentIndex < count - 1 ? TrackEndStep::PlayNext : TrackEndStep::StopAndRelease;
    }
}

}  // namespace orb
