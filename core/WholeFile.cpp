// The std::filesystem::path forms of core/FileBytes.h.
#include "core/Errors.h"
#include "core/FileBytes.h"

namespace orb {

// Reads through readSystemFile with the path's native string; a failed read becomes a StreamError
// naming the path.
std::vector<uint8_t> readWholeFile(const std::filesystem::path& path) {
    std::optional<std::vector<uint8_t>> bytes = readSystemFile(path.c_str());
    if (!bytes) throw StreamError("Cannot open file \"" + path.string() + "\"");
    return *std::move(bytes);
}

// A false result from writeSystemFile becomes a StreamError naming the path.
void writeWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    if (!writeSystemFile(path.c_str(), bytes)) throw StreamError("Cannot write file \"" + path.string() + "\"");
}

}  // namespace orb
