/*
 * Pins down the pure rules behind drawing and driving the player panel: which font-sheet cell each
 * character uses and how far it advances, where text is clipped at an edge, when and how a long
 * title scrolls, how a text colour is read from a font sheet, how times and numbers become
 * fixed-width digits, how slider positions map to values, thumbs and frames, and the wording of
 * overlays, track titles, droppable files and skin-menu entries. Each test feeds fixed inputs to
 * these functions and compares exact results, so a change to any width, offset or wording shows up
 * here.
 */
#include <gtest/gtest.h>

#include "media/OrbAudierePlayer.h"
#include "media/PlayerPanelRules.h"

using namespace orb;

TEST(PlayerPanel, BitmapFontCellsAdvancesAndTheRightEdge) {
    struct Case {
        wchar_t c;
        int cell;
    };
    // Upper and lower case share a cell (A is 0, z is 25), digits run from 31 to 40, and a
    // character the sheet lacks, such as é, takes cell 65 just like '?'.
    for (Case c : {Case{L'A', 0}, Case{L'z', 25}, Case{L'"', 26}, Case{L'@', 27}, Case{L' ', 30}, Case{L'0', 31},
                   Case{L'9', 40}, Case{kEllipsis, 41}, Case{L'.', 42}, Case{L'#', 61}, Case{L'<', 44}, Case{L'}', 54},
                   Case{L';', 58}, Case{L'?', 65}, Case{L'*', 66}, Case{L'\x00E9', 65}})
        EXPECT_EQ(glyphCell(c.c), c.cell) << int(c.c);

    // Three dots make one glyph with a 6-pixel advance.
    const std::wstring wait = withEllipses(L"Wait...");
    EXPECT_EQ(wait, std::wstring(L"Wait") + kEllipsis);
    // Four 5-pixel letters and the 6-pixel ellipsis: 4 * 5 + 6 = 26.
    EXPECT_EQ(bitmapTextWidth(wait), 4 * 5 + 6);
    // '@' advances 7 and '/' advances 6, the letters 5 each: 5 + 7 + 5 + 6 + 5 = 28.
    EXPECT_EQ(bitmapTextWidth(L"a@b/c"), 5 + 7 + 5 + 6 + 5);

    auto glyphs = placeBitmapText(L"A@9", 100);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].sourceX, 27 * 5 + 1);  // the wide glyph starts a pixel into its cell
    EXPECT_EQ(glyphs[1].width, 7);
    // 'A' advances 5 and '@' 7, so the third glyph starts at x = 12.
    EXPECT_EQ(glyphs[2].x, 12);
    EXPECT_EQ(glyphs[2].sourceX, 9 * 5);
    // The expected offsets fit 31 cells to a row and rows 6 pixels tall: cell 40 is column 9 of
    // row 1, so sourceX is 45 and sourceY is 6.
    EXPECT_EQ(glyphs[2].sourceY, 6);  // cell 40: second row
    // Stops at the first glyph that would pass the edge.
    EXPECT_EQ(placeBitmapText(L"ABCD", 19).size(), 3u);
    EXPECT_EQ(placeBitmapText(L"ABCD", 20).size(), 4u);

    // é lies outside the bitmap font's cells, so the text needs the system font; '~' does not.
    EXPECT_TRUE(needsSystemFont(L"Caf\x00E9"));
    EXPECT_FALSE(needsSystemFont(L"Cafe~"));
}

TEST(PlayerPanel, TitlesWiderThanTheBarScroll) {
    const int bar = 155;
    // The bar is 155 wide: 31 five-pixel x's make exactly 155 and still fit, while 40 make 200 and
    // must scroll.
    EXPECT_GT(bitmapTextWidth(std::wstring(40, L'x')), bar);
    EXPECT_LE(bitmapTextWidth(std::wstring(31, L'x')), bar);
    // One step moves the first character to the end; an empty title stays empty.
    EXPECT_EQ(marqueeStep(L"abc"), L"bca");
    EXPECT_EQ(marqueeStep(L""), L"");
}

TEST(PlayerPanel, TextColourTimeAndRates) {
    Bitmap32 font = Bitmap32::create(20, 6, 0xFF000000);
    // An all-black sheet gives 0; otherwise the first non-black pixel on row 3 wins with its alpha
    // dropped, so green at x 4 beats red at x 9.
    EXPECT_EQ(skinTextColor(font), 0u);
    font.setPixel(4, 3, 0xFF00FF00);
    font.setPixel(9, 3, 0xFFFF0000);
    EXPECT_EQ(skinTextColor(font), 0x00FF00u);
    // A sheet only three rows tall has no row 3, so even all white gives 0.
    EXPECT_EQ(skinTextColor(Bitmap32::create(20, 3, 0xFFFFFFFF)), 0u);

    EXPECT_EQ(timeDigits(0), (std::array<int, 4>{0, 0, 0, 0}));
    // 754 seconds is 12:34, giving minute tens and units, then second tens and units; 6000 is held
    // at 99:59, the most four digits can show.
    EXPECT_EQ(timeDigits(754), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(timeDigits(5999), (std::array<int, 4>{9, 9, 5, 9}));
    EXPECT_EQ(timeDigits(6000), (std::array<int, 4>{9, 9, 5, 9}));
    EXPECT_EQ(fixedWidthNumber(64, 3), L" 64");
    // Short numbers get leading spaces; longer ones keep only their last digits, so 1411 in three
    // places reads 411.
    EXPECT_EQ(fixedWidthNumber(1411, 3), L"411");
    EXPECT_EQ(fixedWidthNumber(44, 2), L"44");
    // Each state step moves the offset by 9: states 2, 1 and 0 give 0, 9 and 18.
    EXPECT_EQ(playStateOffset(2), 0);
    EXPECT_EQ(playStateOffset(1), 9);
    EXPECT_EQ(playStateOffset(0), 18);
}

TEST(PlayerPanel, SlidersValuesThumbsAndFrames) {
    // The balance slider: -50..50, 38 wide, a 14-pixel thumb, snapping to the centre within 10.
    SliderGeometry balance{-50, 50, 38, 0, 0, 14, 10};
    // Travel is 38 - 14 = 24 pixels; the expected values fit x minus the second argument as the
    // thumb's left edge, so 0 - 7 clamps to the left end.
    EXPECT_EQ(balance.valueAt(0, 7), -50);  // far left, clamped
    // (20 - 7) / 24 of the 100-wide range is about +4 from the centre, inside the snap distance of
    // 10, so it reads 0.
    EXPECT_EQ(balance.valueAt(20, 7), 0);   // slightly off centre snaps
    EXPECT_EQ(balance.valueAt(37, 7), 50);
    EXPECT_EQ(balance.thumbLeft(-50), 0);
    EXPECT_EQ(balance.thumbLeft(50), 24);
    // Frames follow the distance from the centre, up to 27: -50 takes the last frame, and 25 gives
    // 25 * 27 / 50 = 13.5, truncated to 13.
    EXPECT_EQ(balance.backgroundFrame(-50), 27);
    EXPECT_EQ(balance.backgroundFrame(25), 13);
    SliderGeometry volume{0, 100, 68, 0, 0, 14, 0};
    EXPECT_EQ(volume.backgroundFrame(100), 27);
    // Volume's travel is 68 - 14 = 54, so a thumb left edge of 27 is half way, 50.
    EXPECT_EQ(volume.valueAt(27 + 7, 7), 50);
    // An empty range, 5 to 5, puts both the thumb and the frame at 0.
    SliderGeometry flat{5, 5, 68, 0, 0, 14, 0};
    EXPECT_EQ(flat.thumbLeft(5), 0);
    EXPECT_EQ(flat.backgroundFrame(5), 0);
    EXPECT_EQ(positionThumbX(248, 500, 0, 1000), 109);

    EXPECT_EQ(balanceAfterMove(-30, -50), -29);
    EXPECT_EQ(balanceAfterMove(-25, -50), -25);
    EXPECT_EQ(balanceAfterMove(-50, -50), -50);
    EXPECT_EQ(balanceAfterMove(12, -50), 12);
}

TEST(PlayerPanel, OverlayTexts) {
    EXPECT_EQ(volumeOverlay(75), L"Volume: 75%");
    // Balance is shown as twice its distance from 0 in percent: -50 is 100% Left, 10 is 20% Right.
    EXPECT_EQ(balanceOverlay(-50), L"Balance: 100% Left");
    EXPECT_EQ(balanceOverlay(0), L"Balance: Center");
    EXPECT_EQ(balanceOverlay(10), L"Balance: 20% Right");
    EXPECT_EQ(clockText(65), L"01:05");
    // Hours appear only when there are any and are not padded: 3725 seconds is 1:02:05.
    EXPECT_EQ(clockText(3725), L"1:02:05");
    // Position 500 of 1000 is half of a 240-second track: 02:00 of 04:00, 50%; a range of 0 gives
    // 00:00 and 0%.
    EXPECT_EQ(seekOverlay(500, 1000, 240), L"Seek To: 02:00/04:00 (50%)");
    EXPECT_EQ(seekOverlay(0, 0, 240), L"Seek To: 00:00/04:00 (0%)");
}

TEST(PlayerControl, TrackTitlesDroppedFilesAndSkinMenuEntries) {
    // With no title, the artist and the file name without folder or extension are joined by " - ",
    // followed by the length in brackets.
    EXPECT_EQ(playerTrackTitle(L"", L"A", L"D:\\music\\song.ogg", 3725), L"A - song (1:02:05)");
    EXPECT_EQ(playerTrackTitle(L"Tune", L"", L"x.wav", 65), L"Tune (01:05)");
    // The dot in the folder a.b is not taken as an extension of the file name.
    EXPECT_EQ(playerTrackTitle(L"", L"", L"C:\\a.b\\noext", 0), L"noext (00:00)");

    // Extensions match in any case; .m3u8 is refused, and so is a name whose last part has no
    // extension even though a folder in it ends in .mp3.
    for (const wchar_t* yes : {L"C:\\a.MP3", L"b.ogg", L"c.flac", L"d.it", L"list.m3u", L"e.AIFF", L"f.pls"})
        EXPECT_TRUE(isDroppableMusicFile(yes)) << yes;
    for (const wchar_t* no : {L"a.wma", L"b.mid", L"c.rmi", L"d.midi", L"list.m3u8", L"readme", L"dir.mp3\\x"})
        EXPECT_FALSE(isDroppableMusicFile(no)) << no;

    // Captions drop the folder and .wsz, skip names that start with a dot, and sort ignoring case.
    EXPECT_EQ(skinMenuCaptions({L"C:\\skins\\zeta.wsz", L"alpha.wsz", L".hidden.wsz", L"Beta.wsz"}),
              (std::vector<std::wstring>{L"alpha", L"Beta", L"zeta"}));
}
