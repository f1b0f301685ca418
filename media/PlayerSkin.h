#pragma once
// The skin of the music player's panel: eleven sheets, from the program's own
// pictures, a folder of bitmaps or a skin archive, cut into the images of the
// panel's elements by fixed rectangles. A sheet that is missing keeps what the
// previous skin gave.
#include <functional>
#include <optional>
#include <string>

#include "graphics/Bitmap32.h"

namespace orb {

// Where sheets come from, by name ("main", "titlebar", ...): a decoded picture or nothing.
using SheetSource = std::function<std::optional<Bitmap32>(const std::string& name)>;

// Sheets as files "<name>.bmp" in a folder; nothing when the folder path is empty.
std::optional<SheetSource> folderSheets(std::wstring folder);
// Sheets in a skin archive's bytes, found by name in any subfolder and any
// case; nothing when the bytes are no archive.
std::optional<SheetSource> archiveSheets(std::vector<uint8_t> archive);

class TWA2Skin {
public:
    TWA2Skin();
    // Takes every sheet the source has, in their order, and cuts them.
    void load(const SheetSource& sheets);

    Bitmap32 main;
    Bitmap32 options, minimize, shade, close;           // 9 x 18: normal over pressed
    Bitmap32 previous, play, pause, stop, next, eject;  // normal over pressed
    Bitmap32 shuffle, repeat, equalizer, playlist;      // four states each
    Bitmap32 mono, stereo;                              // lit over unlit
    Bitmap32 volume, balance, posbar, digits, playState, font;

    // The colour of titles, from the font sheet (0x00RRGGBB).
    uint32_t textColor() const;

private:
    void cutTitleBar(const Bitmap32& sheet);
    void cutButtons(const Bitmap32& sheet);
    void cutSwitches(const Bitmap32& sheet);
    void cutIndicators(const Bitmap32& sheet);
};

// Copies a part of a sheet into an image at (x, y); parts outside either are cut.
void copyPart(const Bitmap32& sheet, int sx, int sy, int w, int h, Bitmap32& into, int x, int y);

}  // namespace orb
