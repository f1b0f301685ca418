/*
 * Recognises the names menuhost gives its temporary files and private folders, and the files
 * placed in such a folder. Letters are compared without case for A to Z only, and the count of
 * hexadecimal digits between the "orb" prefix and the ending must fall within the allowed range,
 * so a name with extra text is refused.
 */
#include "actions/TempNames.h"

#include <algorithm>

namespace orb {

namespace {

bool isHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }

// Letters compared without case, as the file system compares names.
bool sameName(std::wstring_view a, std::wstring_view b) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

// The prefix, then exactly digitsMin to digitsMax hexadecimal digits, then the rest.
bool prefixDigitsRest(std::wstring_view name, size_t digitsMin, size_t digitsMax, std::wstring_view rest) {
    // Length bounds are checked first so that the substrings below stay in range: "orb1A2.tmp" is
    // 10 long, within 3+1+4 to 3+4+4; a folder name must be exactly 11.
    if (name.size() < 3 + digitsMin + rest.size() || name.size() > 3 + digitsMax + rest.size()) return false;
    if (!sameName(name.substr(0, 3), L"orb") || !sameName(name.substr(name.size() - rest.size()), rest)) return false;
    std::wstring_view digits = name.substr(3, name.size() - 3 - rest.size());
    return std::all_of(digits.begin(), digits.end(), isHexDigit);
}

}  // namespace

bool isOurTempFileName(std::wstring_view name) { return prefixDigitsRest(name, 1, 4, L".tmp"); }

bool isOurTempFolderName(std::wstring_view name) { return prefixDigitsRest(name, 8, 8, L""); }

bool isOurFolderFileName(std::wstring_view name) {
    return sameName(name, kEngineFileName) || sameName(name, kEjectProgramFileName);
}

}  // namespace orb
