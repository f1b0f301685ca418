/*
 * Checks unpackBytes on resources made of an "ORBZ" tag, a little-endian 32-bit stated size and a
 * zlib stream. sampleFile and deflated produce a real stream with the system zlib, and packed puts
 * the header in front. The second test breaks one part of a good resource per case, and each of
 * those cases must come back empty, the same as a missing resource.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/PackedBytes.h"

using orb::unpackBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// A file with long runs and noise, big enough to take several deflate blocks.
Bytes sampleFile() {
    // Blocks of 4096 bytes alternate: even blocks repeat i % 7, odd ones take the top byte of a
    // linear congruential sequence, so the stream holds both long matches and incompressible
    // stretches.
    Bytes data(300000);
    uint32_t x = 12345;
    for (size_t i = 0; i < data.size(); ++i) {
        // uint32_t arithmetic wraps modulo 2^32, so the sequence is the same on every platform.
        x = x * 1103515245 + 12345;
        data[i] = (i / 4096) % 2 ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i % 7);
    }
    return data;
}

Bytes deflated(const Bytes& data) {
    // compressBound gives a buffer that compress2 cannot overrun; the vector is then cut to the
    // bytes actually written.
    uLongf size = compressBound(data.size());
    Bytes out(size);
    // compress2 writes a zlib stream: a two-byte header, the deflate data and an Adler-32
    // checksum.
    EXPECT_EQ(compress2(out.data(), &size, data.data(), data.size(), 9), Z_OK);
    out.resize(size);
    return out;
}

Bytes packed(uint32_t statedSize, const Bytes& stream) {
    // The stated size is stored low byte first, after the four tag bytes.
    Bytes out = {'O',
                 'R',
                 'B',
                 'Z',
                 static_cast<uint8_t>(statedSize),
                 static_cast<uint8_t>(statedSize >> 8),
                 static_cast<uint8_t>(statedSize >> 16),
                 static_cast<uint8_t>(statedSize >> 24)};
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace

TEST(PackedBytes, UnpacksToTheOriginalBytes) {
    const Bytes file = sampleFile();
    // The stated size is the exact unpacked length, which the one-short and one-over cases show to
    // be required.
    EXPECT_EQ(unpackBytes(packed(static_cast<uint32_t>(file.size()), deflated(file))), file);
    const Bytes one = {0x4D};
    EXPECT_EQ(unpackBytes(packed(1, deflated(one))), one);
}

// Whatever is wrong with the resource, the caller sees no bytes, as for a missing one.
TEST(PackedBytes, ABrokenResourceGivesNoBytes) {
    const Bytes file = sampleFile();
    const Bytes stream = deflated(file);
    const uint32_t size = static_cast<uint32_t>(file.size());
    struct Case {
        const char* what;
        Bytes bytes;
    };
    auto changed = [&](std::function<void(Bytes&)> change) {
        Bytes b = packed(size, stream);
        change(b);
        return b;
    };
    // The cases require a stated size that is exact, nonzero and no larger than kMaxUnpackedSize,
    // and a stream that ends exactly at its checksum.
    const Case cases[] = {
        {"nothing", {}},
        {"the header alone", packed(size, {})},
        {"another magic", changed([](Bytes& b) { b[3] = 'X'; })},
        {"not packed at all", file},
        {"a stated size of zero", packed(0, stream)},
        {"a stated size one short", packed(size - 1, stream)},
        {"a stated size one over", packed(size + 1, stream)},
        {"a stated size over the limit", packed(orb::kMaxUnpackedSize + 1, stream)},
        {"the largest stated size", packed(0xFFFFFFFFu, stream)},
        {"a cut stream", changed([](Bytes& b) { b.resize(b.size() - 10); })},
        {"a cut checksum", changed([](Bytes& b) { b.pop_back(); })},
        {"a byte after the stream", changed([](Bytes& b) { b.push_back(0); })},
        {"a changed checksum", changed([](Bytes& b) { b.back() ^= 1; })},
        {"a changed byte inside", changed([](Bytes& b) { b[b.size() / 2] ^= 0x40; })},
        {"a raw deflate stream without the zlib header", changed([](Bytes& b) {
             // Removes the two bytes right after the packed header, which are the zlib header, and
             // leaves raw deflate data.
             b.erase(b.begin() + orb::kPackedHeaderSize, b.begin() + orb::kPackedHeaderSize + 2);
         })},
    };
    for (const Case& c : cases) EXPECT_TRUE(unpackBytes(c.bytes).empty()) << c.what;
}
