#include "app/win/ProjectFonts.h"

#include "app/StartupRules.h"
#include "core/Text.h"
#include "framework/Win32.h"

namespace orb {

namespace {

// The disc carries fonts for the documents and programs the menu opens as
// much as for the menu: they are the session's while the menu runs. An
// elevated copy started in our place finds them still there.
void addFont(const std::wstring& file) {
    if (isNtFamily())
        AddFontResourceW(file.c_str());
    else
        AddFontResourceA(ansiCodePage().toAnsi(file).c_str());
}

// Only a file that starts as its kind does reaches the system's font parser.
bool looksLikeAFont(const std::wstring& path, const WIN32_FIND_DATAW& found) {
    uint8_t head[4] = {};
    DWORD read = 0;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ReadFile(file, head, sizeof head, &read, nullptr);
    CloseHandle(file);
    const uint64_t size = uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    return FontFileLooksRight(found.cFileName, std::span<const uint8_t>(head, read), size);
}

void removeFont(const std::wstring& file) {
    if (isNtFamily())
        RemoveFontResourceW(file.c_str());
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
        std::wstring path = folder + found.cFileName;
        if (!looksLikeAFont(path, found)) continue;
        files_->push_back(path);
        addFont(path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void ProjectFonts::unload() {
    if (!files_) return;
    for (const auto& file : *files_) removeFont(file);
    files_.reset();
}

}  // namespace orb
