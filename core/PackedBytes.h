#pragma once
// Files a program carries as resources, stored deflated to keep the program
// small: "ORBZ", the inflated size as 32 bits little-endian, then one zlib
// stream (RFC 1950). tools/pack_bytes.py writes them.
#include <cstdint>
#include <span>
#include <vector>

namespace orb {

inline constexpr uint8_t kPackedMagic[4] = {'O', 'R', 'B', 'Z'};
inline constexpr size_t kPackedHeaderSize = 8;
// A header cannot make us reserve more than this.
inline constexpr uint32_t kMaxUnpackedSize = 64u << 20;

// The original bytes; empty when packed is not exactly one whole packed file of
// at most kMaxUnpackedSize bytes that inflates to the size its header states.
std::vector<uint8_t> unpackBytes(std::span<const uint8_t> packed);

}  // namespace orb
