// Block-coded data decoded while it plays: lengths, seeking, the codec's
// start and end flags, and memory bounded by a chunk.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "audio/core/BlockSource.h"
#include "audio/core/Files.h"

using namespace adr;

namespace {

// Each block starts with its index; it decodes to kFrames frames whose
// samples count the frames from the start of the data, so every sample says
// where it came from. The codec claims twice the room it needs, as real ones
// may.
class CountingCodec final : public BlockCodec {
public:
    // Sixteen input bytes make one block, and each block decodes to ten frames of mono 16-bit
    // output.
    static constexpr int kBlock = 16;
    static constexpr int kFrames = 10;

    // One convert call as the codec saw it: its start and end flags and the index of the first
    // block it was handed.
    struct Call {
        bool start, end;
        uint16_t firstBlock;
    };

    explicit CountingCodec(std::vector<Call>* calls = nullptr, bool fail = false) : calls_(calls), fail_(fail) {}

    // Frames per whole block times two bytes, then doubled: 160 input bytes are 10 blocks and 100
    // frames, so 400 bytes are claimed for the 200 written.
    size_t outputBound(size_t inBytes) override { return inBytes / kBlock * kFrames * 2 * 2; }

    bool convert(const uint8_t* in, size_t inBytes, size_t& consumed, uint8_t* out, size_t outBytes, size_t& produced,
                 bool start, bool end) override {
        // A failing codec makes BlockSource::open return nothing, as RefusesWhatCannotBeDecoded
        // checks.
        if (fail_) return false;
        if (calls_) calls_->push_back({start, end, static_cast<uint16_t>(in[0] | in[1] << 8)});
        consumed = produced = 0;
        // Only whole blocks that also fit in the output are decoded; a torn tail stays unconsumed,
        // and consumed tells the caller how far the codec got.
        for (size_t b = 0; b + kBlock <= inBytes && produced + kFrames * 2 <= outBytes; b += kBlock) {
            const int index = in[b] | in[b + 1] << 8;
            for (int i = 0; i < kFrames; ++i) {
                // Block 654 yields 6540 to 6549, so a sample's value is its frame number from the
                // start of the data.
                const auto v = static_cast<int16_t>(index * kFrames + i);
                std::memcpy(out + produced, &v, 2);
                produced += 2;
            }
            consumed += kBlock;
        }
        return true;
    }

private:
    std::vector<Call>* calls_;
    bool fail_;
};

// blocks whole blocks after a small header, and extra stray bytes at the end.
std::vector<uint8_t> blockData(int blocks, int extra = 0) {
    // The 12-byte header, the block bodies and the stray tail are all filled with 0xEE; only the
    // first two bytes of each block, its little-endian index, are set.
    std::vector<uint8_t> bytes(12 + static_cast<size_t>(blocks) * CountingCodec::kBlock + static_cast<size_t>(extra),
                               0xEE);
    for (int b = 0; b < blocks; ++b) {
        bytes[12 + static_cast<size_t>(b) * CountingCodec::kBlock] = static_cast<uint8_t>(b);
        bytes[13 + static_cast<size_t>(b) * CountingCodec::kBlock] = static_cast<uint8_t>(b >> 8);
    }
    return bytes;
}

BlockLayout layoutFor(const std::vector<uint8_t>& bytes, int declared = -1) {
    BlockLayout layout;
    layout.channels = 1;
    layout.rate = 8000;
    layout.blockAlign = CountingCodec::kBlock;
    layout.dataOffset = 12;
    // The stray bytes count toward dataSize, so the source itself must drop the partial block.
    layout.dataSize = static_cast<int>(bytes.size()) - 12;
    // -1 means no frame count is declared.
    layout.declaredFrames = declared;
    return layout;
}

RefPtr<SampleSource> openBlocks(const std::vector<uint8_t>& bytes, int declared = -1,
                                std::vector<CountingCodec::Call>* calls = nullptr) {
    return BlockSource::open(makeMemoryFile(bytes.data(), static_cast<int>(bytes.size())), layoutFor(bytes, declared),
                             std::make_unique<CountingCodec>(calls));
}

std::vector<int16_t> readAllFrames(SampleSource& source, int chunk = 333) {
    std::vector<int16_t> out, buffer(static_cast<size_t>(chunk));
    // A chunk of 333 frames never lines up with ten-frame blocks, so the reads split blocks.
    for (int n; (n = source.read(chunk, buffer.data())) > 0;) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    return out;
}

TEST(BlockSource, LengthFollowsTheDeclaredCountOrTheWholeBlocks) {
    struct Case {
        int blocks, extra, declared, length;
    } cases[] = {
        {1000, 0, -1, 10000},     // no count: every whole block
        {1000, 7, -1, 10000},     // a torn last block is not decoded
        {1000, 0, 9995, 9995},    // the last block's padding is cut off
        {1000, 0, 20000, 10000},  // a count beyond the data is not believed
        {3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto bytes = blockData(c.blocks, c.extra);
        auto source = openBlocks(bytes, c.declared);
        // A length of zero marks a case where open must fail: with a declared count of 0 there is
        // nothing to play.
        if (c.length == 0) {
            EXPECT_FALSE(source);
            continue;
        }
        ASSERT_TRUE(source) << c.blocks << " " << c.declared;
        EXPECT_TRUE(source->isSeekable());
        EXPECT_EQ(source->getLength(), c.length) << c.declared;
        const auto frames = readAllFrames(*source);
        ASSERT_EQ(frames.size(), static_cast<size_t>(c.length)) << c.declared;
        // Because samples count frames, each frame must equal its index; any skipped or repeated
        // block shows up here.
        for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i], static_cast<int16_t>(i)) << "frame " << i;
        EXPECT_EQ(source->getPosition(), c.length);
    }
}

TEST(BlockSource, SeeksLandOnTheFrameAsked) {
    const auto bytes = blockData(1000);
    auto source = openBlocks(bytes, 9995);
    ASSERT_TRUE(source);
    // Block starts and middles, chunk edges, the last frame, the end and beyond.
    const struct {
        int asked, landed;
    } seeks[] = {{0, 0},       {7, 7},       {10, 10},      {4095, 4095}, {4100, 4100}, {5003, 5003},
                 {9994, 9994}, {9995, 9995}, {12000, 9995}, {-5, 0},      {3, 3}};
    // Negative positions clamp to 0, and positions past the declared 9995 frames clamp to the end,
    // where a read yields nothing.
    for (const auto& s : seeks) {
        source->setPosition(s.asked);
        EXPECT_EQ(source->getPosition(), s.landed) << s.asked;
        int16_t frames[25] = {};
        const int n = source->read(25, frames);
        EXPECT_EQ(n, std::min(25, 9995 - s.landed)) << s.asked;
        for (int i = 0; i < n; ++i) ASSERT_EQ(frames[i], static_cast<int16_t>(s.landed + i)) << s.asked;
        EXPECT_EQ(source->getPosition(), s.landed + n);
    }
}

TEST(BlockSource, TheCodecIsRestartedAfterASeekAndToldOfTheEnd) {
    const auto bytes = blockData(1000);
    std::vector<CountingCodec::Call> calls;
    auto source = openBlocks(bytes, -1, &calls);
    ASSERT_TRUE(source);
    readAllFrames(*source);
    // At least three calls are needed, so that there is a first, a last and a middle call to
    // check.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_TRUE(calls.front().start);
    EXPECT_TRUE(calls.back().end);
    // Only the first call carries start and only the last carries end.
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_FALSE(calls[i].start || calls[i].end) << i;

    calls.clear();
    source->setPosition(6543);
    int16_t frame = 0;
    ASSERT_EQ(source->read(1, &frame), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].start);
    // Frame 6543 falls in block 654 at ten frames a block; decoding restarts there with start set,
    // and one call serves the single frame.
    EXPECT_EQ(calls[0].firstBlock, 654);
}

TEST(BlockSource, RepeatsWithoutAGap) {
    const auto bytes = blockData(50);
    auto source = openBlocks(bytes);
    ASSERT_TRUE(source);
    source->setRepeat(true);
    std::vector<int16_t> frames(1234);
    ASSERT_EQ(source->read(1234, frames.data()), 1234);
    // 50 blocks are 500 frames, so 1234 frames in one read wrap twice, and frame i must be i mod
    // 500.
    for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i], static_cast<int16_t>(i % 500)) << i;
}

TEST(BlockSource, MemoryStaysWithinAChunkHoweverLongTheSound) {
    // Half a million frames: a megabyte once decoded.
    const auto bytes = blockData(50000);
    auto source = openBlocks(bytes);
    ASSERT_TRUE(source);
    auto* blocks = dynamic_cast<BlockSource*>(source.get());
    ASSERT_NE(blocks, nullptr);
    // bufferBytes must stay under 64 KiB both right after open and after a seek and a read near
    // the end.
    EXPECT_LT(blocks->bufferBytes(), 64u * 1024);
    source->setPosition(400000);
    readAllFrames(*source, 4096);
    EXPECT_LT(blocks->bufferBytes(), 64u * 1024);
}

TEST(BlockSource, RefusesWhatCannotBeDecoded) {
    const auto bytes = blockData(10);
    const auto file = [&] { return makeMemoryFile(bytes.data(), static_cast<int>(bytes.size())); };
    EXPECT_FALSE(BlockSource::open(file(), layoutFor(bytes), std::make_unique<CountingCodec>(nullptr, true)));
    // A null codec is refused too.
    EXPECT_FALSE(BlockSource::open(file(), layoutFor(bytes), nullptr));
    // Each layout below breaks one field at a time: no block size, less data than one block, and
    // no channels.
    auto layout = layoutFor(bytes);
    layout.blockAlign = 0;
    EXPECT_FALSE(BlockSource::open(file(), layout, std::make_unique<CountingCodec>()));
    layout = layoutFor(bytes);
    layout.dataSize = CountingCodec::kBlock - 1;
    EXPECT_FALSE(BlockSource::open(file(), layout, std::make_unique<CountingCodec>()));
    layout = layoutFor(bytes);
    layout.channels = 0;
    EXPECT_FALSE(BlockSource::open(file(), layout, std::make_unique<CountingCodec>()));
}

}  // namespace
