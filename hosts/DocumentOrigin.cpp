/*
 * Decides whether a browser location names a local file. A "file:" address loses its leading
 * slashes and is percent-decoded into a backslash path; anything else is taken as a path as it
 * stands. A drive-letter path always counts. A network path counts only under the project folder,
 * compared case-insensitively in ASCII and refused when it holds a ".." step.
 */
#include "hosts/DocumentOrigin.h"

#include <string>

#include "actions/ActionText.h"

namespace orb {

namespace {

bool isLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// A file address as a path: percent escapes decoded, forward slashes turned back.
std::wstring filePath(std::wstring_view address) {
    std::wstring path;
    for (size_t i = 0; i < address.size(); ++i) {
        wchar_t c = address[i];
        // Only a complete two-digit escape is decoded: "a%20b" becomes "a b", while "%zz" or a
        // trailing "%4" stays literal.
        if (c == L'%' && i + 2 < address.size() && hexValue(address[i + 1]) >= 0 && hexValue(address[i + 2]) >= 0) {
            c = static_cast<wchar_t>(hexValue(address[i + 1]) * 16 + hexValue(address[i + 2]));
            i += 2;
        }
        path += c == L'/' ? L'\\' : c;
    }
    return path;
}

bool hasDriveLetter(std::wstring_view path) {
    // Accepts "C:", "C:\..." and the "C|" form; "C:x" without a backslash does not count.
    return path.size() >= 2 && isLetter(path[0]) && (path[1] == L':' || path[1] == L'|') &&
           (path.size() == 2 || path[2] == L'\\');
}

bool climbsUp(std::wstring_view path) {
    return path.find(L"\\..\\") != std::wstring_view::npos || path.ends_with(L"\\..");
}

bool inside(std::wstring_view path, std::wstring_view folder) {
    if (folder.empty() || climbsUp(path)) return false;
    std::wstring prefix = lowerAscii(folder);
    // The trailing backslash keeps "\\srv\disc" from matching "\\srv\discs\a.html".
    if (!prefix.ends_with(L'\\')) prefix += L'\\';
    return lowerAscii(path).starts_with(prefix);
}

}  // namespace

bool isLocalDocument(std::wstring_view location, std::wstring_view projectFolder) {
    std::wstring path;
    if (lowerAscii(location.substr(0, 5)) == L"file:") {
        std::wstring_view rest = location.substr(5);
        size_t slashes = 0;
        while (slashes < rest.size() && (rest[slashes] == L'/' || rest[slashes] == L'\\')) ++slashes;
        rest.remove_prefix(slashes);
        path = filePath(rest);
        // "file://host/share/..." names a network share.
        if (slashes == 2 && !hasDriveLetter(path)) path = L"\\\\" + path;
    } else {
        path = std::wstring(location);
    }
    if (hasDriveLetter(path)) return true;
    // A share elsewhere on the network counts only when the project itself runs from it.
    return path.starts_with(L"\\\\") && inside(path, projectFolder);
}

}  // namespace orb
