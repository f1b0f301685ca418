// Compressed wave data as the block source reads it while it plays: a layout
// as a file's format chunk may give it (channels, rate, block size, data size,
// declared length) and a codec that obeys its stated bounds but otherwise does
// as the input says: gives few or many frames a block, consumes less than it
// was given, fails now and then. Reading and seeking must stay inside the
// buffers and end, whatever the layout and the codec do.
//
//   build/fuzz/fuzz/blocks_fuzz -max_total_time=120 -rss_limit_mb=2048 -max_len=65536
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/core/BlockSource.h"
#include "audio/core/Files.h"

using namespace adr;

namespace {

// Each block's first byte says how many bytes of frames it gives (up to the
// stated bound); a block whose second byte is 0xFF makes the codec fail.
class ScriptedCodec final : public BlockCodec {
public:
    ScriptedCodec(int blockAlign, uint8_t style) : blockAlign_(blockAlign), style_(style) {}

    size_t outputBound(size_t inBytes) override {
        size_t blocks = inBytes / static_cast<size_t>(blockAlign_);
        return blocks * (style_ & 0x3F) * 4;
    }

    bool convert(const uint8_t* in, size_t inBytes, size_t& consumed, uint8_t* out, size_t outBytes, size_t& produced,
                 bool start, bool end) override {
        (void)start;
        (void)end;
        consumed = produced = 0;
        for (size_t b = 0; b + static_cast<size_t>(blockAlign_) <= inBytes; b += static_cast<size_t>(blockAlign_)) {
            if (blockAlign_ > 1 && in[b + 1] == 0xFF) return false;
            size_t give = std::min<size_t>(in[b] % ((style_ & 0x3F) * 4 + 1), outBytes - produced);
            std::memset(out + produced, in[b], give);
            produced += give;
            consumed += static_cast<size_t>(blockAlign_);
            // A codec may stop short of what it was given.
            if ((style_ & 0x40) && consumed >= static_cast<size_t>(blockAlign_) * 2) break;
        }
        return true;
    }

private:
    int blockAlign_;
    uint8_t style_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12 || size > (1u << 20)) return 0;
    BlockLayout layout;
    layout.channels = data[0] % 10;
    layout.rate = 1000 + data[1] * 200;
    layout.blockAlign = (data[2] | data[3] << 8) % 4097;
    layout.dataOffset = data[4] % 16;
    layout.dataSize = static_cast<int>((data[5] | data[6] << 8 | data[7] << 16) % (size + 64));
    layout.declaredFrames = data[8] & 0x80 ? -1 : (data[8] | data[9] << 8) * 7;
    const uint8_t style = data[10];
    const uint8_t seekAt = data[11];
    auto source = BlockSource::open(makeMemoryFile(data + 12, static_cast<int>(size - 12)), layout,
                                    std::make_unique<ScriptedCodec>(std::max(1, layout.blockAlign), style));
    if (!source) return 0;
    std::vector<int16_t> buffer(4096 * 8);
    int total = 0;
    for (int n; total < 400000 && (n = source->read(4096, buffer.data())) > 0;) total += n;
    source->setPosition(source->getLength() * seekAt / 255);
    source->read(1000, buffer.data());
    source->setPosition(source->getLength() + 10);
    source->read(1000, buffer.data());
    return 0;
}
