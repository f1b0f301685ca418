// The music player's panel painted from its skin: the built-in one from the
// program's resources and one from a generated skin archive, the face's time
// and title, and a transport button's pressed look.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "DibCanvas.h"
#include "FakeActionSystem.h"
#include "FakeMusicEngine.h"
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

orbtest::RecordingEngine* g_engine = nullptr;
std::unique_ptr<MusicEngine> makeRecordingEngine() {
    auto engine = std::make_unique<orbtest::RecordingEngine>();
    g_engine = engine.get();
    return engine;
}

// A player in its own window, as the program makes it, with an engine that
// writes down what it is asked.
struct PlayerWindowScene {
    PlayerWindowScene() {
        SetBuiltInSkinSource(ResourceSkinSheets());
        SetMusicEngineMaker(&makeRecordingEngine);
        orbtest::RecordingEngine::log = &calls;
        form.setClientWidth(300);
        form.setClientHeight(140);
        form.setPeer(std::make_unique<FormWindow>(form, L"TPlayerWindowTest"));
        player = new TOrbAudierePlayer(&form);
        player->setParent(&form);
        attachControlPeers(form, static_cast<FormWindow*>(form.peer())->hwnd(), &PlayerPeerFor, &PlayerWindowFor);
        window = windowOf(*player);
        player->engine();
        calls.clear();  // the engine's start
    }
    ~PlayerWindowScene() {
        orbtest::RecordingEngine::log = nullptr;
        SetMusicEngineMaker(nullptr);
        SetBuiltInSkinSource(nullptr);
    }
    void send(UINT msg, int x, int y, WPARAM keys = 0) { SendMessageW(window, msg, keys, MAKELPARAM(x, y)); }

    TOrbForm form{nullptr};
    orbtest::FakeActionSystem system{form};
    TOrbAudierePlayer* player = nullptr;  // the form's
    HWND window = nullptr;
    std::vector<std::wstring> calls;
};

// What the shell hands a window when files are dropped on it.
HGLOBAL dropOf(const std::vector<std::wstring>& paths) {
    std::wstring names;
    for (const std::wstring& p : paths) names += p + L'\0';
    names += L'\0';
    const size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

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

TEST(PlayerPanel, SlidersShowTheirFrameAndThumbFromTheSkin) {
    PanelScene s;
    const TWA2Skin& skin = s.player->skin();
    s.player->setVolume(50);
    s.paint();
    // Volume 50: frame 13 of 28 (15 rows apart), the resting thumb (the right one) at 25, one row down.
    EXPECT_EQ(s.at(107 + 2, 57 + 6), rgb(skin.volume, 2, 13 * 15 + 6));
    EXPECT_EQ(s.at(107 + 25 + 7, 57 + 1 + 5), rgb(skin.volume, 15 + 7, 422 + 5));
    // Balance in the middle: frame 0 from nine columns in, the thumb centred at 12.
    EXPECT_EQ(s.at(177 + 2, 57 + 6), rgb(skin.balance, 9 + 2, 6));
    EXPECT_EQ(s.at(177 + 12 + 7, 57 + 1 + 5), rgb(skin.balance, 15 + 7, 422 + 5));
    // The position bar at its start: its thumb over the bar's left end.
    EXPECT_EQ(s.at(16 + 100, 72 + 5), rgb(skin.posbar, 100, 5));
    EXPECT_EQ(s.at(16 + 5, 72 + 5), rgb(skin.posbar, 248 + 5, 5));
}

TEST(PlayerPanel, ASliderDraggedThroughTheWindowFollowsThePointerBeyondItself) {
    PlayerWindowScene s;
    ASSERT_TRUE(s.window);
    s.send(WM_LBUTTONDOWN, 107 + 7, 60, MK_LBUTTON);
    EXPECT_EQ(s.player->volumeSlider.value(), 0);
    EXPECT_TRUE(s.player->overlay.visible());
    // Far to the right of the slider, over the balance: still the volume's.
    s.send(WM_MOUSEMOVE, 200, 60, MK_LBUTTON);
    EXPECT_EQ(s.player->volumeSlider.value(), 100);
    EXPECT_EQ(s.player->balanceSlider.value(), 0);
    s.send(WM_LBUTTONUP, 200, 60);
    EXPECT_FALSE(s.player->overlay.visible());
    EXPECT_EQ(s.calls, (std::vector<std::wstring>{L"volume 0", L"volume 100"}));
}

TEST(PlayerPanel, FilesDroppedOnThePlayerWindowArePlayedAndOthersIgnored) {
    PlayerWindowScene s;
    ASSERT_TRUE(s.window);
    SendMessageW(s.window, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf({L"C:\\nothing.wma"})), 0);
    EXPECT_TRUE(s.calls.empty());
    SendMessageW(s.window, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(dropOf({L"C:\\m\\one.mp3", L"C:\\m\\x.txt", L"C:\\m\\two.ogg"})), 0);
    EXPECT_EQ(s.calls, (std::vector<std::wstring>{L"play restart"}));
    ASSERT_EQ(s.player->engine()->playList().count(), 2);
}
