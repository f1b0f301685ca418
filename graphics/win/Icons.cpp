/*
 * Turns the bytes of an .ico file into a system icon of the requested size, using the image
 * chooseIconImage picks for that size and the screen's colour depth, and gives an empty handle
 * when no image exists or ours cannot be decoded.
 */
#include "graphics/win/Icons.h"

#include "graphics/PictureDecode.h"
#include "graphics/PixelRoutines.h"

namespace orb {

int displayBitsPerPixel() {
    HDC screen = GetDC(nullptr);
    // Without a screen DC, 32 bits per pixel is assumed.
    int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 32;
    if (screen) ReleaseDC(nullptr, screen);
    return bits;
}

IconHandle iconFromIcoBytes(const std::vector<uint8_t>& ico, int size) {
    std::vector<IconEntry> entries = readIconDirectory(ico);
    if (entries.empty()) return {};
    std::vector<IconImageInfo> infos(entries.begin(), entries.end());
    const size_t index = chooseIconImage(infos, size, size, displayBitsPerPixel(), false);
    // The system believes the image's own headers: only one we can read ourselves goes to it.
    if (!decodeIconImage(ico, index).ok()) return {};
    const IconEntry& chosen = entries[index];
    // The chosen image starts at its offset inside ico; TRUE asks for an icon, not a cursor.
    return IconHandle(CreateIconFromResourceEx(const_cast<uint8_t*>(ico.data()) + chosen.offset, chosen.size, TRUE,
                                               0x00030000, size, size, LR_DEFAULTCOLOR));
}

}  // namespace orb
