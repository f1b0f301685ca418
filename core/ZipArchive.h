#pragma once
// Zip archives read from memory: the member list and the bytes of members
// stored plainly or deflated. Skin archives come from discs and downloads, so
// nothing is trusted: a member larger than the limit, one that inflates past
// its stated size or fails its checksum, or one reaching outside the archive
// gives nothing. Names are never used as paths here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

struct ZipMember {
    std::string name;  // as stored: "/" between folders
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t packedSize = 0, size = 0;
    uint64_t localHeader = 0;
};

class ZipArchive {
public:
    // Far beyond any skin sheet; a member claiming more is not extracted.
    static constexpr uint64_t kMaxMemberBytes = 16u << 20;
    static constexpr size_t kMaxMembers = 65535;

    // The archive's central directory; nothing when the bytes hold none.
    static std::optional<ZipArchive> open(std::vector<uint8_t> bytes);

    const std::vector<ZipMember>& members() const { return members_; }
    std::optional<std::vector<uint8_t>> extract(size_t index) const;
    // The first member, in archive order, whose name after its last folder
    // separator ("/" or "\") equals fileName without regard to ASCII case.
    std::optional<size_t> findByFileName(std::string_view fileName) const;

private:
    std::vector<uint8_t> bytes_;
    std::vector<ZipMember> members_;
};

}  // namespace orb
