// The music player's panel painted from its skin: the built-in one from the
// program's resources and one from a generated skin archive, the face's time
// and title, and a transport button's pressed look.
#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "app/OrbForm.h"
#include "fixtures/ZipFiles.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/ControlPeers.h"
#include "framework/DrawnControl.h"
#include "framework/FormWindow.h"
#include "media/OrbAudierePlayer.h"
#include "media/win/PlayerPanelPaint.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

struct PanelScene {
    PanelScene() {
        SetBuiltInSkinSource(ResourceSkinSheets());
        player = std::make_unique<TOrbAudierePlayer>(nullptr);
        form.setClientWidth(300);
        form.setClientHeight(140);
        form.setPeer(std::make_unique<FormWindow>(form, L"TPlayerPanelTest"));
        player->setParent(&form);
        attachControlPeers(form, static_cast<FormWindow*>(form.peer())->hwnd(), &PlayerPeerFor);
    }
    ~PanelScene() {
        player->setParent(nullptr);
        SetBuiltInSkinSource(nullptr);
    }
    // The panel as its window composes it, 0x00RRGGBB.
    void paint() { paintDrawnChildren(*player, canvas.dc()); }
    uint32_t at(int x, int y) const { return canvas.rgbAt(x, y); }

    TOrbForm form{nullptr};
    std::unique_ptr<TOrbAudierePlayer> player;
    DibCanvas canvas{275, 116};
};

uint32_t rgb(const Bitmap32& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

}  // namespace

TEST(PlayerPanel, TheBuiltInSkinShowsItsFaceTimeTitleAndPressedButtons) {
    PanelScene s;
    const TWA2Skin& skin = s.player->skin();
    ASSERT_EQ(skin.main.width(), 275);
    ASSERT_FALSE(skin.font.empty());
    s.player->SetTime(754);
    s.player->SetTitle(L"ABC");
    s.paint();
    // The display's background, the title bar's top and the play button as the skin has them.
    EXPECT_EQ(s.at(250, 110), rgb(skin.main, 250, 110));
    EXPECT_EQ(s.at(100, 5), rgb(skin.main, 100, 5));
    EXPECT_EQ(s.at(45, 92), rgb(skin.play, 6, 4));
    // 12:34: the first digit's cell holds the digit 1 of the digit sheet.
    int same = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 9; ++x) same += s.at(48 + x, 26 + y) == rgb(skin.digits, 9 + x, y);
    EXPECT_EQ(same, 9 * 13);
    // The title's first glyph, A, in the bitmap font at (111, 28).
    int ink = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x) ink += s.at(111 + x, 28 + y) == rgb(skin.font, x, y);
    EXPECT_EQ(ink, 30);

    // Held down, the play button shows its lower half.
    s.player->play.mouseDown(MouseButton::Left, MouseState{}, 5, 5);
    s.paint();
    EXPECT_EQ(s.at(45, 92), rgb(skin.play, 6, 22));
    s.player->play.mouseUp(MouseButton::Left, MouseState{}, 5, 5);
    s.paint();
    EXPECT_EQ(s.at(45, 92), rgb(skin.play, 6, 4));
}

TEST(PlayerPanel, AGeneratedSkinArchiveReplacesTheLookAndAMissingSheetKeepsTheOld) {
    PanelScene s;
    const uint32_t oldPlay = rgb(s.player->skin().play, 6, 4);
    const test::Bytes main = test::bmpFile(275, 116, [](int x, int) { return x < 100 ? 0xC08040u : 0x2060A0u; });
    s.player->loadSkin(*archiveSheets(test::zipFile({{"Skins/MAIN.bmp", main, true}})));
    s.paint();
    EXPECT_EQ(s.at(250, 110), 0x2060A0u);
    EXPECT_EQ(s.at(50, 70), 0xC08040u);
    EXPECT_EQ(s.at(45, 92), oldPlay);
}
