#pragma once
// The few entry points of the stb_image decoder we use, with our own limits.
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/PictureDecode.h"

namespace orb::stb {

// A PNG, JPEG or BMP file; false when it is none or its image would exceed budget bytes.
bool decodeStill(std::span<const uint8_t> bytes, uint64_t budget, Bitmap32& out);
// The size decodeStill would give, from the header alone; false where it would refuse before decoding.
bool stillSize(std::span<const uint8_t> bytes, uint64_t budget, int& width, int& height);
// Every frame of a GIF, composed on its full canvas; false when any frame fails
// or all frames together would exceed budget bytes.
bool decodeGif(std::span<const uint8_t> bytes, uint64_t budget, std::vector<DecodedFrame>& out);

// The JPEG decoder builds a Huffman table from sixteen code counts without
// checking that they add up to at most the 256 symbols a table holds; more
// would write past the table inside the decoder's state. False for a file with
// such a table, which is then never handed to the decoder. Anything that is not
// a JPEG passes.
bool jpegHuffmanTablesFit(std::span<const uint8_t> bytes);

}  // namespace orb::stb
