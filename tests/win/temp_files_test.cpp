#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "actions/win/TempFiles.h"
#include "framework/Win32.h"

using namespace orb;
namespace fs = std::filesystem;

namespace {

std::string tempFolder() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return folder;
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string shortOf(const std::string& path) {
    char buffer[MAX_PATH];
    DWORD n = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return n && n < MAX_PATH ? std::string(buffer, n) : path;
}

}  // namespace

TEST(TempFiles, NewTempFileNameHandsOutAFreshEmptyOrbFile) {
    std::wstring a = NewTempFileName(), b = NewTempFileName();
    EXPECT_NE(a, b);
    for (const auto& name : {a, b}) {
        fs::path p(name);
        EXPECT_TRUE(fs::exists(p)) << p.string();
        EXPECT_EQ(fs::file_size(p), 0u);
        EXPECT_EQ(p.filename().string().rfind("orb", 0), 0u) << p.string();
        EXPECT_EQ(p.extension(), ".tmp");
        EXPECT_EQ(lower(p.parent_path().string() + "\\"), lower(tempFolder())) << p.string();
        fs::remove(p);
    }
}

TEST(TempFiles, APrivateFolderHoldsItsFilesAndGoesWithThem) {
    fs::path folderPath, filePath;
    const std::vector<uint8_t> bytes = {'M', 'Z', 1, 2, 3};
    {
        PrivateFolder folder;
        folderPath = folder.path();
        EXPECT_EQ(lower(folderPath.parent_path().string() + "\\"), lower(tempFolder()));
        std::string name = folderPath.filename().string();
        EXPECT_EQ(name.size(), 11u);
        EXPECT_EQ(name.rfind("orb", 0), 0u);
        HeldFile held = folder.write(L"lib.dll", bytes);
        filePath = held.path;
        EXPECT_EQ(readAll(filePath.string()), std::string(bytes.begin(), bytes.end()));
        // Held: nobody may write to it, rename it or delete it, but reading works.
        EXPECT_FALSE(DeleteFileW(held.path.c_str()));
        EXPECT_EQ(CreateFileW(held.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_FALSE(MoveFileW(held.path.c_str(), (folder.path() + L"\\other.dll").c_str()));
        FileHandle reader(CreateFileW(held.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(reader);
        reader.reset();
        // A second file of that name is never written over the first.
        EXPECT_THROW(folder.write(L"lib.dll", bytes), std::exception);
        held.handle.reset();
    }
    EXPECT_FALSE(fs::exists(filePath));
    EXPECT_FALSE(fs::exists(folderPath));
}

TEST(TempFiles, WhatEarlierRunsLeftGoesButNotWhatIsFreshHeldOrNotOurs) {
    fs::path scratch = fs::path(tempFolder()) / "orb-stale-test";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    auto make = [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << "x"; };
    // Last written two hours ago; folders too, which the library's call refuses.
    auto makeOld = [](const fs::path& p) {
        FileHandle h(CreateFileW(p.wstring().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= 2ull * 3600 * 10000000;
        FILETIME old{t.LowPart, t.HighPart};
        ASSERT_TRUE(h && SetFileTime(h.get(), nullptr, nullptr, &old)) << p.string();
    };
    make(scratch / "orb1A2B.tmp");
    fs::create_directories(scratch / "orb0123ABCD");
    make(scratch / "orb0123ABCD" / "tunecore.dll");
    fs::create_directories(scratch / "orbFEDCBA98");
    make(scratch / "orbFEDCBA98" / "orbeject.exe");
    make(scratch / "orbC3D4.tmp");  // held by a process that still runs
    make(scratch / "orbBEEF.tmp");  // written a moment ago: a run still going may need it
    make(scratch / "notours.tmp");
    make(scratch / "orbit.tmp");  // another program's, though it starts and ends as ours do
    fs::create_directories(scratch / "orb-not-ours");
    // Named as ours are, but holding what we never put there: someone else's folder.
    fs::create_directories(scratch / "orb89ABCDEF");
    make(scratch / "orb89ABCDEF" / "tunecore.dll");
    make(scratch / "orb89ABCDEF" / "letter.doc");
    fs::create_directories(scratch / "orb76543210" / "sub");
    for (const char* name :
         {"orb1A2B.tmp", "orb0123ABCD/tunecore.dll", "orbFEDCBA98/orbeject.exe", "orbC3D4.tmp", "notours.tmp",
          "orbit.tmp", "orb0123ABCD", "orbFEDCBA98", "orb-not-ours", "orb89ABCDEF/tunecore.dll",
          "orb89ABCDEF/letter.doc", "orb89ABCDEF", "orb76543210/sub", "orb76543210"})
        makeOld(scratch / name);
    FileHandle held(CreateFileW((scratch / "orbC3D4.tmp").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);

    RemoveStaleTempFiles(scratch.wstring(), 600);
    for (const char* gone : {"orb1A2B.tmp", "orb0123ABCD", "orbFEDCBA98"})
        EXPECT_FALSE(fs::exists(scratch / gone)) << gone;
    for (const char* kept : {"orbC3D4.tmp", "orbBEEF.tmp", "notours.tmp", "orbit.tmp", "orb-not-ours",
                             "orb89ABCDEF/tunecore.dll", "orb89ABCDEF/letter.doc", "orb76543210/sub"})
        EXPECT_TRUE(fs::exists(scratch / kept)) << kept;
    held.reset();
    fs::remove_all(scratch);
}

TEST(TempFiles, UniqueFileNameAvoidsWhatExists) {
    std::string folder = tempFolder();
    std::string name = UniqueFileName(folder, ".tmp");
    fs::path p(name);
    EXPECT_FALSE(fs::exists(p));
    EXPECT_EQ(p.filename().string().size(), std::string("orb-XXXXX.tmp").size());
    EXPECT_EQ(p.filename().string().rfind("orb-", 0), 0u);
    std::string noSlash = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(lower(fs::path(UniqueFileName(noSlash, ".x")).parent_path().string()), lower(noSlash));
}

TEST(TempFiles, WininitRewriteKeepsOtherSectionsAndAddsTheEntry) {
    std::string file = fs::path(NewTempFileName()).string();
    std::string ini = fs::path(NewTempFileName()).string();  // stands in for the Windows folder's WININIT.INI
    { std::ofstream(ini, std::ios::binary) << "[rename]\r\nNUL=C:\\OLD.TMP\r\n[other]\r\nk=v\r\n"; }
    ScheduleRenameInWininit(ini, file, std::nullopt);
    EXPECT_EQ(readAll(ini), "[rename]\r\nNUL=C:\\OLD.TMP\r\nNUL=" + shortOf(file) + "\r\n[other]\r\nk=v\r\n");
    fs::remove(ini);
    ScheduleRenameInWininit(ini, file, std::nullopt);  // no file yet: written directly
    EXPECT_EQ(readAll(ini), "[rename]\r\nNUL=" + shortOf(file) + "\r\n");
    fs::remove(ini);
    fs::remove(file);
}

TEST(TempFiles, OnTheNtFamilyTheSystemKeepsThePendingDeletion) {
    std::wstring file = NewTempFileName();
    ScheduleDeleteAtRestart(file);
    HKEY key;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    DWORD size = 0;
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size);
    std::wstring value(size / 2 + 1, L'\0');
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()),
                     &size);
    RegCloseKey(key);
    EXPECT_NE(value.find(file), std::wstring::npos) << "not registered for deletion at restart";
    EXPECT_TRUE(fs::exists(file)) << "the file goes at the restart, not now";
    fs::remove(file);
}
