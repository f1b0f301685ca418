/*
 * Creates and removes the program's own files and folders in the system temporary folder, and
 * schedules renames or deletes for the next restart. NewTempFileName, WriteNewFile and
 * FillTempFile write single files. PrivateFolder makes an owner-only folder whose files are
 * written and held open through write, and the folder goes with the object unless keep was called.
 * RemoveStaleTempFiles clears what earlier runs left, checking exact names from TempNames before
 * deleting anything. ScheduleDeleteAtRestart uses the system's delayed move on the NT family;
 * otherwise ScheduleRenameInWininit adds an entry to WININIT.INI, rewriting that file through a
 * unique temporary name.
 */
#include "actions/win/TempFiles.h"

#include <cstdlib>
#include <string_view>

#include "actions/RestartRename.h"
#include "actions/TempNames.h"
#include "core/Errors.h"
#include "core/Text.h"
#include "framework/Win32.h"

#include <sddl.h>
#include <vector>

namespace orb {

namespace {

bool nameExists(const std::string& path) {
    // No "insert a disk" boxes while probing removable drives.
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // Any attributes count, a folder's included, so UniqueFileName never picks the name of a
    // folder either.
    DWORD attributes = GetFileAttributesA(path.c_str());
    SetErrorMode(old);
    return attributes != INVALID_FILE_ATTRIBUTES;
}

// The whole file, or what could be read of it; empty when it cannot be opened.
std::string readAnsiFile(const std::string& path) {
    // Write sharing lets a file another program still has open for writing be read. Each ReadFile
    // appends up to 4096 bytes until one returns nothing or fails.
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    if (!file) return text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    return text;
}

// CREATE_ALWAYS replaces any existing file. Success needs every byte written, so a short write
// returns false.
bool writeAnsiFile(const std::string& path, std::string_view text) {
    FileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

bool fileExists(std::string path) {
    // A trailing backslash is dropped except after a drive colon: "C:\dir\" becomes "C:\dir",
    // while "C:\" keeps its backslash.
    if (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    DWORD attributes = GetFileAttributesA(path.c_str());
    SetErrorMode(old);
    // Folders don't count: only an existing non-directory is a file here.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string shortName(const std::string& path) {
    std::string buffer(MAX_PATH, '\0');
    DWORD n = GetShortPathNameA(path.c_str(), buffer.data(), MAX_PATH);
    // When the buffer is too small, the call returns the size needed, terminator included, so the
    // buffer grows to that size and the call is repeated.
    if (n > MAX_PATH) {
        buffer.resize(n);
        n = GetShortPathNameA(path.c_str(), buffer.data(), n);
    }
    // Failure, or a result that still doesn't fit, yields the long path unchanged.
    if (n == 0 || n > buffer.size()) return path;
    buffer.resize(n);
    return buffer;
}

std::string windowsFolder() {
    char folder[MAX_PATH];
    UINT n = GetWindowsDirectoryA(folder, MAX_PATH);
    // A return of 0 (failure) or of MAX_PATH or more (buffer too small) gives an empty string.
    return std::string(folder, n < MAX_PATH ? n : 0);
}

}  // namespace

// The temporary path keeps the trailing backslash GetTempPath gives it. It is empty when the call
// fails or the path needs more than MAX_PATH characters. The 9x family's path goes through the
// ANSI code page.
std::wstring temporaryFolder() {
    if (isNtFamily()) {
        wchar_t folder[MAX_PATH + 1] = {};
        DWORD n = GetTempPathW(MAX_PATH + 1, folder);
        return n > 0 && n <= MAX_PATH ? std::wstring(folder, n) : std::wstring();
    }
    char folder[MAX_PATH + 1] = {};
    DWORD n = GetTempPathA(MAX_PATH + 1, folder);
    return n > 0 && n <= MAX_PATH ? ansiCodePage().toWide(std::string_view(folder, n)) : std::wstring();
}

std::wstring NewTempFileName() {
    std::wstring folder = temporaryFolder();
    if (folder.empty()) throw OrbError("No temporary folder");
    if (isNtFamily()) {
        wchar_t name[MAX_PATH] = {};
        // A unique number of 0 makes the system pick a free name with the prefix "orb" and create
        // the empty file itself.
        if (!GetTempFileNameW(folder.c_str(), L"orb", 0, name)) throw OrbError("Unable to create a temporary file");
        return name;
    }
    char name[MAX_PATH] = {};
    if (!GetTempFileNameA(ansiCodePage().toAnsi(folder).c_str(), "orb", 0, name))
        throw OrbError("Unable to create a temporary file");
    return ansiCodePage().toWide(name);
}

namespace {
void writeInto(const std::wstring& path, DWORD disposition, std::span<const uint8_t> bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw OrbError("Cannot create a file of our own");
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        // The handle is closed first: the file was opened without delete sharing, so deleting it
        // while still open would fail.
        file.reset();
        DeleteFileW(path.c_str());
        throw OrbError("Cannot write a file of our own");
    }
}
}  // namespace

// CREATE_NEW fails on anything already there, a link included.
void WriteNewFile(const std::wstring& path, std::span<const uint8_t> bytes) { writeInto(path, CREATE_NEW, bytes); }

void FillTempFile(const std::wstring& path, std::span<const uint8_t> bytes) {
    // TRUNCATE_EXISTING fails when the file is absent, so this only ever writes into a file that
    // is already there.
    writeInto(path, TRUNCATE_EXISTING, bytes);
}

namespace {

// Only the user who runs us, and the system, may touch what is in the folder;
// nothing is inherited from the temporary folder's own permissions.
struct OwnerOnly {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    // "D:P" protects the access list from inheritance, and OICI passes full access for the user's
    // SID and for SY on to every file and subfolder made inside. When any step fails, or on the 9x
    // family, no descriptor is set; get then returns nullptr and the folder gets default security.
    OwnerOnly() {
        if (!isNtFamily()) return;
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        KernelHandle owned(token);
        DWORD size = 0;
        // This first call only reports the size the user record needs; a size of 0 ends the setup.
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<uint8_t> user(size);
        LPWSTR sid = nullptr;
        if (!size || !GetTokenInformation(token, TokenUser, user.data(), size, &size) ||
            !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid))
            return;
        std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")(A;OICI;FA;;;SY)";
        LocalFree(sid);
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
            attributes.lpSecurityDescriptor = descriptor;
    }
    ~OwnerOnly() {
        if (descriptor) LocalFree(descriptor);
    }
    SECURITY_ATTRIBUTES* get() { return attributes.lpSecurityDescriptor ? &attributes : nullptr; }
};

// FILETIME counts 100-nanosecond ticks, 10,000,000 a second, so a file written 6,000,000,000 ticks
// ago is 600 seconds old. A write time in the future gives 0.
uint64_t ageInSeconds(const FILETIME& written) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& t) { return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; };
    uint64_t a = ticks(now), b = ticks(written);
    return a > b ? (a - b) / 10000000u : 0;
}

// Deletes the folder's files and then the folder; what a process holds stays.
void removeFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Only files are deleted. A subfolder, or any file that cannot be deleted, keeps the
            // folder non-empty, so RemoveDirectoryW fails and the folder stays.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// A folder left by an earlier run holds nothing but the files we put in such
// folders. One that holds anything else is someone else's, whatever its name.
bool holdsOnlyOurFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // An empty search counts as ours. Any other failure, such as no access, counts as not ours, so
    // the folder is left alone.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    bool ours = true;
    do {
        std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // The loop stops at the first subfolder, link, or name that isOurFolderFileName rejects;
        // "." and ".." are skipped.
        ours = !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
               isOurFolderFileName(name);
    } while (ours && FindNextFileW(search, &found));
    FindClose(search);
    return ours;
}

}  // namespace

PrivateFolder::PrivateFolder() {
    std::wstring folder = temporaryFolder();
    if (folder.empty()) throw OrbError("No temporary folder");
    OwnerOnly security;
    // Up to 100 random names are tried. Only a name clash leads to another try; any other failure
    // stops the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t value = (static_cast<uint32_t>(std::rand()) << 30) ^ (static_cast<uint32_t>(std::rand()) << 15) ^
                         static_cast<uint32_t>(std::rand()) ^ GetTickCount();
        wchar_t name[16];
        // "orb", eight hexadecimal digits of the 32-bit value and the terminator use 12 of the 16
        // characters.
        swprintf(name, 16, L"orb%08X", value);
        // No separator is added, since temporaryFolder's path ends with a backslash.
        std::wstring path = folder + name;
        // A folder that exists already, of whoever made it, is never used.
        if (CreateDirectoryW(path.c_str(), security.get())) {
            path_ = path;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw OrbError("Cannot make a folder of our own");
}

PrivateFolder::~PrivateFolder() {
    // path_ is always set here, since the constructor throws when no folder was made.
    if (!kept_) removeFolder(path_);
}

HeldFile PrivateFolder::write(const std::wstring& name, std::span<const uint8_t> bytes) {
    HeldFile held{path_ + L"\\" + name, {}};
    WriteNewFile(held.path, bytes);
    // This opens after WriteNewFile has closed its own handle. Sharing only reading keeps anyone
    // from opening the file to write or delete it while this handle lives.
    held.handle.reset(CreateFileW(held.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.handle) {
        DeleteFileW(held.path.c_str());
        throw OrbError("Cannot hold a file of our own");
    }
    return held;
}

void RemoveStaleTempFiles(const std::wstring& folder, uint64_t olderThanSeconds) {
    if (folder.empty()) return;
    // base always ends in exactly one backslash, whether or not folder did.
    std::wstring base = folder.back() == L'\\' ? folder : folder + L"\\";
    WIN32_FIND_DATAW found;
    // "orb*" only narrows the search; each name is still checked exactly before anything is
    // deleted.
    HANDLE search = FindFirstFileW((base + L"orb*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // With olderThanSeconds 600, an entry last written 700 seconds ago is handled, and one
        // written 500 seconds ago is skipped.
        if (ageInSeconds(found.ftLastWriteTime) < olderThanSeconds) continue;
        std::wstring name = found.cFileName;
        // A link is never followed: it could lead to any folder of the user's.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (isOurTempFolderName(name) && holdsOnlyOurFiles(base + name)) removeFolder(base + name);
        } else if (isOurTempFileName(name)) {
            DeleteFileW((base + name).c_str());  // a file a process holds stays
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void RemoveStaleTempFiles() {
    try {
        // 10 * 60 is ten minutes in seconds. An empty temporary folder makes the call return at
        // once.
        RemoveStaleTempFiles(temporaryFolder(), 10 * 60);
    } catch (...) {
        // tidying up is never a reason not to start
    }
}

std::string UniqueFileName(const std::string& folder, const std::string& extension) {
    std::string base = folder;
    if (base.empty() || base.back() != '\\') base += '\\';
    // The search starts from a random point among kUniqueNameCount stems. It tries the names after
    // start in turn, wrapping to 0, and throws once it is back at start. With 10 names and start
    // 7, it tries 8, 9, 0, ..., 6.
    uint32_t start =
        ((static_cast<uint32_t>(std::rand()) << 15) ^ static_cast<uint32_t>(std::rand())) % kUniqueNameCount;
    uint32_t i = start;
    for (;;) {
        i = (i + 1) % kUniqueNameCount;
        if (i == start) throw OrbError("Too many file in directory " + folder);
        std::string name = base + uniqueNameStem(i) + extension;
        if (!nameExists(name)) return name;
    }
}

void ScheduleRenameInWininit(const std::string& ini, const std::string& file,
                             const std::optional<std::string>& newName) {
    // An existing ini is rewritten through a unique .tmp in the Windows folder, which then
    // replaces it. A missing ini is written directly.
    bool existed = fileExists(ini);
    std::string text;
    std::string target = ini;
    if (existed) {
        target = UniqueFileName(windowsFolder(), ".tmp");
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());  // flush the profile cache
        text = readAnsiFile(ini);
    }
    // Both names become short names, or stay long when they can't be shortened. With no new name,
    // the entry reads NUL=file, which asks for a delete.
    std::string entry = (newName ? shortName(*newName) : std::string("NUL")) + "=" + shortName(file);
    std::string out = addRenameEntry(text, entry);
    if (!writeAnsiFile(target, out)) {
        // On failure only the temporary copy is deleted; the original ini is still untouched at
        // this point.
        if (existed) DeleteFileA(target.c_str());
        throw OrbError("Cannot write " + target);
    }
    if (existed) {
        // The old ini goes first, since MoveFileA does not replace an existing file.
        DeleteFileA(ini.c_str());
        if (!MoveFileA(target.c_str(), ini.c_str())) throw OrbError("Cannot replace " + ini);
    }
}

void ScheduleDeleteAtRestart(const std::wstring& file, const std::optional<std::wstring>& newName) {
    if (isNtFamily()) {
        // The system keeps the request; a refusal (no rights) leaves nothing to do.
        MoveFileExW(file.c_str(), newName ? newName->c_str() : nullptr,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT);
        return;
    }
    const CodePage& ansi = ansiCodePage();
    // On the 9x family, both names go through the ANSI code page, and the entry goes into
    // WININIT.INI in the Windows folder.
    ScheduleRenameInWininit(windowsFolder() + "\\WININIT.INI", ansi.toAnsi(file),
                            newName ? std::optional<std::string>(ansi.toAnsi(*newName)) : std::nullopt);
}

}  // namespace orb
