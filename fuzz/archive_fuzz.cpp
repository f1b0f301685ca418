// Skin archives from untrusted bytes: the directory read, every member looked
// up and extracted within the limits.
#include <cstddef>
#include <cstdint>

#include "core/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto archive = orb::ZipArchive::open(std::vector<uint8_t>(data, data + size));
    if (!archive) return 0;
    (void)archive->findByFileName("main.bmp");
    for (size_t i = 0; i < archive->members().size() && i < 64; ++i) (void)archive->extract(i);
    return 0;
}
