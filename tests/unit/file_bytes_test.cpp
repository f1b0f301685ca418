/*
 * Checks readFileBytes, which takes a UTF-16 path and returns the file's bytes or nothing. It sets
 * this against readWholeFile and writeWholeFile, which take a filesystem path and throw
 * StreamError when they fail. Each test works in its own temporary Folder, which is created on
 * construction and removed, with its contents, on destruction.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/FileBytes.h"
#include "core/Text.h"

namespace fs = std::filesystem;
using orb::readFileBytes;

namespace {

class Folder {
public:
    Folder()
        : dir_(fs::temp_directory_path() / ("orb-filebytes-" + std::to_string(reinterpret_cast<uintptr_t>(this)))) {
        fs::create_directories(dir_);
    }
    ~Folder() { fs::remove_all(dir_); }
    const fs::path& path() const { return dir_; }
    // Gives a path inside the folder in the UTF-16 form that readFileBytes takes.
    std::wstring wide(const std::string& utf8Name) const { return orb::utf8ToUtf16((dir_ / utf8Name).string()); }

private:
    fs::path dir_;
};

}  // namespace

TEST(FileBytes, ReadsWhatWasWrittenUnderAnyName) {
    Folder folder;
    std::vector<uint8_t> big(40000);
    // The bytes vary along the buffer, so a chunk read out of order would not match.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    struct Case {
        const char* name;  // UTF-8
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{"plain.txt", {'a', 0, '\r', '\n', 0xFF}},
                          {"empty", {}},
                          {"more than one chunk.bin", big},
                          {"\303\274ber \342\202\254 \360\237\216\265.rtf", {1, 2, 3}}};
    for (const Case& c : cases) {
        orb::writeWholeFile(folder.path() / c.name, c.bytes);
        std::optional<std::vector<uint8_t>> read = readFileBytes(folder.wide(c.name));
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(*read, c.bytes) << c.name;
        EXPECT_EQ(orb::readWholeFile(folder.path() / c.name), c.bytes) << c.name;
    }
}

TEST(FileBytes, NothingWhereNoFileIs) {
    Folder folder;
    // A directory with a file's extension must still count as no file.
    fs::create_directory(folder.path() / "sub.rtf");
    // A missing file, a directory and an empty path all give no value rather than an error.
    for (const std::wstring& path : {folder.wide("missing.rtf"), folder.wide("sub.rtf"), std::wstring()})
        EXPECT_FALSE(readFileBytes(path).has_value()) << orb::utf16ToUtf8(path);
    EXPECT_THROW(orb::readWholeFile(folder.path() / "missing.rtf"), orb::StreamError);
    EXPECT_THROW(orb::readWholeFile(folder.path() / "sub.rtf"), orb::StreamError);
    // Writing into a folder that does not exist throws rather than creating the folder.
    EXPECT_THROW(orb::writeWholeFile(folder.path() / "no" / "such" / "folder", {}), orb::StreamError);
}
