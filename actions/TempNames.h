#pragma once
// The names menuhost gives what it writes in the temporary folder, and the
// test that picks out exactly those among what other programs leave there:
// the start-up sweep removes nothing else.
#include <string_view>

namespace orb {

// The files a private folder holds: the built-in engine and the eject program.
inline constexpr wchar_t kEngineFileName[] = L"tunecore.dll";
inline constexpr wchar_t kEjectProgramFileName[] = L"orbeject.exe";

// "orb", one to four hexadecimal digits and ".tmp": the system's unique
// temporary names with our prefix.
bool isOurTempFileName(std::wstring_view name);
// "orb" and eight hexadecimal digits: a private folder.
bool isOurTempFolderName(std::wstring_view name);
// One of the files a private folder is made for.
bool isOurFolderFileName(std::wstring_view name);

}  // namespace orb
