/*
 * Parses a zip archive held in memory. open finds the end record, reads each central directory
 * entry into a ZipMember, and only then keeps the bytes. extract later finds a member through its
 * local header, then copies or inflates it. Each offset read from the file is checked against the
 * buffer before use, and every extracted member must match its stated size and CRC-32.
 */
#include "core/ZipArchive.h"

#include <zlib.h>

#include <algorithm>

#include "core/Text.h"

namespace orb {

namespace {

// Reads n bytes at offset at as a little-endian unsigned value, highest byte shifted in first;
// e.g. bytes 50 4B 05 06 give 0x06054B50. Callers keep at + n inside b.
uint32_t le(const std::vector<uint8_t>& b, uint64_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

constexpr uint32_t kEndOfDirectory = 0x06054B50, kDirectoryEntry = 0x02014B50, kLocalHeader = 0x04034B50;

}  // namespace

std::optional<ZipArchive> ZipArchive::open(std::vector<uint8_t> bytes) {
    const uint64_t n = bytes.size();
    if (n < 22) return std::nullopt;
    // The end record sits last, behind a comment of at most 64 KB.
    uint64_t end = n - 22;
    // The backward search stops at the end record plus the largest possible comment; e.g. n =
    // 100000 gives lowest = 100000 - 22 - 65535 = 34443, and no signature down to there means no
    // archive.
    const uint64_t lowest = n - 22 > 0xFFFF ? n - 22 - 0xFFFF : 0;
    while (le(bytes, end, 4) != kEndOfDirectory) {
        if (end == lowest) return std::nullopt;
        --end;
    }
    const uint32_t count = le(bytes, end + 10, 2);
    const uint64_t directorySize = le(bytes, end + 12, 4), directory = le(bytes, end + 16, 4);
    // The directory must lie wholly before the end record. The size is compared against end -
    // directory so that the sum cannot overflow.
    if (directory > end || directorySize > end - directory) return std::nullopt;

    ZipArchive archive;
    uint64_t at = directory;
    const uint64_t stop = directory + directorySize;
    for (uint32_t i = 0; i < count && archive.members_.size() < kMaxMembers; ++i) {
        // Each entry is 46 fixed bytes followed by its name, extra field and comment. One entry
        // that does not fit in the directory, or lacks the signature, fails the whole open.
        if (stop - at < 46 || le(bytes, at, 4) != kDirectoryEntry) return std::nullopt;
        ZipMember m;
        m.method = static_cast<uint16_t>(le(bytes, at + 10, 2));
        m.crc = le(bytes, at + 16, 4);
        m.packedSize = le(bytes, at + 20, 4);
        m.size = le(bytes, at + 24, 4);
        const uint32_t nameLength = le(bytes, at + 28, 2), extra = le(bytes, at + 30, 2),
                       comment = le(bytes, at + 32, 2);
        m.localHeader = le(bytes, at + 42, 4);
        if (stop - at - 46 < uint64_t{nameLength} + extra + comment) return std::nullopt;
        m.name.assign(reinterpret_cast<const char*>(bytes.data() + at + 46), nameLength);
        archive.members_.push_back(std::move(m));
        at += 46 + uint64_t{nameLength} + extra + comment;
    }
    archive.bytes_ = std::move(bytes);
    return archive;
}

std::optional<std::vector<uint8_t>> ZipArchive::extract(size_t index) const {
    if (index >= members_.size()) return std::nullopt;
    const ZipMember& m = members_[index];
    const uint64_t n = bytes_.size();
    // Sizes of 0xFFFFFFFF belong to the 64-bit extension, which no skin needs.
    if (m.size > kMaxMemberBytes || m.packedSize == 0xFFFFFFFFu) return std::nullopt;
    // The local header is read again rather than taken from the directory, because its own name
    // and extra lengths (offsets 26 and 28) set where the data starts.
    if (m.localHeader > n || n - m.localHeader < 30 || le(bytes_, m.localHeader, 4) != kLocalHeader)
        return std::nullopt;
    const uint64_t data = m.localHeader + 30 + le(bytes_, m.localHeader + 26, 2) + le(bytes_, m.localHeader + 28, 2);
    if (data > n || n - data < m.packedSize) return std::nullopt;
    const uint8_t* packed = bytes_.data() + data;

    std::vector<uint8_t> out(static_cast<size_t>(m.size));
    if (m.method == 0) {
        if (m.packedSize != m.size) return std::nullopt;
        std::copy_n(packed, static_cast<size_t>(m.size), out.begin());
    } else if (m.method == 8) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
        z.next_in = const_cast<Bytef*>(packed);
        z.avail_in = static_cast<uInt>(m.packedSize);
        // One byte more than stated: a member inflating past its size is refused, not cut.
        uint8_t spare = 0;
        z.next_out = out.empty() ? &spare : out.data();
        z.avail_out = out.empty() ? 1 : static_cast<uInt>(out.size());
        int rc = inflate(&z, Z_FINISH);
        bool whole = rc == Z_STREAM_END && z.total_out == m.size;
        // Z_OK or Z_BUF_ERROR means the output filled before the stream ended. A second call with
        // only the spare byte must then reach the end: e.g. size 100 that would inflate to 101
        // writes the spare, total_out becomes 101 and the member is refused.
        if (rc == Z_BUF_ERROR || rc == Z_OK) {
            // Filled exactly: it must end here.
            z.next_out = &spare;
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
            whole = rc == Z_STREAM_END && z.total_out == m.size;
        }
        inflateEnd(&z);
        if (!whole) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // For stored members, this checksum is the only check of the content.
    if (crc32(0L, out.data(), static_cast<uInt>(out.size())) != m.crc) return std::nullopt;
    return out;
}

std::optional<size_t> ZipArchive::findByFileName(std::string_view fileName) const {
    for (size_t i = 0; i < members_.size(); ++i) {
        std::string_view name = members_[i].name;
        size_t sep = name.find_last_of("/\\");
        if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
        if (equalsIgnoreCaseAscii(name, fileName)) return i;
    }
    return std::nullopt;
}

}  // namespace orb
