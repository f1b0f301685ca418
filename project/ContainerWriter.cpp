// Writing containers, for the project tool and the tests: in a file of its
// own, so that menuhost, which only reads them, carries no deflate.
#include "project/Container.h"

#include <zlib.h>

#include "core/Errors.h"

namespace orb {

std::vector<uint8_t> buildContainer(std::span<const uint8_t> stream, const ContainerOptions& options) {
    MemoryStream out;
    out.writeExact(kContainerMagic, 11);
    if (options.versionWord) {
        out.writeExact(kVersionWord, 2);
        uint8_t reserved[16] = {};
        out.writeExact(reserved, 16);
    }
    if (options.compressed) {
        uLongf bound = compressBound(static_cast<uLong>(stream.size()));
        std::vector<uint8_t> packed(bound);
        if (compress2(packed.data(), &bound, stream.data(), static_cast<uLong>(stream.size()), Z_BEST_COMPRESSION) !=
            Z_OK)
            throw StreamError("Error while compressing");
        out.writeU32(kCompressionMarker);
        out.writeU32(static_cast<uint32_t>(bound));
        out.writeExact(packed.data(), bound);
    } else {
        out.writeExact(stream.data(), stream.size());
    }
    if (options.clientSize) out.writeU32(options.clientSize->first | (uint32_t{options.clientSize->second} << 16));
    return out.takeBytes();
}

std::vector<uint8_t> appendContainer(std::span<const uint8_t> program, std::span<const uint8_t> container,
                                     AppendPlacement placement) {
    MemoryView view(program);
    uint32_t imageEnd = ProjectImageEnd(view);
    if (imageEnd == 0 || imageEnd > program.size()) throw OrbError("The program file has no readable image headers");
    std::vector<uint8_t> out;
    if (placement == AppendPlacement::Direct) {
        // The container must start right at the image end; what lay after it (symbols) goes.
        out.assign(program.begin(), program.begin() + imageEnd);
        out.insert(out.end(), container.begin(), container.end());
        // Nothing is examined unless the file exceeds the image by more than 1024 bytes.
        // Zeros after a container without a client size read as size 0: no change.
        while (out.size() <= uint64_t{imageEnd} + 1024 + 4) out.push_back(0);
        return out;
    }
    // Whatever follows the component stream is read as the client size: a
    // container without one gets an empty one, or the trailer would be taken for it.
    std::vector<uint8_t> sized(container.begin(), container.end());
    MemoryView containerView(container);
    if (!unpackContainer(containerView).options.clientSize) sized.insert(sized.end(), 4, 0);
    out.assign(program.begin(), program.end());
    while (out.size() + sized.size() + 14 <= uint64_t{imageEnd} + 1024 + 1) out.push_back(0);
    auto start = static_cast<uint32_t>(out.size());
    out.insert(out.end(), sized.begin(), sized.end());
    uint32_t value =
        placement == AppendPlacement::RelativeTrailer ? static_cast<uint32_t>(out.size() + 14 - start) : start;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    const char* flag = placement == AppendPlacement::RelativeTrailer ? "NEW-SAFLAG" : "STANDALONE";
    out.insert(out.end(), flag, flag + 10);
    return out;
}

}  // namespace orb
