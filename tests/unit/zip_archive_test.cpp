/*
 * Checks ZipArchive against archives built in memory by the test fixture. open parses the bytes
 * and members lists the entries in archive order. findByFileName gives the index of the first
 * member whose last path part matches, ignoring case. extract returns a member's bytes. Bad
 * archive bytes make open fail, while a member whose claimed sizes or checksum disagree with its
 * data fails only at extract.
 */
#include <gtest/gtest.h>

#include "core/ZipArchive.h"
#include "fixtures/ZipFiles.h"

using namespace orb;

namespace {

using Bytes = std::vector<uint8_t>;
using test::ZipBytes;

using Member = test::ZipMemberSpec;
// Each spec gives a name and data, then optionally whether to deflate, a size to claim instead of
// the real one, and a checksum to claim, as the cases below use them.
ZipBytes zip(const std::vector<Member>& members) { return test::zipFile(members); }

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(ZipArchive, MembersStoredOrDeflatedAreFoundByTheirLastNameInAnyCase) {
    // 5000 equal bytes deflate to far fewer, so member 1 shows that extract really inflates its
    // data.
    Bytes sheet(5000, 'x');
    auto archive = ZipArchive::open(zip({{"readme.txt", text("hello")},
                                         {"MySkin/Main.BMP", sheet, true},
                                         {"other\\main.bmp", text("second")},
                                         {"empty.bmp", {}, true},
                                         {"../../../titlebar.bmp", text("t")}}));
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->members().size(), 5u);
    EXPECT_EQ(archive->extract(0), text("hello"));
    // The first of two with the same last name; folders and case do not matter.
    ASSERT_EQ(archive->findByFileName("MAIN.bmp"), 1u);
    EXPECT_EQ(archive->extract(1), sheet);
    // A deflated empty member gives an empty vector, which still counts as success, unlike the
    // missing index 9 below.
    EXPECT_EQ(archive->extract(3), Bytes{});
    // A name climbing out of folders is only a name: nothing is ever written by it.
    EXPECT_EQ(archive->findByFileName("titlebar.bmp"), 4u);
    EXPECT_FALSE(archive->findByFileName("cbuttons.bmp"));
    EXPECT_FALSE(archive->extract(9));
}

TEST(ZipArchive, MembersThatLieAreRefused) {
    // One MiB of zeros deflates to a small member that would inflate far past the 1000 bytes it
    // claims.
    Bytes zeros(1 << 20, 0);
    struct Case {
        const char* what;
        Member member;
    };
    for (const Case& c : {Case{"claims gigabytes", {"big.bmp", text("small"), false, 0xFFFFFFF0u}},
                          Case{"inflates past its size", {"bomb.bmp", zeros, true, 1000u}},
                          Case{"inflates short of its size", {"short.bmp", text("abc"), true, 10u}},
                          Case{"fails its checksum", {"crc.bmp", text("abc"), false, std::nullopt, 1234u}},
                          Case{"stored size differs", {"stored.bmp", text("abc"), false, 2u}}}) {
        // Each lie is caught only on extract: open still accepts every one-member archive.
        auto archive = ZipArchive::open(zip({c.member}));
        ASSERT_TRUE(archive) << c.what;
        EXPECT_FALSE(archive->extract(0)) << c.what;
    }
}

TEST(ZipArchive, BytesThatAreNoArchiveOrPointOutsideItGiveNothing) {
    EXPECT_FALSE(ZipArchive::open({}));
    EXPECT_FALSE(ZipArchive::open(text("BM not a zip at all, only a bitmap header and some bytes")));
    Bytes good = zip({{"a.bmp", text("abc")}});
    // The directory said to lie beyond the end.
    Bytes far = good;
    far[far.size() - 29 - 6] = 0xFF;
    far[far.size() - 29 - 5] = 0xFF;
    EXPECT_FALSE(ZipArchive::open(far));
    // A member whose local header lies beyond the end.
    Bytes cut(good.begin() + 20, good.end());
    auto archive = ZipArchive::open(cut);
    if (archive) {
        EXPECT_FALSE(archive->extract(0));
    }
}
