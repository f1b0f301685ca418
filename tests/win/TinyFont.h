/*
 * Builds a complete TrueType font in memory. Each table is written big-endian by Writer into a map
 * keyed by tag. make then writes the header and table directory, appends the tables each padded to
 * four bytes, and finally patches the whole-font checksum adjustment into the head table. Only the
 * family string comes from the caller; every other value is fixed.
 */
#pragma once
// A TrueType font of our own making, as small as a font can be and still be
// taken by the system: one square glyph for "A", and the family name the test
// asks for, so that the test can look for it among the fonts the system lists.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tinyfont {

// Appends big-endian integers to bytes. u16 keeps only the low 16 bits of its argument, so a
// negative value cast to uint16_t comes out as two's complement, e.g. -200 as 0xFF38.
class Writer {
public:
    void u16(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v));
    }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    std::vector<uint8_t> bytes;
};

// Sums the table as big-endian 32-bit words and lets the sum wrap modulo 2^32. Missing bytes of a
// last partial word count as zero, e.g. bytes 00 01 02 give the word 0x00010200. That zero fill
// matches the padding make appends, so the sum is the same before and after padding.
inline uint32_t checksum(const std::vector<uint8_t>& table) {
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < table.size() ? table[i + k] : 0);
        sum += word;
    }
    return sum;
}

inline std::vector<uint8_t> make(const std::wstring& family) {
    // std::string compares bytes, so the upper-case tag OS/2 sorts first, ahead of cmap.
    std::map<std::string, std::vector<uint8_t>> tables;  // ordered by tag, as the directory must be
    {
        Writer w;  // head
        w.u32(0x00010000);
        w.u32(0x00010000);
        w.u32(0);  // checksum adjustment, set at the end
        w.u32(0x5F0F3CF5);
        w.u16(0x000B);
        w.u16(1000);
        w.zeros(16);  // created, modified
        for (uint32_t v : {100u, 0u, 400u, 500u}) w.u16(v);
        w.u16(0);
        w.u16(8);
        w.u16(2);
        w.u16(0);  // short offsets in loca
        w.u16(0);
        tables["head"] = w.bytes;
    }
    {
        Writer w;  // hhea
        w.u32(0x00010000);
        w.u16(800);
        w.u16(static_cast<uint16_t>(-200));
        w.u16(0);
        w.u16(500);
        w.zeros(6);
        w.u16(1);
        w.zeros(2 + 2 + 8 + 2);
        w.u16(2);  // metrics for both glyphs
        tables["hhea"] = w.bytes;
    }
    {
        Writer w;  // maxp 1.0
        w.u32(0x00010000);
        w.u16(2);
        w.u16(4);
        w.u16(1);
        w.zeros(4);
        w.u16(2);
        w.zeros(16);
        tables["maxp"] = w.bytes;
    }
    {
        Writer w;  // hmtx
        for (int glyph = 0; glyph < 2; ++glyph) {
            w.u16(500);
            w.u16(100);
        }
        tables["hmtx"] = w.bytes;
    }
    {
        Writer w;  // glyf: glyph 0 empty, glyph 1 a square
        w.u16(1);
        for (uint32_t v : {100u, 0u, 400u, 500u}) w.u16(v);
        w.u16(3);
        w.u16(0);
        // Each of the four points has one flag byte and full 16-bit coordinates, each a change
        // from the previous point. x runs 100, 400, 400, 100 and y runs 0, 0, 500, 500, which
        // fills the bounding box written above.
        for (int i = 0; i < 4; ++i) w.bytes.push_back(0x01);
        for (int v : {100, 300, 0, -300}) w.u16(static_cast<uint16_t>(v));
        for (int v : {0, 0, 500, 0}) w.u16(static_cast<uint16_t>(v));
        w.zeros(2);
        tables["glyf"] = w.bytes;
        Writer loca;
        // Short loca offsets are glyf offsets halved. glyf is 36 bytes, so the entries are 0, 0
        // and 18: glyph 0 has no outline and glyph 1 spans the whole table.
        for (uint32_t v : {0u, 0u, static_cast<uint32_t>(w.bytes.size() / 2)}) loca.u16(v);
        tables["loca"] = loca.bytes;
    }
    {
        Writer w;  // cmap: Unicode "A" to glyph 1
        w.u16(0);
        w.u16(1);
        w.u16(3);
        w.u16(1);
        // The subtable starts 12 bytes in, after four bytes of table header and one eight-byte
        // encoding record.
        w.u32(12);
        w.u16(4);
        // 32 bytes is the subtable's whole length. It is 14 bytes of header fields, four arrays of
        // two entries for the two segments (16 bytes), and a two-byte pad.
        w.u16(32);
        w.u16(0);
        w.u16(4);
        w.u16(4);
        w.u16(1);
        w.u16(0);
        for (uint32_t v : {0x41u, 0xFFFFu}) w.u16(v);
        w.u16(0);
        for (uint32_t v : {0x41u, 0xFFFFu}) w.u16(v);
        // The delta is added to the character code modulo 65536. 0x41 + 0xFFC0 = 0x10001 wraps to
        // glyph 1, and the closing 0xFFFF segment's delta of 1 wraps to glyph 0.
        for (uint32_t v : {(1u - 0x41u) & 0xFFFF, 1u}) w.u16(v);
        w.zeros(4);
        tables["cmap"] = w.bytes;
    }
    {
        Writer w;  // OS/2 version 1, Latin 1
        w.u16(1);
        w.u16(500);
        w.u16(400);
        w.u16(5);
        w.zeros(2 + 20 + 2 + 10 + 16);
        w.bytes.insert(w.bytes.end(), {'O', 'R', 'B', ' '});
        w.u16(0x40);
        w.u16(0x41);
        w.u16(0x41);
        w.u16(800);
        w.u16(static_cast<uint16_t>(-200));
        w.u16(0);
        w.u16(800);
        w.u16(200);
        w.u32(1);
        w.u32(0);
        tables["OS/2"] = w.bytes;
    }
    {
        Writer w;  // post 3.0
        w.u32(0x00030000);
        w.zeros(28);
        tables["post"] = w.bytes;
    }
    {
        const std::wstring names[] = {family, L"Regular", family, family};
        const uint16_t ids[] = {1, 2, 4, 6};
        Writer strings, w;
        w.u16(0);
        w.u16(4);
        // Strings start after the 6-byte header and four 12-byte records, at 54. Each record's
        // offset is counted from there and taken before its string is appended. Each length is in
        // bytes, two per UTF-16 unit.
        w.u16(6 + 12 * 4);
        for (int i = 0; i < 4; ++i) {
            w.u16(3);
            w.u16(1);
            w.u16(0x409);
            w.u16(ids[i]);
            w.u16(static_cast<uint32_t>(names[i].size() * 2));
            w.u16(static_cast<uint32_t>(strings.bytes.size()));
            for (wchar_t c : names[i]) strings.u16(c);
        }
        w.bytes.insert(w.bytes.end(), strings.bytes.begin(), strings.bytes.end());
        tables["name"] = w.bytes;
    }
    Writer font;
    const uint32_t count = static_cast<uint32_t>(tables.size());
    // The directory's search fields come from the largest power of two not above the table count.
    // With ten tables, power 8 and log 3 give 128, 3 and 160 - 128 = 32.
    uint32_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    font.u32(0x00010000);
    font.u16(count);
    font.u16(power * 16);
    font.u16(log);
    font.u16(count * 16 - power * 16);
    // Table data begins after the 12-byte header and one 16-byte record per table, at 172 for ten
    // tables. Each offset then advances by the table size rounded up to four, matching the padding
    // written below.
    uint32_t offset = 12 + 16 * count;
    size_t headAt = 0;
    for (auto& [tag, table] : tables) {
        font.bytes.insert(font.bytes.end(), tag.begin(), tag.end());
        font.u32(checksum(table));
        font.u32(offset);
        font.u32(static_cast<uint32_t>(table.size()));
        if (tag == "head") headAt = offset;
        offset += static_cast<uint32_t>((table.size() + 3) & ~size_t(3));
    }
    for (auto& [tag, table] : tables) {
        font.bytes.insert(font.bytes.end(), table.begin(), table.end());
        font.zeros((4 - table.size() % 4) % 4);
    }
    // The adjustment field was still zero when this sum was taken, and head starts on a four-byte
    // boundary. Writing the difference big-endian at byte 8 of head therefore makes the whole
    // font's checksum come to exactly the constant.
    const uint32_t adjustment = 0xB1B0AFBA - checksum(font.bytes);
    for (int i = 0; i < 4; ++i) font.bytes[headAt + 8 + i] = static_cast<uint8_t>(adjustment >> (24 - 8 * i));
    return font.bytes;
}

}  // namespace tinyfont
