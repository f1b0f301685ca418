/*
 * Checks how skin images are cut out of bitmap sheets read from a zip archive. Every fake sheet
 * codes each pixel's own x, y and sheet number into its colour, so one pixel of a cut image tells
 * which sheet and which spot it was copied from. Loading a second archive over a first shows that
 * sheets absent from the second leave earlier images in place.
 */
#include <gtest/gtest.h>

#include "fixtures/ZipFiles.h"
#include "fixtures/pictures/PictureFiles.h"
#include "media/PlayerSkin.h"

using namespace orb;

namespace {

// A sheet whose every pixel tells where it came from: red = x, green = y, blue = the sheet's number.
test::Bytes sheet(int w, int h, int number) {
    // x and y keep only their low byte, so rows past 255 of the 433-tall volume sheet repeat
    // earlier codes; every pixel checked here lies below 256.
    return test::bmpFile(w, h, [number](int x, int y) { return uint32_t(x & 0xFF) << 16 | (y & 0xFF) << 8 | number; });
}

// Alpha is masked off so only the coded colour is compared.
uint32_t at(const Bitmap32& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
uint32_t from(int x, int y, int number) { return uint32_t(x) << 16 | y << 8 | number; }

}  // namespace

TEST(PlayerSkin, AnArchiveInASubfolderInMixedCaseIsCutByItsRectangles) {
    // Sheets are found inside subfolders of differing case and under names in any case; a text
    // file alongside does not stop the load.
    auto source = archiveSheets(test::zipFile({{"MySkin/Main.BMP", sheet(275, 116, 1), true},
                                               {"MySkin/TitleBar.bmp", sheet(344, 87, 2), true},
                                               {"mySkin/CBUTTONS.BMP", sheet(136, 36, 3)},
                                               {"shufrep.bmp", sheet(92, 85, 4)},
                                               {"monoster.bmp", sheet(58, 24, 5)},
                                               {"volume.bmp", sheet(68, 433, 6)},
                                               {"readme.txt", {'h', 'i'}}}));
    ASSERT_TRUE(source);
    TWA2Skin skin;
    skin.load(*source);
    ASSERT_EQ(skin.main.width(), 275);
    // The title bar goes over the top of main.
    EXPECT_EQ(at(skin.main, 0, 0), from(27, 0, 2));
    EXPECT_EQ(at(skin.main, 10, 20), from(10, 20, 1));
    EXPECT_EQ(at(skin.close, 3, 10), from(21, 10, 2));
    EXPECT_EQ(at(skin.shade, 2, 12), from(11, 21, 2));  // its pressed half from beside the normal one
    EXPECT_EQ(at(skin.play, 5, 20), from(28, 20, 3));
    EXPECT_EQ(at(skin.eject, 0, 0), from(114, 0, 3));
    EXPECT_EQ(at(skin.shuffle, 0, 0), from(28, 0, 4));
    EXPECT_EQ(at(skin.equalizer, 0, 36), from(46, 73, 4));
    EXPECT_EQ(at(skin.playlist, 1, 13), from(70, 62, 4));
    EXPECT_EQ(at(skin.mono, 0, 0), from(29, 0, 5));
    EXPECT_EQ(at(skin.stereo, 0, 0), from(0, 0, 5));
    // No balance sheet: the volume sheet serves both.
    EXPECT_EQ(skin.balance.height(), 433);
    EXPECT_EQ(at(skin.balance, 3, 3), from(3, 3, 6));
}

TEST(PlayerSkin, MissingSheetsKeepThePreviousAndASmallMonosterShrinksTheIndicators) {
    TWA2Skin skin;
    skin.load(*archiveSheets(test::zipFile({{"main.bmp", sheet(275, 116, 1)}, {"posbar.bmp", sheet(307, 10, 7)}})));
    // The second archive holds only monoster.bmp and an empty entry, yet main and posbar from the
    // first load stay.
    skin.load(*archiveSheets(test::zipFile({{"monoster.bmp", sheet(40, 10, 5)}, {"nothing.bmp", {}}})));
    EXPECT_EQ(at(skin.main, 5, 5), from(5, 5, 1));
    EXPECT_EQ(skin.posbar.width(), 307);
    EXPECT_EQ(skin.mono.width(), 11);
    EXPECT_EQ(skin.mono.height(), 10);
    EXPECT_EQ(skin.stereo.height(), 10);
    // A 40-wide sheet shrinks mono to columns 29 to 39, 11 wide, and both indicators to the
    // sheet's 10 rows.
    EXPECT_EQ(at(skin.mono, 10, 9), from(39, 9, 5));

    // A stray archive header with nothing after it and an empty folder path both give no source.
    EXPECT_FALSE(archiveSheets({'P', 'K', 0, 0}));
    EXPECT_FALSE(folderSheets(L""));
}

TEST(PlayerSkin, TheTextColourIsTheFirstInkOnTheFourthRowOfTheFont) {
    TWA2Skin skin;
    skin.load(*archiveSheets(test::zipFile({{"text.bmp", test::bmpFile(155, 18, [](int x, int y) {
                                                 // Row 3 is the fourth row; the single green pixel
                                                 // there, at x 7, is the first ink.
                                                 return x == 7 && y == 3 ? 0x00FF00u : 0x000000u;
                                             })}})));
    EXPECT_EQ(skin.textColor(), 0x00FF00u);
}
