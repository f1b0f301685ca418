/*
 * Tests the audio player component placed on a form, driving its sliders, buttons, drops and skin
 * menu through fakes. The fixture installs a maker that builds a RecordingEngine, keeps a pointer
 * to it in g_engine and points RecordingEngine::log at calls, so every engine command shows up as
 * a string. FakeActionSystem answers the dialogs, menus and folder listings, and records those and
 * the window actions in system.log. The constructor makes the engine up front and then clears
 * calls, so each test sees only its own commands; the destructor resets every global hook.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeActionSystem.h"
#include "FakeMusicEngine.h"
#include "app/OrbForm.h"
#include "core/FileBytes.h"
#include "fixtures/ZipFiles.h"
#include "fixtures/pictures/PictureFiles.h"
#include "media/MusicEngine.h"
#include "media/OrbAudierePlayer.h"

using namespace orb;

namespace {

using orbtest::RecordingEngine;

// Non-owning pointer to the engine, set each time the maker runs, so tests can script its track
// info and state.
RecordingEngine* g_engine = nullptr;

std::unique_ptr<MusicEngine> makeRecordingEngine() {
    auto engine = std::make_unique<RecordingEngine>();
    g_engine = engine.get();
    return engine;
}

struct PlayerOnAForm : ::testing::Test {
    PlayerOnAForm() {
        // Installed before the player asks for its engine below, so the player gets the recording
        // engine.
        SetMusicEngineMaker(&makeRecordingEngine);
        RecordingEngine::log = &calls;
        form.setEffects(&system);
        // insertComponent takes ownership; the returned reference is cast back so the fixture can
        // keep a raw pointer to the player.
        player = &static_cast<TOrbAudierePlayer&>(form.insertComponent(std::make_unique<TOrbAudierePlayer>(&form)));
        player->setParent(&form);
        // Makes the engine now, so g_engine is set before any test body uses it; the clear below
        // drops whatever the set-up logged.
        player->engine();
        calls.clear();
    }
    ~PlayerOnAForm() override {
        RecordingEngine::log = nullptr;
        form.setEffects(nullptr);
        SetMusicEngineMaker(nullptr);
        g_engine = nullptr;
    }
    // A press, moves and a release on a slider, in its own coordinates.
    static void drag(TWA2Slider& s, std::initializer_list<int> xs) {
        // xs must not be empty: the first value is the press, the middle ones are moves and the
        // last is the release, all at y=3. {0, -40} presses at 0 and releases at -40.
        auto x = xs.begin();
        s.mouseDown(MouseButton::Left, {}, *x, 3);
        for (++x; x != xs.end(); ++x) s.mouseMove({}, *x, 3);
        s.mouseUp(MouseButton::Left, {}, xs.end()[-1], 3);
    }

    // Declared before system and player: system holds form by reference and player lives in form,
    // and members are built in declaration order.
    TOrbForm form{nullptr};
    orbtest::FakeActionSystem system{form};
    TOrbAudierePlayer* player = nullptr;  // owned by the form
    std::vector<std::wstring> calls;
};

}  // namespace

TEST_F(PlayerOnAForm, SlidersDriveTheEngineAndShowTheOverlayWhileHeld) {
    // Volume: pressed beside the thumb it jumps there and tells at once; the overlay stands in for the title.
    player->volumeSlider.mouseDown(MouseButton::Left, {}, 7, 3);
    // Pressing at x=7, beside the thumb, already sets 0 and sends "volume 0" before any move.
    EXPECT_EQ(player->volumeSlider.value(), 0);
    EXPECT_TRUE(player->overlay.visible());
    EXPECT_FALSE(player->title.visible());
    EXPECT_EQ(player->overlay.text(), L"Volume: 0%");
    // Outside the slider the pointer still moves it, to its end.
    player->volumeSlider.mouseMove({}, 500, 3);
    EXPECT_EQ(player->volumeSlider.value(), 100);
    // A programmatic setValue during a drag has no effect, so only the pointer moves the slider.
    player->volumeSlider.setValue(30);  // ignored while held
    EXPECT_EQ(player->volumeSlider.value(), 100);
    player->volumeSlider.mouseUp(MouseButton::Left, {}, 500, 3);
    EXPECT_TRUE(player->title.visible());
    EXPECT_FALSE(player->overlay.visible());
    EXPECT_EQ(player->volume(), 100);
    // Exactly two commands: one at the press and one at the move to 500; the release sends none.
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"volume 0", L"volume 100"}));

    // Balance: far left is -50, shown as 100% left; a little off the middle snaps to it.
    calls.clear();
    drag(player->balanceSlider, {0, -40});
    // Far left is slider value -50, sent as pan -100, once on the press and again on the move to
    // -40, which stays at the same end.
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"pan -100", L"pan -100"}));
    calls.clear();
    player->balanceSlider.setValue(0);
    player->balanceSlider.mouseDown(MouseButton::Left, {}, 0, 3);
    EXPECT_EQ(player->overlay.text(), L"Balance: 100% Left");
    player->balanceSlider.mouseMove({}, 21, 3);  // 8 right of the middle: within the dead zone
    EXPECT_EQ(player->balanceSlider.value(), 0);
    EXPECT_EQ(player->overlay.text(), L"Balance: Center");
    player->balanceSlider.mouseUp(MouseButton::Left, {}, 21, 3);

    // The position bar seeks once, on release, where it was let go: held
    // 10 pixels into its thumb, let go at 124 on a track of 248 - 29.
    calls.clear();
    g_engine->info.Duration = 240;
    g_engine->startTrack(PlayerState::Playing);
    // The bar is enabled only once a track has started.
    ASSERT_TRUE(player->positionBar.enabled());
    drag(player->positionBar, {10, 60, 124});
    // A single seek despite the moves: none while dragging, one at release.
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"seek 520"}));
}

TEST_F(PlayerOnAForm, PressedOnItsThumbASliderKeepsItsValueUntilMoved) {
    player->setVolume(50);
    calls.clear();
    const int thumb = player->volumeSlider.thumbLeft();
    player->volumeSlider.mouseDown(MouseButton::Left, {}, thumb + 3, 3);
    EXPECT_EQ(player->volumeSlider.value(), 50);
    EXPECT_TRUE(calls.empty());
    player->volumeSlider.mouseMove({}, thumb + 3 + 10, 3);
    EXPECT_GT(player->volumeSlider.value(), 50);
    player->volumeSlider.mouseUp(MouseButton::Left, {}, thumb + 13, 3);
}

TEST_F(PlayerOnAForm, ATrackEnablesThePositionBarAndTheTicksFollowIt) {
    EXPECT_FALSE(player->positionBar.enabled());
    // A duration of 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as 1:02:05 after the
    // artist and the file's stem.
    g_engine->info = {L"C:\\m\\song.ogg", true, 2, 128, 44100, 3725, L"", L"A"};
    g_engine->startTrack(PlayerState::Playing);
    EXPECT_TRUE(player->positionBar.enabled());
    EXPECT_EQ(player->positionBar.duration, 3725);
    EXPECT_EQ(player->title.text().substr(0, 18), L"A - song (1:02:05)");
    // A display tick takes the time from the engine and moves the position bar to match.
    player->displayTick();
    EXPECT_EQ(player->time(), 42);
    EXPECT_EQ(player->positionBar.value(), 250);
    // Stopping disables the bar, sets it to 0 and puts back the default title.
    g_engine->startTrack(PlayerState::Stopped);
    EXPECT_FALSE(player->positionBar.enabled());
    EXPECT_EQ(player->positionBar.value(), 0);
    EXPECT_EQ(player->title.text(), L"LUMORACRAFT");
}

TEST_F(PlayerOnAForm, TheOpenDialogPlaysOneFileOrReplacesThePlaylistWithSeveral) {
    system.chosenFiles = {L"C:\\m\\one.mp3"};
    // One chosen file is opened directly; the logged dialog line starts with the filter list and
    // includes "several" after the playlist filters.
    player->eject.click();
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"open C:\\m\\one.mp3"}));
    ASSERT_EQ(system.log.size(), 1u);
    EXPECT_EQ(system.log[0].substr(0, 30), L"open All Supported Files|*.wav");
    EXPECT_NE(system.log[0].find(L"|Play List Files|*.m3u;*.pls several"), std::wstring::npos);

    calls.clear();
    system.chosenFiles = {L"C:\\m\\a.mp3", L"C:\\m\\b.ogg"};
    player->play.click();  // an empty playlist: the dialog instead
    // Two chosen files replace the playlist and restart play, which leaves two entries.
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"play restart"}));
    EXPECT_EQ(g_engine->playList().count(), 2);

    // Cancelled: nothing.
    calls.clear();
    // An empty choice stands for a cancelled dialog.
    system.chosenFiles.clear();
    player->eject.click();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerOnAForm, DroppedFoldersPlayTheirMusicInListedOrderAndADriveOnlyItsTopLevel) {
    system.folders[L"D:\\music\\"] = {{L"b.mp3"}, {L"sub", true}, {L"a.mp3"}, {L"notes.txt"}, {L"old.wma"}};
    system.folders[L"D:\\music\\sub\\"] = {{L"."}, {L"..", true}, {L"x.ogg"}};
    system.folders[L"E:\\"] = {{L"top.wav"}, {L"deep", true}};
    system.folders[L"E:\\deep\\"] = {{L"never.mp3"}};
    EXPECT_EQ(collectDroppedMusic({{L"D:\\music", true}, {L"C:\\one.flac"}, {L"C:\\x.wma"}, {L"E:\\", true}}, system),
              (std::vector<std::wstring>{L"D:\\music\\b.mp3", L"D:\\music\\sub\\x.ogg", L"D:\\music\\a.mp3",
                                         L"C:\\one.flac", L"E:\\top.wav"}));

    player->filesDropped({{L"C:\\x.wma"}});  // nothing the player takes: nothing happens
    EXPECT_TRUE(calls.empty());
    player->filesDropped({{L"D:\\music\\", true}});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"play restart"}));
    // The folder yields three tracks: b.mp3, x.ogg and a.mp3.
    EXPECT_EQ(g_engine->playList().count(), 3);
    // While the window is being designed, drops are refused.
    calls.clear();
    player->setDesignMode(true);
    player->filesDropped({{L"D:\\music\\", true}});
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerOnAForm, TheSkinMenuOffersTheFolderSkinsAndLoadsTheChosenArchive) {
    // A real folder holds the archive because choosing a skin reads it from disk, while the
    // listings come from system.folders.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orb-skin-menu-test";
    std::filesystem::create_directories(folder);
    const auto main = test::bmpFile(275, 116, [](int, int) { return 0x123456u; });
    writeWholeFile(folder / "Blue.wsz", test::zipFile({{"main.bmp", main, true}}));
    // A folder named with its separator, as the native build's file names have it.
    const std::wstring dir = folder.wstring() + L"/";
    // The menu lists only names ending in .wsz in any case and not starting with a dot, shown
    // without the extension, as the menu log below shows.
    system.folders[dir] = {{L"Blue.wsz"}, {L"zeta.WSZ"}, {L".hidden.wsz"}, {L"skins", true}, {L"readme.txt"}};

    // Before setSkinPath there is no skin folder, so a right press shows nothing.
    player->panelPressed(MouseButton::Right);  // no skin folder: no options, no menu
    EXPECT_TRUE(system.log.empty());

    player->setSkinPath(dir);
    EXPECT_TRUE(player->options.enabled());
    // menuChoice indexes the logged items: 0 Default Skin, 1 the empty entry, 2 Blue, 3 zeta. "x"
    // marks the current one.
    system.menuChoice = 2;
    player->options.click();
    EXPECT_EQ(player->currentSkinName(), L"Blue");
    // Masking off the top byte compares only the colour taken from the archive's main.bmp.
    EXPECT_EQ(player->skin().main.pixel(100, 60) & 0xFFFFFF, 0x123456u);
    // An archive that cannot be read leaves the skin and its name.
    system.menuChoice = 3;
    player->panelPressed(MouseButton::Right);
    EXPECT_EQ(player->currentSkinName(), L"Blue");
    // The project's own skin again.
    system.menuChoice = 0;
    player->options.click();
    EXPECT_TRUE(player->currentSkinName().empty());
    EXPECT_EQ(system.log, (std::vector<std::wstring>{L"choose [x Default Skin] [] [Blue] [zeta]",
                                                     L"choose [Default Skin] [] [x Blue] [zeta]",
                                                     L"choose [Default Skin] [] [x Blue] [zeta]"}));
    // A folder without skins: no menu.
    system.log.clear();
    // Changing the listing after setSkinPath changes the next click, so the menu is rebuilt from
    // the listing on each click.
    system.folders[dir] = {{L"readme.txt"}};
    player->options.click();
    EXPECT_TRUE(system.log.empty());
    std::filesystem::remove_all(folder);
}

TEST_F(PlayerOnAForm, ASkinInTheProjectIsAppliedFromMemoryAndBytesThatAreNoArchiveLeaveIt) {
    const auto main = test::bmpFile(275, 116, [](int, int) { return 0x00FF00u; });
    const auto archive = test::zipFile({{"main.bmp", main, true}});
    // Setting skinData applies the archive from memory at once, and the skin name stays empty.
    player->skinData.setData(archive.data(), archive.size());
    EXPECT_EQ(player->skin().main.pixel(100, 60) & 0xFFFFFF, 0x00FF00u);
    EXPECT_TRUE(player->currentSkinName().empty());
    // Bytes that are no archive leave the skin shown.
    const uint8_t junk[] = {1, 2, 3};
    player->skinData.setData(junk, sizeof junk);
    EXPECT_EQ(player->skin().main.pixel(100, 60) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(PlayerOnAForm, TheTitleButtonsAndABarePanelPress) {
    player->setEnableBtnMin(true);
    player->setEnableBtnClose(true);
    player->minimize.click();
    player->close.click();
    // With wmHandle set, a bare left press on the panel asks the system to drag the window, logged
    // as "drag".
    player->wmHandle = true;
    player->panelPressed(MouseButton::Left);
    EXPECT_EQ(system.log, (std::vector<std::wstring>{L"minimize", L"close", L"drag"}));
}
