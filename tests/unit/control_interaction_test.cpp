// A click that drives another control of its window: which control it finds,
// and what each kind does with each verb.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeActionSystem.h"
#include "FakeHostedControl.h"
#include "FakeMusicEngine.h"
#include "actions/OrbActionControl.h"
#include "actions/OrbControlIA.h"
#include "actions/OrbMacros.h"
#include "app/OrbForm.h"
#include "controls/OrbCommentShower.h"
#include "controls/OrbImage.h"
#include "core/FileBytes.h"
#include "core/Text.h"
#include "fixtures/pictures/PictureFiles.h"
#include "hosts/OrbFlash.h"
#include "hosts/OrbMediaPlayer.h"
#include "hosts/OrbRichEdit.h"
#include "hosts/OrbTextBox.h"
#include "hosts/OrbWebBrowser.h"
#include "media/OrbAudierePlayer.h"

using namespace orb;
using Calls = std::vector<std::wstring>;
namespace fs = std::filesystem;

namespace {

// makeRecording writes here. The maker is a plain function pointer, so it reaches the log through
// this global, which SetUp sets and TearDown clears.
std::vector<std::wstring>* g_hostedLog = nullptr;

std::unique_ptr<HostedControl> makeRecording(HostedKind kind) {
    // These two kinds get no hosted object, so no calls are logged for them.
    if (kind == HostedKind::MediaPlayer6 || kind == HostedKind::PdfViewer4) return nullptr;
    // Every other kind gets a fake that writes its calls into the fixture's log. The "controls"
    // child and the Movie and Playing values are what the expected calls "get controls", "get
    // Movie" and "get Playing" read.
    auto control = std::make_unique<orbtest::FakeHostedControl>(*g_hostedLog);
    control->object->addChild("controls");
    control->object->values["Movie"] = std::wstring();
    control->object->values["Playing"] = false;
    return control;
}

std::unique_ptr<MusicEngine> makeEngine() { return std::make_unique<orbtest::RecordingEngine>(); }

class Interaction : public ::testing::Test {
protected:
    // Saves the process macro values for TearDown and points cdrom at a fresh temp folder, so
    // "%CDROM%/name" parameters reach the files that file() writes. The makers are installed
    // before any control is added, and the clicked control is added first, with an empty IA name.
    void SetUp() override {
        saved_ = processMacroValues();
        folder_ = fs::temp_directory_path() / "orb_interaction_test";
        fs::create_directories(folder_);
        processMacroValues().cdrom = folder_.wstring();
        g_hostedLog = &hosted_;
        SetHostedControlMaker(&makeRecording);
        SetMusicEngineMaker(&makeEngine);
        orbtest::RecordingEngine::log = &engine_;
        clicked_ = &add<TOrbActionControl>(L"");
    }
    // Undoes SetUp in reverse order, so no fake or global outlives the fixture and the next test
    // starts from the saved macro values.
    void TearDown() override {
        orbtest::RecordingEngine::log = nullptr;
        SetMusicEngineMaker(nullptr);
        SetHostedControlMaker(nullptr);
        g_hostedLog = nullptr;
        processMacroValues() = saved_;
        fs::remove_all(folder_);
    }
    // The form takes ownership of the control. IAName is set through the class's property table,
    // and the step is skipped for a class without that property.
    template <class C>
    C& add(const std::wstring& iaName) {
        auto& c = static_cast<C&>(form_.insertComponent(std::make_unique<C>(&form_)));
        c.setParent(&form_);
        if (const PropInfo* p = c.classInfo().findProperty("IAName")) p->set(c, Scalar(iaName));
        return c;
    }
    // The clicked control's record set as a project would set it, and clicked.
    void click(TOrbControlIAType kind, const std::wstring& name, const std::wstring& verb,
               const std::wstring& parameter = {}) {
        // The record belongs to the clicked control, and that control is passed to
        // ExecuteControlIA as the one whose window holds the target.
        TOrbControlIA& r = clicked_->ctrlIA;
        r.controlType = kind;
        r.controlName = name;
        r.action = verb;
        r.parameter = parameter;
        ExecuteControlIA(r, *clicked_);
    }
    std::wstring file(const char* name, const std::vector<uint8_t>& bytes) {
        // Returns the full path, for tests that call loadFile directly.
        writeWholeFile(folder_ / name, bytes);
        return (folder_ / name).wstring();
    }

    // The logs outlive the form, whose controls still call their components as they go.
    Calls hosted_, engine_;
    fs::path folder_;
    // Declared after the logs, so it is destroyed before them.
    TOrbForm form_{nullptr};
    TOrbActionControl* clicked_ = nullptr;

private:
    MacroValues saved_;
};

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST_F(Interaction, FindsTheFirstOfItsKindByItsExactName) {
    // Two images share the name, and only the one added first may be found.
    auto& first = add<TOrbImage>(L"Pic");
    auto& second = add<TOrbImage>(L"Pic");
    auto& shower = add<TOrbGraphicCommentShower>(L"Shower");
    auto& box = add<TOrbTextBox>(L"Pic");
    first.setTag(3);  // on another page: it counts all the same
    (void)second;
    TOrbControlIA r;
    r.controlType = TOrbControlIAType::iatImage;
    r.controlName = L"Pic";
    EXPECT_EQ(FindInteractionTarget(r, *clicked_), &first);
    r.controlName = L"Shower";  // a graphic comment shower is an image too
    EXPECT_EQ(FindInteractionTarget(r, *clicked_), &shower);
    r.controlType = TOrbControlIAType::iatTextBox;
    r.controlName = L"Pic";
    EXPECT_EQ(FindInteractionTarget(r, *clicked_), &box);
    // Matching is case-sensitive and needs a name: "pic", an empty name and an unknown name all
    // find nothing.
    for (const wchar_t* name : {L"pic", L"", L"Missing"}) {
        r.controlName = name;
        EXPECT_EQ(FindInteractionTarget(r, *clicked_), nullptr);
    }
    // iatNone finds nothing even though an image of that name exists, and iatRichText finds
    // nothing because no rich edit was added.
    r.controlType = TOrbControlIAType::iatNone;
    r.controlName = L"Pic";
    EXPECT_EQ(FindInteractionTarget(r, *clicked_), nullptr);
    r.controlType = TOrbControlIAType::iatRichText;
    EXPECT_EQ(FindInteractionTarget(r, *clicked_), nullptr);
}

TEST_F(Interaction, AnImageOpensPicturesAndKeepsItsOwnOverABrokenOne) {
    auto& image = add<TOrbImage>(L"Pic");
    const auto red = orb::test::bmpFile(4, 3, [](int, int) { return 0xFF0000u; });
    file("red.bmp", red);
    // The verb is matched whatever its case.
    click(TOrbControlIAType::iatImage, L"Pic", L"OPEN", L"%CDROM%/red.bmp");
    ASSERT_FALSE(image.pic.empty());
    EXPECT_EQ(clicked_->ctrlIA.action, L"open");  // the record keeps the lower-cased verb
    const Graphic* shown = image.pic.graphic();
    file("broken.bmp", bytes("BM not a picture"));
    click(TOrbControlIAType::iatImage, L"Pic", L"open", L"%CDROM%/broken.bmp");
    // A picture that fails to decode leaves the same graphic object in place.
    EXPECT_EQ(image.pic.graphic(), shown);
    // A verb other than open leaves the picture alone, even with a missing file.
    click(TOrbControlIAType::iatImage, L"Pic", L"close", L"%CDROM%/missing.bmp");
    EXPECT_EQ(image.pic.graphic(), shown);
    click(TOrbControlIAType::iatImage, L"Pic", L"open", L"%CDROM%/missing.bmp");
    // Opening a missing file, by contrast, empties the picture.
    EXPECT_TRUE(image.pic.empty());
}

TEST_F(Interaction, ATextBoxReadsTextFilesByTheirMarks) {
    auto& box = add<TOrbTextBox>(L"Notes");
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
        std::wstring text;
    };
    // The marks FF FE and FE FF select little- and big-endian UTF-16, and EF BB BF selects UTF-8;
    // a CR LF pair is kept as it is.
    const Case cases[] = {
        {"le.txt", {0xFF, 0xFE, 'h', 0, 0xE9, 0, '\r', 0, '\n', 0, 'x', 0}, L"h\u00E9\r\nx"},
        {"be.txt", {0xFE, 0xFF, 0, 'h', 0x20, 0xAC}, L"h\u20AC"},
        {"utf8.txt", {0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9}, L"a\u00E9"},
        // Without a mark the bytes are the ANSI code page's, UTF-8 or not.
        {"plain.txt", {'a', 0xC3, 0xA9}, L"a\u00C3\u00A9"},
        // A binary file shows what comes before its first NUL.
        {"data.bin", {'M', 'Z', 0, 1, 2}, L"MZ"},
    };
    // Each case overwrites the box, so the last one leaves "MZ" in it.
    for (const Case& c : cases) {
        file(c.name, c.content);
        click(TOrbControlIAType::iatTextBox, L"Notes", L"open", L"%CDROM%/" + utf8ToUtf16(c.name));
        EXPECT_EQ(box.text(), c.text) << c.name;
    }
    // What cannot be read leaves the text; a missing file, or a folder, empties the box.
    fs::create_directories(folder_ / "folder.txt");
    // loadFile on a folder keeps the previous "MZ", whereas the click on the same folder just
    // below empties the box.
    box.loadFile((folder_ / "folder.txt").wstring());
    EXPECT_EQ(box.text(), L"MZ");
    click(TOrbControlIAType::iatTextBox, L"Notes", L"open", L"%CDROM%/folder.txt");
    EXPECT_EQ(box.text(), L"");
    // The box is made non-empty first, so that emptying it through a missing file can be seen.
    box.setText(L"x");
    click(TOrbControlIAType::iatTextBox, L"Notes", L"open", L"%CDROM%/missing.txt");
    EXPECT_EQ(box.text(), L"");
}

TEST_F(Interaction, AHugeTextFileIsCutAtTheLimit) {
    auto& box = add<TOrbTextBox>(L"Notes");
    // The file runs 4096 bytes past the limit, one byte per character, so the text must hold
    // exactly kFileLimit characters.
    std::vector<uint8_t> big(TOrbTextBox::kFileLimit + 4096, 'x');
    file("big.txt", big);
    box.loadFile((folder_ / "big.txt").wstring());
    EXPECT_EQ(box.text().size(), TOrbTextBox::kFileLimit);
}

TEST_F(Interaction, ARichTextBoxShowsAFileWithoutTakingItsName) {
    auto& rich = add<TOrbRichEdit>(L"Doc");
    // The stored lines are shown joined, with a CR LF after each.
    rich.richLines.lines = {"{\\rtf1 stored}"};
    rich.loaded();
    EXPECT_EQ(rich.shownSource(), "{\\rtf1 stored}\r\n");
    file("doc.rtf", bytes("{\\rtf1 from the file}"));
    click(TOrbControlIAType::iatRichText, L"Doc", L"Open", L"%CDROM%/doc.rtf");
    EXPECT_EQ(rich.shownSource(), "{\\rtf1 from the file}");
    // Opening from a file changes only what is shown: the stored lines and the file name stay as
    // they were.
    EXPECT_EQ(rich.richLines.lines, std::vector<std::string>{"{\\rtf1 stored}"});
    EXPECT_EQ(rich.fileName(), L"");
    click(TOrbControlIAType::iatRichText, L"Doc", L"open", L"%CDROM%/missing.rtf");
    EXPECT_EQ(rich.shownSource(), "");
    // Rich text cut short is no document: a file beyond the limit leaves the box empty.
    rich.loadFile(file("doc.rtf", bytes("{\\rtf1 again}")));
    // One byte over the limit is enough.
    file("huge.rtf", std::vector<uint8_t>(TOrbRichEdit::kFileLimit + 1, ' '));
    rich.loadFile((folder_ / "huge.rtf").wstring());
    EXPECT_EQ(rich.shownSource(), "");
}

TEST_F(Interaction, TheMusicPlayerTakesItsTransportVerbs) {
    add<TOrbAudierePlayer>(L"Music").engine();
    // Cases run in order against one player, so state carries over: after "mute", "togglemute"
    // logs unmute, and "rewind" reaches the engine not at all. Only "open" logs the parameter,
    // expanded to a path in the temp folder.
    const std::pair<const wchar_t*, Calls> cases[] = {
        {L"open", {L"open " + folder_.wstring() + L"/a.mp3"}},
        {L"play", {L"play"}},
        {L"pause", {L"pause"}},
        {L"toggle", {L"pause"}},  // stopped: pausing changes nothing in the engine
        {L"stop", {L"stop"}},
        {L"previous", {L"previous"}},
        {L"next", {L"next"}},
        {L"mute", {L"mute"}},
        {L"togglemute", {L"unmute"}},
        {L"unmute", {L"unmute"}},
        {L"rewind", {}},
    };
    // The log is cleared before each verb, so each case sees only its own calls.
    for (const auto& [verb, want] : cases) {
        engine_.clear();
        click(TOrbControlIAType::iatMusicPlayer, L"Music", verb, L"%CDROM%/a.mp3");
        EXPECT_EQ(engine_, want) << utf16ToUtf8(verb);
    }
}

TEST_F(Interaction, HostedViewsMapTheirVerbs) {
    add<TOrbFlash>(L"Movie");
    add<TOrbWebBrowser>(L"Web");
    add<TOrbMediaPlayer>(L"Video");
    struct Case {
        TOrbControlIAType kind;
        const wchar_t *name, *verb;
        Calls want;
    };
    using enum TOrbControlIAType;
    // Cases run in order on the same controls, so state from one verb carries into the next, as
    // for oplay after open.
    const Case cases[] = {
        {iatFlash, L"Movie", L"open", {L"get Movie", L"put BackgroundColor=-1"}},
        // The movie opened just before is not opened again, only played.
        {iatFlash, L"Movie", L"oplay", {L"get Movie", L"get Playing", L"call Play()"}},
        {iatFlash, L"Movie", L"replay", {L"call Rewind()", L"call Stop()", L"get Playing", L"call Play()"}},
        {iatWebBrowser, L"Web", L"open", {L"call Navigate('x.swf')"}},
        {iatWebBrowser, L"Web", L"refresh", {L"call Refresh()"}},
        {iatWebBrowser, L"Web", L"print", {}},
        // The media player's "open" plays at once.
        {iatMediaPlayer, L"Video", L"open", {L"put URL='x.swf'", L"get controls", L"controls.call play()"}},
        {iatMediaPlayer, L"Video", L"stop", {L"get controls", L"controls.call stop()"}},
    };
    for (const Case& c : cases) {
        hosted_.clear();
        // Every view gets the same parameter, x.swf.
        click(c.kind, c.name, c.verb, L"x.swf");
        Calls got = hosted_;
        if (got.size() > c.want.size()) got.resize(c.want.size());  // the opening's later members are checked elsewhere
        EXPECT_EQ(got, c.want) << utf16ToUtf8(c.verb);
    }
}

}  // namespace
