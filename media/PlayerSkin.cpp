/*
 * Builds a player skin from named picture sheets. folderSheets and archiveSheets each wrap a byte
 * source in a SheetSource callable that decodes the first frame of "<name>.bmp" and forces it
 * opaque. TWA2Skin::load asks that callable for each sheet in turn. Some sheets are kept whole;
 * others are cut through copyPart into element images sized in the constructor. Every copy is
 * clipped and every target image already exists, so a missing, small or broken sheet leaves the
 * affected images as they were.
 */
#include "media/PlayerSkin.h"

#include <algorithm>

#include "core/FileBytes.h"
#include "core/ZipArchive.h"
#include "graphics/PictureDecode.h"
#include "media/PlayerPanelRules.h"

namespace orb {

namespace {

// Only frame 0 is used. A failed decode, no frames or an empty first image all give nothing, so
// callers treat an undecodable sheet exactly like a missing one.
std::optional<Bitmap32> decoded(const std::vector<uint8_t>& bytes) {
    DecodedPicture picture = decodePicture(bytes);
    if (!picture.ok() || picture.frames.empty() || picture.frames[0].image.empty()) return std::nullopt;
    Bitmap32 image = std::move(picture.frames[0].image);
    // Sheets are opaque: what a PNG leaves out shows as black, as a bitmap would have it.
    for (uint32_t& p : image.pixels()) p |= 0xFF000000u;
    return image;
}

}  // namespace

std::optional<SheetSource> folderSheets(std::wstring folder) {
    if (folder.empty()) return std::nullopt;
    // Adds a backslash unless the path already ends in either separator, so "skins/blue" and
    // "skins/blue/" both yield "skins/blue\main.bmp".
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return SheetSource([folder](const std::string& name) -> std::optional<Bitmap32> {
        // The name is widened one byte per character, which holds for plain ASCII sheet names such
        // as "titlebar".
        auto bytes = readFileBytes(folder + std::wstring(name.begin(), name.end()) + L".bmp");
        return bytes ? decoded(*bytes) : std::nullopt;
    });
}

std::optional<SheetSource> archiveSheets(std::vector<uint8_t> bytes) {
    auto archive = ZipArchive::open(std::move(bytes));
    if (!archive) return std::nullopt;
    // The archive moves into a shared_ptr so that every copy of the returned std::function reads
    // from the same opened archive.
    auto shared = std::make_shared<ZipArchive>(std::move(*archive));
    return SheetSource([shared](const std::string& name) -> std::optional<Bitmap32> {
        auto index = shared->findByFileName(name + ".bmp");
        if (!index) return std::nullopt;
        auto member = shared->extract(*index);
        return member ? decoded(*member) : std::nullopt;
    });
}

// Clipping is done per row and per pixel against both images, so negative offsets or oversize
// parts copy only the overlap. For example, a 10-wide part placed at x 270 in a 275-wide image
// writes only columns 270..274.
void copyPart(const Bitmap32& sheet, int sx, int sy, int w, int h, Bitmap32& into, int x, int y) {
    for (int row = 0; row < h; ++row) {
        const int from = sy + row, to = y + row;
        if (from < 0 || from >= sheet.height() || to < 0 || to >= into.height()) continue;
        for (int col = 0; col < w; ++col) {
            const int fx = sx + col, tx = x + col;
            if (fx < 0 || fx >= sheet.width() || tx < 0 || tx >= into.width()) continue;
            into.setPixel(tx, to, sheet.pixel(fx, from));
        }
    }
}

TWA2Skin::TWA2Skin() {
    // Each image starts as opaque black at its final size. Cutters therefore always have a target,
    // and a skin without a given sheet shows black rather than an empty image.
    auto make = [](Bitmap32& image, int w, int h) { image = Bitmap32::create(w, h, 0xFF000000u); };
    for (Bitmap32* b : {&options, &minimize, &shade, &close}) make(*b, 9, 18);
    for (Bitmap32* b : {&previous, &play, &pause, &stop}) make(*b, 23, 36);
    make(next, 22, 36);
    make(eject, 22, 32);
    make(shuffle, 47, 60);
    make(repeat, 28, 60);
    make(equalizer, 23, 48);
    make(playlist, 23, 48);
    make(mono, 29, 24);
    make(stereo, 29, 24);
}

void TWA2Skin::load(const SheetSource& sheets) {
    // Each sheet by itself: one that is missing or broken leaves the rest.
    if (auto sheet = sheets("main")) main = std::move(*sheet);
    // main is loaded before titlebar because cutTitleBar paints the title strip onto main. In the
    // other order, loading main would overwrite the strip.
    if (auto sheet = sheets("titlebar")) cutTitleBar(*sheet);
    if (auto sheet = sheets("cbuttons")) cutButtons(*sheet);
    if (auto sheet = sheets("shufrep")) cutSwitches(*sheet);
    if (auto sheet = sheets("monoster")) cutIndicators(*sheet);
    if (auto sheet = sheets("volume")) volume = std::move(*sheet);
    // With no balance sheet, the volume sheet is fetched and decoded a second time, since the
    // first copy was moved into volume.
    if (auto sheet = sheets("balance"))
        balance = std::move(*sheet);
    else if (auto again = sheets("volume"))
        balance = std::move(*again);
    if (auto sheet = sheets("posbar")) posbar = std::move(*sheet);
    // nums_ex wins when both are present; numbers is only asked for when nums_ex is missing or
    // undecodable.
    if (auto sheet = sheets("nums_ex"))
        digits = std::move(*sheet);
    else if (auto numbers = sheets("numbers"))
        digits = std::move(*numbers);
    if (auto sheet = sheets("playpaus")) playState = std::move(*sheet);
    if (auto sheet = sheets("text")) font = std::move(*sheet);
}

void TWA2Skin::cutTitleBar(const Bitmap32& sheet) {
    // Draws onto main only when a main sheet was loaded earlier. The 275x14 strip starting at x 27
    // lands at main's top-left corner.
    if (!main.empty()) copyPart(sheet, 27, 0, 275, 14, main, 0, 0);
    copyPart(sheet, 0, 0, 9, 18, options, 0, 0);
    copyPart(sheet, 9, 0, 9, 18, minimize, 0, 0);
    // shade is built from two 9x9 pieces stacked vertically: the piece at (0, 18) fills the top
    // half and the piece at (9, 18) fills rows 9..17.
    copyPart(sheet, 0, 18, 9, 9, shade, 0, 0);
    copyPart(sheet, 9, 18, 9, 9, shade, 0, 9);
    copyPart(sheet, 18, 0, 9, 18, close, 0, 0);
}

void TWA2Skin::cutButtons(const Bitmap32& sheet) {
    Bitmap32* four[] = {&previous, &play, &pause, &stop};
    // The four buttons sit side by side 23 pixels apart: previous at x 0, play at 23, pause at 46,
    // stop at 69. next at 92 and eject at 114 are 22 wide.
    for (int i = 0; i < 4; ++i) copyPart(sheet, i * 23, 0, 23, 36, *four[i], 0, 0);
    copyPart(sheet, 92, 0, 22, 36, next, 0, 0);
    copyPart(sheet, 114, 0, 22, 32, eject, 0, 0);
}

void TWA2Skin::cutSwitches(const Bitmap32& sheet) {
    copyPart(sheet, 28, 0, 47, 60, shuffle, 0, 0);
    copyPart(sheet, 0, 0, 28, 60, repeat, 0, 0);
    // Each switch gets four 12-row states stacked top to bottom, taken from rows 61 then 73.
    // Equalizer pieces come from x 0 and 46, playlist pieces from x 23 and 69.
    const int eqX[] = {0, 46, 0, 46}, plX[] = {23, 69, 23, 69}, rowY[] = {61, 61, 73, 73};
    for (int i = 0; i < 4; ++i) {
        copyPart(sheet, eqX[i], rowY[i], 23, 12, equalizer, 0, i * 12);
        copyPart(sheet, plX[i], rowY[i], 23, 12, playlist, 0, i * 12);
    }
}

void TWA2Skin::cutIndicators(const Bitmap32& sheet) {
    // A small sheet shrinks the indicators for good.
    const int height = std::min(sheet.height(), mono.height());
    const int monoWidth = std::min(sheet.width() - 29, mono.width());
    if (height <= 0) return;
    if (height != mono.height() || monoWidth != mono.width()) mono = Bitmap32::create(std::max(monoWidth, 0), height);
    if (height != stereo.height()) stereo = Bitmap32::create(stereo.width(), height);
    // mono comes from x 29 onward and stereo from x 0, each copied at the image's current size.
    copyPart(sheet, 29, 0, mono.width(), mono.height(), mono, 0, 0);
    copyPart(sheet, 0, 0, stereo.width(), stereo.height(), stereo, 0, 0);
}

uint32_t TWA2Skin::textColor() const { return skinTextColor(font); }

}  // namespace orb
