#include "app/win/ProjectFonts.h"

#include "app/StartupRules.h"
#include "core/Text.h"
#include "framework/Win32.h"

namespace orb {

namespace {

// The disc's fonts are the menu's alone: private to this process, they are
// neither offered to other programs of the session nor left behind by a crash.
// The 9x family has only the session-wide call.
void addFont(const std::wstring& file) {
    if (isNtFamily())
        AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
    else
        AddFontResourceA(ansiCodePage().toAnsi(file).c_str());
}

void removeFont(const std::wstring& file) {
    if (isNtFamily())
        RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
    else
        RemoveFontResourceA(ansiCodePage().toAnsi(file).c_str());
}

}  // namespace

void ProjectFonts::load(const std::wstring& projectDir) {
    files_.emplace();
    std::wstring folder = projectDir;
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    folder += L"FontData\\";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!IsProjectFontFile(found.cFileName)) continue;
        files_->push_back(folder + found.cFileName);
        addFont(files_->back());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void ProjectFonts::unload() {
    if (!files_) return;
    for (const auto& file : *files_) removeFont(file);
    files_.reset();
}

}  // namespace orb
