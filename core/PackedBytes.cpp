#include "core/PackedBytes.h"

#include <zlib.h>

#include <algorithm>

namespace orb {

std::vector<uint8_t> unpackBytes(std::span<const uint8_t> packed) {
    if (packed.size() <= kPackedHeaderSize || !std::equal(kPackedMagic, kPackedMagic + 4, packed.begin())) return {};
    const uint32_t size = packed[4] | packed[5] << 8 | packed[6] << 16 | uint32_t{packed[7]} << 24;
    if (size == 0 || size > kMaxUnpackedSize) return {};
    std::vector<uint8_t> out(size);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = const_cast<Bytef*>(packed.data() + kPackedHeaderSize);
    z.avail_in = static_cast<uInt>(packed.size() - kPackedHeaderSize);
    z.next_out = out.data();
    z.avail_out = size;
    // One call: the output buffer is the stated size, so a stream that wants
    // more ends with Z_OK or Z_BUF_ERROR instead of Z_STREAM_END.
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return {};
    return out;
}

}  // namespace orb
