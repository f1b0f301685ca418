/*
 * Turns an img src into a file inside the project's folder, refusing any path that leaves it, and
 * keeps one decoded picture per file under a file count and a byte budget. htmlPicturePath unifies
 * the separators, matches the folder prefix ignoring ASCII case, then passes each remaining step
 * through isPlainSegment and isDeviceName. HtmlPictureStore::picture keys its map on the path
 * upper-cased in ASCII, so every later request for the same file returns the same shared picture,
 * or the same null after a failure. The default HtmlMeasurer hooks read files and size graphics,
 * and the points-to-pixels font rule lives here too.
 */
#include "controls/HtmlPictures.h"

#include <algorithm>
#include <array>

#include "graphics/PictureDecode.h"
#include "graphics/PictureRoutines.h"

namespace orb {

namespace {

// Only ASCII letters fold, so two names that differ only in an accented letter's case stay
// different.
wchar_t upperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool sameFolderName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](wchar_t x, wchar_t y) { return upperAscii(x) == upperAscii(y); });
}

// Names the system takes for devices in any folder, with any extension.
bool isDeviceName(std::wstring_view segment) {
    static constexpr std::array<std::wstring_view, 6> kPlain{L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    // The stem is cut at the first dot and loses trailing blanks: "nul .txt" becomes "nul", and
    // "COM1.log" becomes "COM1", and both are devices.
    std::wstring_view stem = segment.substr(0, segment.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
    for (std::wstring_view name : kPlain)
        if (sameFolderName(stem, name)) return true;
    // COM or LPT followed by exactly one digit counts; "COM10" has a five-character stem and is
    // not matched.
    if (stem.size() == 4 && (sameFolderName(stem.substr(0, 3), L"COM") || sameFolderName(stem.substr(0, 3), L"LPT")))
        return stem[3] >= L'0' && stem[3] <= L'9';
    return false;
}

// One step of a path below the project's folder that stays there: the system
// drops trailing dots and blanks, so "..." and ".. " climb as ".." does.
bool isPlainSegment(std::wstring_view segment) {
    // An empty step comes from a doubled separator. A final dot or blank rejects ".", ".." and
    // every disguised form of them.
    if (segment.empty() || segment.back() == L'.' || segment.back() == L' ') return false;
    // Control characters and these characters are refused; a ':' here would name a drive or stream
    // part-way down the path.
    for (wchar_t c : segment)
        if (c < L' ' || std::wstring_view(L":*?\"<>|").find(c) != std::wstring_view::npos) return false;
    return !isDeviceName(segment);
}

}  // namespace

std::optional<std::wstring> htmlPicturePath(std::wstring_view basePath, std::wstring_view src) {
    if (src.empty() || basePath.empty()) return std::nullopt;
    // A relative src is appended to basePath as is. So "C:\proj" with "a.bmp" gives
    // "C:\proja.bmp", which then fails the folder check against "C:\proj\".
    std::wstring name =
        src.find(L':') == std::wstring_view::npos ? std::wstring(basePath) + std::wstring(src) : std::wstring(src);
    std::replace(name.begin(), name.end(), L'/', L'\\');
    std::wstring folder(basePath);
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    // folder is not empty here, because an empty basePath returned earlier.
    if (folder.back() != L'\\') folder.push_back(L'\\');
    // name must be longer than the folder, so the folder itself is never returned.
    if (name.size() <= folder.size() || !sameFolderName(std::wstring_view(name).substr(0, folder.size()), folder))
        return std::nullopt;
    std::wstring_view rest = std::wstring_view(name).substr(folder.size());
    while (!rest.empty()) {
        const size_t slash = rest.find(L'\\');
        // With no further separator, substr(0, npos) is the last step, the file name.
        if (!isPlainSegment(rest.substr(0, slash))) return std::nullopt;
        if (slash == std::wstring_view::npos) break;
        rest.remove_prefix(slash + 1);
        // A path ending in a separator names a folder and is refused.
        if (rest.empty()) return std::nullopt;  // a folder, not a file
    }
    return name;
}

std::shared_ptr<const HtmlPicture> HtmlPictureStore::picture(const std::wstring& path) {
    std::wstring key = path;
    std::transform(key.begin(), key.end(), key.begin(), upperAscii);
    // A cached null is returned too, so a file that failed once is not read again.
    if (auto known = files_.find(key); known != files_.end()) return known->second;
    // Requests refused at the limits are not stored, so they are refused again without reading
    // while the limits hold.
    if (files_.size() >= kMaxFiles || usedBytes_ >= kBudgetBytes) return nullptr;
    std::shared_ptr<HtmlPicture> made;
    try {
        auto loaded = std::make_shared<HtmlPicture>();
        measurer_.loadPicture(loaded->picture, path);
        if (const Graphic* graphic = loaded->picture.graphic()) {
            loaded->icon = graphic->classInfo().name == "TIcon";
            if (graphic->classInfo().name == "TMetafile") {
                // The system plays metafiles; only it knows their size.
                if (measurer_.pictureSize(*graphic, loaded->width, loaded->height)) made = std::move(loaded);
            } else {
                loaded->image = PictureToRGBA(*graphic);
                const uint64_t bytes = loaded->image.byteSize();
                // The subtraction cannot underflow: usedBytes_ is below the budget (checked above)
                // and only grows by amounts that fit what remains.
                if (!loaded->image.empty() && bytes <= kBudgetBytes - usedBytes_) {
                    usedBytes_ += bytes;
                    loaded->width = loaded->image.width();
                    loaded->height = loaded->image.height();
                    made = std::move(loaded);
                }
            }
        }
    } catch (...) {
        // Throws from reading or decoding leave the file as missing, and that result is cached
        // like any other.
        made = nullptr;  // a picture that cannot be had is simply missing
    }
    files_.emplace(std::move(key), made);
    return made;
}

void HtmlMeasurer::loadPicture(Picture& picture, const std::wstring& path) { LoadPictureFromFile(picture, path); }

// On failure width and height are left as they were.
bool HtmlMeasurer::pictureSize(const Graphic& graphic, int32_t& width, int32_t& height) {
    int w = 0, h = 0;
    if (!graphicSize(graphic, w, h)) return false;
    width = w;
    height = h;
    return true;
}

// The pixel height is points * 96 / 72, rounded half away from zero and negated as HtmlFont keeps
// it. For example, 10 pt is 13.33, giving -13, and -10 pt gives 13.
int32_t htmlFontHeightForPoints(int32_t points) {
    // As the framework's fonts round: half away from zero.
    const int64_t scaled = int64_t{points} * 96;
    return static_cast<int32_t>(-(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72));
}

}  // namespace orb
