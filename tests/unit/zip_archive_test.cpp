#include <gtest/gtest.h>
#include <zlib.h>

#include "core/ZipArchive.h"

using namespace orb;

namespace {

using Bytes = std::vector<uint8_t>;

void put(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

Bytes deflated(const Bytes& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct Member {
    Member(std::string n, Bytes d, bool z = false, std::optional<uint32_t> size = {}, std::optional<uint32_t> crc = {})
        : name(std::move(n)), data(std::move(d)), deflate(z), claimedSize(size), claimedCrc(crc) {}
    std::string name;
    Bytes data;
    bool deflate;
    // What the directory claims, when it lies.
    std::optional<uint32_t> claimedSize, claimedCrc;
};

Bytes zip(const std::vector<Member>& members) {
    Bytes out, directory;
    for (const Member& m : members) {
        const Bytes packed = m.deflate ? deflated(m.data) : m.data;
        const uint32_t crc = m.claimedCrc.value_or(uint32_t(crc32(0, m.data.data(), uInt(m.data.size()))));
        const uint32_t size = m.claimedSize.value_or(uint32_t(m.data.size()));
        const uint32_t offset = uint32_t(out.size());
        put(out, 0x04034B50, 4);
        put(out, 20, 2), put(out, 0, 2), put(out, m.deflate ? 8 : 0, 2), put(out, 0, 4);
        put(out, crc, 4), put(out, uint32_t(packed.size()), 4), put(out, size, 4);
        put(out, uint32_t(m.name.size()), 2), put(out, 0, 2);
        out.insert(out.end(), m.name.begin(), m.name.end());
        out.insert(out.end(), packed.begin(), packed.end());

        put(directory, 0x02014B50, 4);
        put(directory, 20, 2), put(directory, 20, 2), put(directory, 0, 2), put(directory, m.deflate ? 8 : 0, 2);
        put(directory, 0, 4), put(directory, crc, 4), put(directory, uint32_t(packed.size()), 4),
            put(directory, size, 4);
        put(directory, uint32_t(m.name.size()), 2), put(directory, 0, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 4), put(directory, offset, 4);
        directory.insert(directory.end(), m.name.begin(), m.name.end());
    }
    const uint32_t start = uint32_t(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put(out, 0x06054B50, 4), put(out, 0, 2), put(out, 0, 2);
    put(out, uint32_t(members.size()), 2), put(out, uint32_t(members.size()), 2);
    put(out, uint32_t(directory.size()), 4), put(out, start, 4);
    const std::string comment = "a comment after the directory";
    put(out, uint32_t(comment.size()), 2);
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
}

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(ZipArchive, MembersStoredOrDeflatedAreFoundByTheirLastNameInAnyCase) {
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
    EXPECT_EQ(archive->extract(3), Bytes{});
    // A name climbing out of folders is only a name: nothing is ever written by it.
    EXPECT_EQ(archive->findByFileName("titlebar.bmp"), 4u);
    EXPECT_FALSE(archive->findByFileName("cbuttons.bmp"));
    EXPECT_FALSE(archive->extract(9));
}

TEST(ZipArchive, MembersThatLieAreRefused) {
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
