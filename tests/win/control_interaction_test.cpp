// Buttons of a real window that drive other controls of it: a picture into an
// image, a text and a rich-text file into their boxes, the music player's
// transport; a button naming no control, or a verb its target lacks, does nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeActionSystem.h"
#include "FakeMusicEngine.h"
#include "WindowFromText.h"
#include "app/OrbForm.h"
#include "controls/OrbImage.h"
#include "core/FileBytes.h"
#include "core/Text.h"
#include "fixtures/pictures/PictureFiles.h"
#include "hosts/OrbFlash.h"
#include "hosts/OrbRichEdit.h"
#include "hosts/OrbWebBrowser.h"
#include "hosts/win/SystemComponents.h"
#include "hosts/OrbTextBox.h"
#include "hosts/win/TextBoxWindow.h"
#include "media/OrbAudierePlayer.h"

using namespace orb;
namespace fs = std::filesystem;

namespace {

// Installed as the music engine maker so that the player's engine is a RecordingEngine, whose
// calls the test reads back through RecordingEngine::log.
std::unique_ptr<MusicEngine> makeEngine() { return std::make_unique<orbtest::RecordingEngine>(); }

// Builds the form-text block of one TOrbButton with the aatControlIA action: kind becomes
// CtrlIA.ControlType, target the ControlName to look up, verb the Action and p the Parameter; for
// example button("Play", "iatMusicPlayer", "Music", "play", "") gives a block with an empty
// Parameter.
std::string button(const char* name, const char* kind, const char* target, const char* verb, const std::string& p) {
    return std::string("  object ") + name +
           ": TOrbButton\n    ActionType = aatControlIA\n    CtrlIA.ControlType = " + kind +
           "\n    CtrlIA.ControlName = '" + target + "'\n    CtrlIA.Action = '" + verb + "'\n    CtrlIA.Parameter = '" +
           p + "'\n  end\n";
}

// Reads what the native window itself shows, at most 255 characters plus the terminator, so the
// checks see the Win32 control's text and not only the object's.
std::wstring windowText(HWND h) {
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    return text;
}

}  // namespace

TEST(ControlInteraction, ButtonsDriveTheControlsOfTheirWindow) {
    // red.bmp is an 8 x 6 all-red bitmap, notes.txt keeps its CRLF, and doc.rtf puts "text" in
    // italics so that its plain text reads "Rich text".
    const fs::path folder = fs::temp_directory_path() / "orb_interaction_win";
    fs::create_directories(folder);
    writeWholeFile(folder / "red.bmp", orb::test::bmpFile(8, 6, [](int, int) { return 0xFF0000u; }));
    const std::string notes = "Line one\r\nLine two";
    writeWholeFile(folder / "notes.txt", std::vector<uint8_t>(notes.begin(), notes.end()));
    const std::string rtf = "{\\rtf1\\ansi Rich {\\i text}}";
    writeWholeFile(folder / "doc.rtf", std::vector<uint8_t>(rtf.begin(), rtf.end()));
    // Each button's Parameter is this UTF-8 folder path, with a trailing backslash, followed by a
    // file name.
    const std::string dir = utf16ToUtf8(folder.wstring()) + "\\";

    std::vector<std::wstring> engineCalls;
    // The makers and the engine log are process-wide, so they are set before the window is built
    // from text and reset after the inner scope.
    SetMusicEngineMaker(&makeEngine);
    SetHostedControlMaker(&MakeSystemComponent);
    orbtest::RecordingEngine::log = &engineCalls;
    {
        // Nobody names 'pic' while the image's IAName is 'Pic', and its verb "open" works for
        // LoadNotes, so a name differing only in case finds no control; NoSuchVerb asks the text
        // box for "print"; Film sends the Flash view "oplay" with a file that is never written.
        const std::string text =
            "object F: TfrmMain\n  ClientWidth = 400\n  ClientHeight = 300\n"
            "  object Pic: TOrbImage\n    IAName = 'Pic'\n    Width = 50\n    Height = 50\n  end\n"
            "  object Notes: TOrbTextBox\n    IAName = 'Notes'\n    Top = 60\n  end\n"
            "  object Doc: TOrbRichEdit\n    IAName = 'Doc'\n    Top = 200\n  end\n"
            "  object Music: TOrbAudierePlayer\n    IAName = 'Music'\n    Left = 250\n  end\n"
            "  object Web: TOrbWebBrowser\n    IAName = 'Web'\n    Left = 250\n    Top = 150\n  end\n"
            "  object Movie: TOrbFlash\n    IAName = 'Movie'\n    Left = 250\n    Top = 250\n  end\n" +
            button("LoadPic", "iatImage", "Pic", "Open", dir + "red.bmp") +
            button("LoadNotes", "iatTextBox", "Notes", "open", dir + "notes.txt") +
            button("LoadDoc", "iatRichText", "Doc", "open", dir + "doc.rtf") +
            button("Play", "iatMusicPlayer", "Music", "play", "") +
            button("Pause", "iatMusicPlayer", "Music", "PAUSE", "") +
            button("Next", "iatMusicPlayer", "Music", "next", "") +
            button("Nobody", "iatImage", "pic", "open", dir + "red.bmp") +
            button("NoSuchVerb", "iatTextBox", "Notes", "print", "") +
            button("Browse", "iatWebBrowser", "Web", "open", dir + "notes.txt") +
            button("Film", "iatFlash", "Movie", "oplay", dir + "intro.swf") + "end\n";
        orbtest::WindowFromText made(text);
        TfrmMain& form = made.form;
        // The test expects this fake's log to stay empty after all the clicks.
        orbtest::FakeActionSystem system(form);
        form.setDesignMode(false);
        // Click() runs the button's action directly, with no mouse message.
        auto click = [&](const char* name) { dynamic_cast<TOrbActionControl*>(form.findComponent(name))->Click(); };
        auto& pic = *dynamic_cast<TOrbImage*>(form.findComponent("Pic"));
        auto& notes = *dynamic_cast<TOrbTextBox*>(form.findComponent("Notes"));
        auto& doc = *dynamic_cast<TOrbRichEdit*>(form.findComponent("Doc"));

        // Clicked before LoadPic, so the picture being still empty shows that this click did
        // nothing.
        click("Nobody");
        EXPECT_TRUE(pic.pic.empty());
        click("LoadPic");
        EXPECT_FALSE(pic.pic.empty());
        click("LoadNotes");
        // Checked through the native edit window, so the file's text reached the Win32 control
        // with its CRLF kept.
        EXPECT_EQ(windowText(dynamic_cast<TextBoxWindow*>(notes.peer())->edit()), L"Line one\r\nLine two");
        click("NoSuchVerb");
        EXPECT_EQ(notes.text(), L"Line one\r\nLine two");
        click("LoadDoc");
        // The RTF markup is read, not shown: only its plain text reaches the edit.
        EXPECT_EQ(windowText(dynamic_cast<RichEditWindow*>(doc.peer())->edit()), L"Rich text");
        // Getting the engine here makes the player create it now, so anything logged while it is
        // made is cleared on the next line and only the three transport calls remain.
        dynamic_cast<TOrbAudierePlayer*>(form.findComponent("Music"))->engine();
        engineCalls.clear();
        click("Play");
        click("Pause");
        click("Next");
        // "play", "PAUSE" and "next" arrive as lowercase verbs, in click order.
        EXPECT_EQ(engineCalls, (std::vector<std::wstring>{L"play", L"pause", L"next"}));
        // The system's browser goes to the file; the Flash view, whose player this system lacks, does nothing.
        auto& web = *dynamic_cast<TOrbWebBrowser*>(form.findComponent("Web"));
        click("Browse");
        click("Film");
        // The browser navigates asynchronously: messages are pumped for up to 100 rounds of 10 ms
        // until LocationURL starts with "file:"; if that never happens the loop ends and the check
        // below fails.
        for (int i = 0; i < 100 && !HostedSteps(web.hosted()).text("LocationURL").value_or(L"").starts_with(L"file:");
             ++i) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            Sleep(10);
        }
        EXPECT_TRUE(HostedSteps(web.hosted()).text("LocationURL").value_or(L"").ends_with(L"notes.txt"));
        EXPECT_EQ(system.log, std::vector<std::wstring>{});
    }
    // Cleared before the recording engines of this test are gone from use and before the makers
    // are reset.
    orbtest::RecordingEngine::log = nullptr;
    SetHostedControlMaker(nullptr);
    SetMusicEngineMaker(nullptr);
    fs::remove_all(folder);
}
