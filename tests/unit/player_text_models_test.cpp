// What a project can say about the thread timer, the music player, the text
// and rich-text boxes and the scrolling text: their tables, the values their
// setters keep and when they repaint, and reading them from a project by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/FileBytes.h"
#include "core/Text.h"
#include "actions/OrbMacros.h"
#include "actions/OrbThreadTimer.h"
#include "hosts/OrbRichEdit.h"
#include "hosts/OrbScrollText.h"
#include "hosts/OrbTextBox.h"
#include "media/OrbAudierePlayer.h"

using namespace orb;
using namespace orbtest;

namespace {

namespace fs = std::filesystem;

// Binary values of the text form.
std::string hex(const std::string& bytes) {
    // Each byte becomes two uppercase hex digits, high nibble first, and the whole is wrapped in
    // braces, the form the project text uses for binary data; a byte 0x0A becomes "0A".
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Reading each byte as unsigned char keeps c >> 4 within 0..15 for bytes above 0x7F, where a
    // plain char could be negative.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return "{" + out + "}";
}

// A picture's Data: the graphic class, then the bitmap's own data.
std::string bitmapPicture(const std::string& bmp) { return shortString("TBitmap") + le32(bmp.size()) + bmp; }

// A picture without a graphic gives an empty string, which is what the glyph tests compare an
// emptied or never-filled picture against.
std::string graphicBytes(const Picture& picture) {
    return picture.graphic() ? stringOfBytes(picture.graphic()->fileBytes()) : std::string();
}

// Counts the repaints a control asks its platform side for.
struct RepaintCounter final : ControlPeer {
    // The counter is held by reference, so it must stay alive as long as the control that owns
    // this peer.
    explicit RepaintCounter(int& count) : count(count) {}
    // Only repaint requests are counted; any other change the control reports leaves the count
    // alone.
    void changed(ControlChange what) override {
        if (what == ControlChange::Repaint) ++count;
    }
    int& count;
};

// Builds an object from class info with no owner and keeps it only if it is a Control.
std::unique_ptr<Control> newControl(const ClassInfo& info) {
    auto made = info.create(nullptr);
    auto* control = dynamic_cast<Control*>(made.get());
    if (!control) throw std::logic_error(info.name + " makes no control");
    // The release comes after the check: when the throw above fires, made still owns the object
    // and frees it; here ownership passes to the returned pointer, which sees the same object
    // through Control.
    made.release();
    return std::unique_ptr<Control>(control);
}

// Writes through the class's published property table instead of a C++ setter, so each value meets
// the clamping and repaint rules of a write by name.
void setByName(Persistent& object, const std::string& name, const Scalar& value) {
    const PropInfo* p = object.classInfo().findProperty(name);
    // An unknown name or a property without a setter throws, so a misspelt name in a case table
    // fails the test instead of passing quietly.
    if (!p || !p->set) throw std::logic_error("cannot set " + name);
    p->set(object, value);
}

// Booleans are published as integers, 1 and 0, which is how the bool defaults in the tables are
// given.
Scalar yes() { return Scalar{int64_t{1}}; }
Scalar no() { return Scalar{int64_t{0}}; }
Scalar number(int64_t n) { return Scalar{n}; }
// An empty wide string, the default of text properties such as IAName and SkinPath.
Scalar empty() { return Scalar{std::wstring()}; }

// A folder of the test's own, removed afterwards.
struct ScratchFolder {
    ScratchFolder() {
        // ctest runs each test in a process of its own, side by side.
        path = fs::temp_directory_path() /
               ("orb-player-text-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first removes whatever an earlier, interrupted run left under the same name.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        // The non-throwing overload keeps a failed removal from throwing out of a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Creates or rewrites one file in the folder and returns its full path; the rich-edit test
    // writes the same name twice to change a file between reads.
    fs::path write(const std::string& name, const std::string& bytes) const {
        fs::path file = path / name;
        writeWholeFile(file, bytesOfString(bytes));
        return file;
    }
    fs::path path;
};

// The process's macro values, put back after the test.
struct SavedMacros {
    // processMacroValues() is used by reference, so the destructor's assignment puts back the
    // process-wide values; declared after the ScratchFolder, as in the file-name test, the macros
    // are restored before the folder is removed.
    SavedMacros() : saved(processMacroValues()) {}
    ~SavedMacros() { processMacroValues() = saved; }
    MacroValues saved;
};

}  // namespace

// ---- thread timer ---------------------------------------------------------------------

TEST(ThreadTimerModel, TableAndPriorities) {
    TOrbThreadTimer timer(nullptr);
    // Priority's default 3 is tpNormal, the fourth identifier listed below, and Interval starts at
    // 1000.
    expectPublished(timer, {{"AllowZero", PropKind::Bool, no()},
                            {"Enabled", PropKind::Bool, no()},
                            {"Interval", PropKind::Integer, number(1000)},
                            {"OnTimer", PropKind::Event},
                            {"Priority", PropKind::Enum, number(3)}});
    expectIdentifiers(threadPriorityType(),
                      {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"});
    // A plain component: nothing of a control's vocabulary.
    EXPECT_EQ(timer.classInfo().findProperty("Visible"), nullptr);
    EXPECT_FALSE(timer.classInfo().inheritsFrom(Control::staticClass()));
}

TEST(ThreadTimerModel, ReadFromAProject) {
    // Left and Top appear in the text although the timer is no control; the read must accept them
    // and still leave the form without controls.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Timer1: TOrbThreadTimer\n"
        "    AllowZero = True\n"
        "    Enabled = True\n"
        "    Interval = 4000000000\n"
        "    OnTimer = FormShow\n"
        "    Priority = tpHighest\n"
        "    Left = 480\n"
        "    Top = 16\n"
        "  end\n"
        "end\n");
    auto& timer = component<TOrbThreadTimer>(*form, "Timer1");
    EXPECT_TRUE(timer.allowZero());
    EXPECT_TRUE(timer.enabled());
    // Milliseconds are unsigned: a value above the signed range keeps its size.
    EXPECT_EQ(timer.interval(), 4000000000u);
    // Read back through the table, the interval comes out as the same positive 64-bit number, not
    // wrapped to a negative 32-bit one.
    EXPECT_EQ(readBack(timer, "Interval"), number(4000000000));
    // OnTimer is kept as the handler's name.
    EXPECT_EQ(timer.onTimerName, "FormShow");
    EXPECT_EQ(timer.priority(), TThreadPriority::tpHighest);
    EXPECT_TRUE(form->controls().empty());
}

// ---- music player ---------------------------------------------------------------------

TEST(MusicPlayerModel, TableSizeAndVolume) {
    TOrbAudierePlayer player(nullptr);
    expectPublished(player, {{"WMHandle", PropKind::Bool, no()},
                             {"EnableBtnMin", PropKind::Bool, no()},
                             {"EnableBtnClose", PropKind::Bool, no()},
                             {"Volume", PropKind::Integer, number(100)},
                             {"Random", PropKind::Bool, no()},
                             {"Loop", PropKind::Bool, no()},
                             {"IdleTitle", PropKind::WideString, Scalar{std::wstring(L"LUMORACRAFT")}},
                             {"SkinPath", PropKind::WideString, empty()},
                             {"SkinData", PropKind::Object, {}, "TCustomData"},
                             {"PlayList", PropKind::Object, {}, "TTntStrings"},
                             {"IAName", PropKind::WideString, empty()},
                             {"AutoPlay", PropKind::Bool, no()},
                             {"Locked", PropKind::Bool, no()},
                             {"GroupIndex", PropKind::Integer, number(0)},
                             {"DesignMode", PropKind::Bool, no()},
                             {"Width", PropKind::Integer, number(275)},
                             {"Height", PropKind::Integer, number(116)},
                             {"HelpContext", PropKind::Integer, number(0)}});
    // Volume is held to 0..100: 150 reads back 100, -5 reads 0, 42 stays.
    expectClamped(player, "Volume", {{150, 100}, {-5, 0}, {42, 42}});
    EXPECT_TRUE(player.usesAudioLibrary());
    EXPECT_FALSE(player.optionsButtonEnabled());
}

TEST(MusicPlayerModel, KeepsTheSkinsSizeWhereverItIsPut) {
    TOrbAudierePlayer player(nullptr);
    // A 500 by 20 request moves the player but leaves it 275 by 116; the separate width and height
    // setters change nothing either.
    player.setBounds(12, 34, 500, 20);
    EXPECT_EQ(player.left(), 12);
    EXPECT_EQ(player.top(), 34);
    EXPECT_EQ(player.width(), 275);
    EXPECT_EQ(player.height(), 116);
    player.setWidth(1);
    player.setHeight(1000);
    EXPECT_EQ(player.width(), 275);
    EXPECT_EQ(player.height(), 116);
}

TEST(MusicPlayerModel, ShuffleWinsOverRepeat) {
    struct Case {
        bool random, loop;
        int32_t mode;
    };
    // Mode 0 is neither, 2 is repeat alone and 1 is shuffle; with both switched on, shuffle's 1
    // wins.
    for (const Case& c : std::vector<Case>{{false, false, 0}, {false, true, 2}, {true, false, 1}, {true, true, 1}}) {
        TOrbAudierePlayer player(nullptr);
        setByName(player, "Random", Scalar{int64_t{c.random}});
        setByName(player, "Loop", Scalar{int64_t{c.loop}});
        EXPECT_EQ(player.playMode(), c.mode) << "random " << c.random << ", loop " << c.loop;
    }
}

TEST(MusicPlayerModel, DesignModeIsTheWindowsAndSwitchesDropping) {
    auto form = newMainWindow();
    // insertComponent gives the form ownership and returns the stored component, cast back to the
    // player type.
    auto& player =
        static_cast<TOrbAudierePlayer&>(form->insertComponent(std::make_unique<TOrbAudierePlayer>(form.get())));
    // DesignMode is read from the window, so the player is parented to the form before the first
    // check.
    player.setParent(form.get());
    EXPECT_EQ(readBack(player, "DesignMode"), no());
    EXPECT_TRUE(player.acceptsDroppedFiles());

    form->setDesignMode(true);
    EXPECT_EQ(readBack(player, "DesignMode"), yes());
    EXPECT_FALSE(player.acceptsDroppedFiles());

    form->setDesignMode(false);
    EXPECT_EQ(readBack(player, "DesignMode"), no());
    EXPECT_TRUE(player.acceptsDroppedFiles());

    // Setting it only switches dropping: the mode stays the window's.
    setByName(player, "DesignMode", yes());
    // After the write, dropping is off while DesignMode still reads the window's value, and the
    // window stays out of design mode.
    EXPECT_FALSE(player.acceptsDroppedFiles());
    EXPECT_FALSE(form->designMode());
    EXPECT_EQ(readBack(player, "DesignMode"), no());
}

TEST(MusicPlayerModel, ReadFromAProject) {
    // Width 300 and Height 20 are given, yet the player comes back 275 by 116; Left, Top and Tag
    // are read as usual.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Player: TOrbAudierePlayer\n"
        "    Left = 40\n"
        "    Top = 50\n"
        "    Width = 300\n"
        "    Height = 20\n"
        "    Tag = 2\n"
        "    WMHandle = True\n"
        "    EnableBtnMin = True\n"
        "    EnableBtnClose = True\n"
        "    Volume = 35\n"
        "    Random = True\n"
        "    Loop = True\n"
        "    IdleTitle = 'Nothing '#$266B\n"
        "    SkinPath = '%CDROM%\\skins'\n"
        "    SkinData.Data = " +
        hex(le32(4) + "PK\x03\x04") +
        "\n"
        "    PlayList.Strings = (\n"
        "      '%CDROM%\\music\\one.ogg'\n"
        "      'two.m3u')\n"
        "    IAName = 'Music'\n"
        "    AutoPlay = True\n"
        "    Locked = True\n"
        "    GroupIndex = 3\n"
        "  end\n"
        "end\n");
    auto& player = component<TOrbAudierePlayer>(*form, "Player");
    EXPECT_EQ(player.left(), 40);
    EXPECT_EQ(player.top(), 50);
    EXPECT_EQ(player.width(), 275);
    EXPECT_EQ(player.height(), 116);
    EXPECT_EQ(player.tag(), 2);
    EXPECT_TRUE(player.wmHandle);
    EXPECT_TRUE(player.enableBtnMin());
    EXPECT_TRUE(player.enableBtnClose());
    EXPECT_EQ(player.volume(), 35);
    EXPECT_TRUE(player.random());
    EXPECT_TRUE(player.loop());
    // 'Nothing '#$266B joins a quoted run and a character given by hex code, so the title ends in
    // U+266B.
    EXPECT_EQ(player.idleTitle(), L"Nothing \u266B");
    // %CDROM% stays in the text as written; reading does not expand it, in SkinPath or in the
    // playlist.
    EXPECT_EQ(player.skinPath(), L"%CDROM%\\skins");
    EXPECT_TRUE(player.optionsButtonEnabled());
    // SkinData.Data holds a 32-bit little-endian length of 4 followed by four bytes, and the
    // stored data is those four bytes without the length.
    EXPECT_EQ(stringOfBytes(player.skinData.bytes()), "PK\x03\x04");
    EXPECT_EQ(player.playList.lines, (std::vector<std::wstring>{L"%CDROM%\\music\\one.ogg", L"two.m3u"}));
    EXPECT_EQ(player.iaName, L"Music");
    EXPECT_TRUE(player.autoPlay);
    EXPECT_TRUE(player.locked);
    // GroupIndex is unsigned, hence the 3u.
    EXPECT_EQ(player.groupIndex, 3u);
}

// ---- repainting -----------------------------------------------------------------------

// A setter repaints when the change shows in the control's present look, and
// only then.
TEST(PlayerTextModels, SettersRepaintOnlyWhatShows) {
    // Each case builds a fresh control, applies the before list without counting, then counts the
    // repaints of the single named write.
    struct Case {
        const char* what;
        const ClassInfo& info;
        std::vector<std::pair<std::string, Scalar>> before;
        std::string name;
        Scalar value;
        bool repaints;
    };
    // A gradient of one colour hides its style: the box's GradEndColor set to 0x00FFFF equals its
    // default GradBeginColor, and the scroller's GradBeginColor set to 0x0000FF equals its default
    // GradEndColor, so a new GradStyle changes nothing seen.
    const ClassInfo& box = TOrbTextBox::staticClass();
    const ClassInfo& rich = TOrbRichEdit::staticClass();
    const ClassInfo& scroll = TOrbScrollText::staticClass();
    const ClassInfo& player = TOrbAudierePlayer::staticClass();
    // flat and glyphFill are both 2 because they belong to different enumerations, ExBorderStyle
    // and FillStyle; gradient is FillStyle 1 and radial is written to GradStyle.
    const Scalar gradient = number(1), glyphFill = number(2), flat = number(2), radial = number(13);
    // Cases expecting no repaint either change something hidden, such as a gradient colour while
    // FillStyle is plain or anything of a transparent control, or leave the value as it was:
    // Opacity 400 clamps to the default 100, Speed -3 clamps to the 1 already set, Volume 101
    // clamps to the default 100, and Loop no is its default.
    const std::vector<Case> cases = {
        {"box: gradient colour under a plain colour", box, {}, "GradBeginColor", number(0x123456), false},
        {"box: gradient colour under a gradient",
         box,
         {{"FillStyle", gradient}},
         "GradBeginColor",
         number(0x123456),
         true},
        {"box: gradient colour of a see-through gradient",
         box,
         {{"FillStyle", gradient}, {"Transparent", yes()}},
         "GradEndColor",
         number(0x123456),
         false},
        {"box: style of a gradient between two colours", box, {{"FillStyle", gradient}}, "GradStyle", radial, true},
        {"box: style of a gradient of one colour",
         box,
         {{"FillStyle", gradient}, {"GradEndColor", number(0x00FFFF)}},
         "GradStyle",
         radial,
         false},
        {"box: fill style of a see-through box", box, {{"Transparent", yes()}}, "FillStyle", glyphFill, false},
        {"box: fill style", box, {}, "FillStyle", glyphFill, true},
        {"box: opacity", box, {}, "Opacity", number(50), true},
        {"box: opacity of a see-through box", box, {{"Transparent", yes()}}, "Opacity", number(50), false},
        {"box: opacity clamped to what it is", box, {}, "Opacity", number(400), false},
        {"box: frame colour without the flat frame", box, {}, "BorderColor", number(0xFF), false},
        {"box: frame colour of the flat frame", box, {{"ExBorderStyle", flat}}, "BorderColor", number(0xFF), true},
        {"box: the flat frame itself", box, {}, "ExBorderStyle", flat, true},
        {"rich: frame colour without the flat frame", rich, {}, "BorderColor", number(0xFF), false},
        {"rich: frame colour of the flat frame", rich, {{"ExBorderStyle", flat}}, "BorderColor", number(0xFF), true},
        {"scroll: speed", scroll, {}, "Speed", number(10), true},
        {"scroll: speed clamped to what it is", scroll, {{"Speed", number(1)}}, "Speed", number(-3), false},
        {"scroll: gradient colour under a plain colour", scroll, {}, "GradEndColor", number(0x123456), false},
        {"scroll: gradient colour under a gradient",
         scroll,
         {{"FillStyle", gradient}},
         "GradEndColor",
         number(0x123456),
         true},
        {"scroll: style of a gradient of one colour",
         scroll,
         {{"FillStyle", gradient}, {"GradBeginColor", number(0x0000FF)}},
         "GradStyle",
         radial,
         false},
        {"scroll: opacity of a see-through panel", scroll, {{"Transparent", yes()}}, "Opacity", number(10), false},
        {"scroll: bevel width", scroll, {}, "BevelWidth", number(4), true},
        {"scroll: direction", scroll, {}, "ScrollDirection", number(2), true},
        {"player: volume", player, {}, "Volume", number(30), true},
        {"player: volume clamped to what it is", player, {}, "Volume", number(101), false},
        {"player: idle title", player, {}, "IdleTitle", Scalar{std::wstring(L"Quiet")}, true},
        {"player: an unchanged switch", player, {}, "Loop", no(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto control = newControl(c.info);
        // The earlier properties are set before a peer is attached, so their own repaints go
        // uncounted.
        for (const auto& [name, value] : c.before) setByName(*control, name, value);
        int repaints = 0;
        // The counter is attached right before the write under test, so only that write's repaint
        // requests reach it.
        control->setPeer(std::make_unique<RepaintCounter>(repaints));
        setByName(*control, c.name, c.value);
        // Compares whether any repaint came, not how many, so a setter that asks twice still
        // passes.
        EXPECT_EQ(repaints > 0, c.repaints);
    }
}

TEST(PlayerTextModels, OwnedPicturesRepaintWhenTheyShow) {
    // The same bitmap is used in every case; only the fill style and the picture property that
    // receives it change.
    const std::string data = bitmapPicture("BM a small bitmap");
    struct Case {
        const char* what;
        const ClassInfo& info;
        std::string property;
        int64_t fillStyle;
        bool repaints;
    };
    // FillStyle 0 is a plain colour, 1 a gradient and 2 the tile: a tile repaints only while it is
    // the fill, while the scroller's Picture repaints whatever the fill.
    for (const Case& c : std::vector<Case>{
             {"box tile under a plain colour", TOrbTextBox::staticClass(), "Glyph", 0, false},
             {"box tile as the fill", TOrbTextBox::staticClass(), "Glyph", 2, true},
             {"panel tile under a gradient", TOrbScrollText::staticClass(), "BGGlyph", 1, false},
             {"panel tile as the fill", TOrbScrollText::staticClass(), "BGGlyph", 2, true},
             {"panel picture whatever the fill", TOrbScrollText::staticClass(), "Picture", 0, true},
         }) {
        SCOPED_TRACE(c.what);
        auto control = newControl(c.info);
        setByName(*control, "FillStyle", number(c.fillStyle));
        int repaints = 0;
        control->setPeer(std::make_unique<RepaintCounter>(repaints));
        // The write goes to the picture's Data sub-property, as a project's Glyph.Data line would.
        setPropertyPath(*control, c.property + ".Data", binary(data), nullptr);
        EXPECT_EQ(repaints > 0, c.repaints);
    }
}

// ---- text box -------------------------------------------------------------------------

TEST(TextBoxModel, TableAndIdentifiers) {
    TOrbTextBox box(nullptr);
    // Opacity starts at 100, FillStyle 0 is the plain colour, and ExBorderStyle 1 is atbNormal,
    // the second identifier listed below; Anchors 0b0011 sets the first two members.
    expectPublished(box, {{"ExBorderStyle", PropKind::Enum, number(1)},
                          {"BorderColor", PropKind::Integer, number(0xFFCF90)},
                          {"FillStyle", PropKind::Enum, number(0)},
                          {"GradBeginColor", PropKind::Integer, number(0x00FFFF)},
                          {"GradEndColor", PropKind::Integer, number(0x0000FF)},
                          {"GradStyle", PropKind::Enum, number(0)},
                          {"Glyph", PropKind::Object, {}, "TPicture"},
                          {"Transparent", PropKind::Bool, no()},
                          {"Opacity", PropKind::Integer, number(100)},
                          {"SingleLine", PropKind::Bool, no()},
                          {"DesignMode", PropKind::Bool, no()},
                          {"IAName", PropKind::WideString, empty()},
                          {"Locked", PropKind::Bool, no()},
                          {"GroupIndex", PropKind::Integer, number(0)},
                          {"OnMouseEnter", PropKind::Event},
                          {"OnMouseLeave", PropKind::Event},
                          // the memo's own, where the box starts differently
                          {"Width", PropKind::Integer, number(201)},
                          {"Height", PropKind::Integer, number(121)},
                          {"Cursor", PropKind::Integer, number(-2)},
                          {"TabStop", PropKind::Bool, no()},
                          {"Color", PropKind::Integer, number(kClWindow)},
                          {"Font", PropKind::Object, {}, "TFont"},
                          {"Alignment", PropKind::Enum, number(0)},
                          {"HideSelection", PropKind::Bool, yes()},
                          {"ImeMode", PropKind::Enum, number(3)},
                          {"ImeName", PropKind::AnsiString, Scalar{std::string()}},
                          {"Lines", PropKind::Object, {}, "TTntStrings"},
                          {"Text", PropKind::WideString, empty()},
                          {"MaxLength", PropKind::Integer, number(0)},
                          {"OEMConvert", PropKind::Bool, no()},
                          {"PopupMenu", PropKind::ComponentRef, Scalar{static_cast<Component*>(nullptr)}},
                          {"ScrollBars", PropKind::Enum, number(0)},
                          {"WantReturns", PropKind::Bool, yes()},
                          {"WantTabs", PropKind::Bool, no()},
                          {"WordWrap", PropKind::Bool, yes()},
                          {"Ctl3D", PropKind::Bool, yes()},
                          {"Anchors", PropKind::Set, number(0b0011)}});
    // Font is a nested object, so its fields are read back by dotted path.
    EXPECT_EQ(readBack(box, "Font.Name"), Scalar{std::string("Arial")});
    EXPECT_EQ(readBack(box, "Font.Size"), number(8));
    expectIdentifiers(textBoxBorderStyleType(), {"atbNone", "atbNormal", "atbFlat"});
    expectIdentifiers(scrollStyleType(), {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    expectIdentifiers(imeModeType(), {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira",
                                      "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"});
    // Opacity is held to 0..100 with both ends kept as they are.
    expectClamped(box, "Opacity", {{150, 100}, {-5, 0}, {42, 42}, {0, 0}, {100, 100}});
    EXPECT_EQ(box.cursorRole(), CursorRole::Edit);
}

TEST(TextBoxModel, TextIsTheLinesJoined) {
    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
        std::wstring readBack;
    };
    // Text splits at CRLF, a lone LF or a lone CR and reads back joined by CRLF; empty text gives
    // no lines rather than one empty line, and a blank line between two CRLFs is kept.
    for (const Case& c : std::vector<Case>{{L"", {}, L""},
                                           {L"one", {L"one"}, L"one"},
                                           {L"a\r\nb\nc\rd", {L"a", L"b", L"c", L"d"}, L"a\r\nb\r\nc\r\nd"},
                                           {L"a\r\n\r\nb", {L"a", L"", L"b"}, L"a\r\n\r\nb"}}) {
        TOrbTextBox box(nullptr);
        setByName(box, "Text", Scalar{c.text});
        EXPECT_EQ(box.lines.lines, c.lines);
        EXPECT_EQ(readBack(box, "Text"), Scalar{c.readBack});
    }
}

TEST(TextBoxModel, SingleLineKeepsTheFirstLineAndDropsTheScrollBars) {
    TOrbTextBox box(nullptr);
    // Three lines and both scroll bars are in place before the switch goes on.
    box.setText(L"first\r\nsecond\r\nthird");
    box.scrollBars = TScrollStyle::ssBoth;
    setByName(box, "SingleLine", yes());
    // Only "first" remains, and the scroll bars drop to ssNone.
    EXPECT_EQ(box.lines.lines, std::vector<std::wstring>{L"first"});
    EXPECT_EQ(box.scrollBars, TScrollStyle::ssNone);

    // Turning it off brings nothing back, and later text is taken whole.
    box.scrollBars = TScrollStyle::ssVertical;
    // Turning the switch off restores no lines and keeps the scroll bars chosen meanwhile.
    setByName(box, "SingleLine", no());
    EXPECT_EQ(box.lines.lines, std::vector<std::wstring>{L"first"});
    EXPECT_EQ(box.scrollBars, TScrollStyle::ssVertical);
    // With the switch off, new text splits as usual into two lines.
    box.setText(L"x\r\ny");
    EXPECT_EQ(box.lines.lines.size(), 2u);

    TOrbTextBox emptyBox(nullptr);
    // An empty box stays empty; switching on adds no empty line.
    setByName(emptyBox, "SingleLine", yes());
    EXPECT_TRUE(emptyBox.lines.lines.empty());
}

TEST(TextBoxModel, ReadFromAProject) {
    const std::string tile = "BM a tile";
    // Width 300 and Height 90 are kept as given, unlike the player's fixed size; in Text, #13#10
    // puts a CR LF pair into the string, so it splits into two lines, and #$2461 adds one
    // character.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Box: TOrbTextBox\n"
        "    Left = 8\n"
        "    Top = 9\n"
        "    Width = 300\n"
        "    Height = 90\n"
        "    Cursor = crIBeam\n"
        "    Font.Name = 'Verdana'\n"
        "    Alignment = taCenter\n"
        "    ImeMode = imClose\n"
        "    MaxLength = 500\n"
        "    ScrollBars = ssVertical\n"
        "    WordWrap = False\n"
        "    Text = 'line one'#13#10'line '#$2461\n"
        "    ExBorderStyle = atbFlat\n"
        "    BorderColor = clRed\n"
        "    FillStyle = afsGlyph\n"
        "    GradBeginColor = $00112233\n"
        "    GradEndColor = clBlue\n"
        "    GradStyle = agsRadialC\n"
        "    Glyph.Data = " +
        hex(bitmapPicture(tile)) +
        "\n"
        "    Transparent = True\n"
        "    Opacity = 40\n"
        "    DesignMode = True\n"
        "    IAName = 'Readme'\n"
        "    Locked = True\n"
        "    GroupIndex = 2\n"
        "    OnMouseEnter = FormShow\n"
        "  end\n"
        "end\n");
    auto& box = component<TOrbTextBox>(*form, "Box");
    EXPECT_EQ(box.width(), 300);
    EXPECT_EQ(box.height(), 90);
    EXPECT_EQ(box.cursor(), kCrIBeam);
    EXPECT_EQ(box.font().name, "Verdana");
    EXPECT_EQ(box.alignment, TAlignment::taCenter);
    EXPECT_EQ(box.imeMode, TImeMode::imClose);
    EXPECT_EQ(box.maxLength, 500);
    EXPECT_EQ(box.scrollBars, TScrollStyle::ssVertical);
    EXPECT_FALSE(box.wordWrap);
    EXPECT_EQ(box.lines.lines, (std::vector<std::wstring>{L"line one", L"line \u2461"}));
    EXPECT_EQ(box.exBorderStyle(), TOrbTextBoxBorderStyle::atbFlat);
    // Colour names store red in the low byte, so clRed is 0x0000FF and clBlue 0xFF0000, while
    // $00112233 is stored as written.
    EXPECT_EQ(box.borderColor(), 0x0000FF);
    EXPECT_EQ(box.fillStyle(), TOrbFillStyle::afsGlyph);
    EXPECT_EQ(box.gradBeginColor(), 0x00112233);
    EXPECT_EQ(box.gradEndColor(), 0xFF0000);
    EXPECT_EQ(box.gradStyle(), TOrbGradFillStyle::agsRadialC);
    // The glyph keeps TBitmap as its graphic class and, as its bytes, the tile without the class
    // name and length in front.
    EXPECT_EQ(box.glyph.graphicClassName(), "TBitmap");
    EXPECT_EQ(graphicBytes(box.glyph), tile);
    EXPECT_TRUE(box.transparent());
    EXPECT_EQ(box.opacity(), 40);
    EXPECT_TRUE(box.designMode());
    EXPECT_EQ(box.iaName, L"Readme");
    EXPECT_TRUE(box.locked);
    EXPECT_EQ(box.groupIndex, 2u);
    EXPECT_EQ(box.onMouseEnterName, "FormShow");
}

// ---- rich-text box --------------------------------------------------------------------

TEST(RichEditModel, TableAndIdentifiers) {
    TOrbRichEdit rich(nullptr);
    // StoreText starts true and ScrollBars 3 is ssBoth, the fourth scroll-style identifier; the
    // border defaults match the text box's.
    expectPublished(rich, {{"StoreText", PropKind::Bool, yes()},
                           {"RichLines", PropKind::Object, {}, "TStrings"},
                           {"FileName", PropKind::WideString, empty()},
                           {"ExBorderStyle", PropKind::Enum, number(1)},
                           {"BorderColor", PropKind::Integer, number(0xFFCF90)},
                           {"DesignMode", PropKind::Bool, no()},
                           {"IAName", PropKind::WideString, empty()},
                           {"GroupIndex", PropKind::Integer, number(0)},
                           {"Locked", PropKind::Bool, no()},
                           // the component's own, where the box starts differently
                           {"Width", PropKind::Integer, number(201)},
                           {"Height", PropKind::Integer, number(121)},
                           {"Cursor", PropKind::Integer, number(-2)},
                           {"ReadOnly", PropKind::Bool, yes()},
                           {"TabStop", PropKind::Bool, no()},
                           {"PlainText", PropKind::Bool, no()},
                           {"AllowInPlace", PropKind::Bool, no()},
                           {"AutoVerbMenu", PropKind::Bool, no()},
                           {"AutoURLDetect", PropKind::Bool, yes()},
                           {"ScrollBars", PropKind::Enum, number(3)},
                           {"Color", PropKind::Integer, number(kClWindow)},
                           {"Alignment", PropKind::Enum, number(0)},
                           {"BorderStyle", PropKind::Enum, number(1)},
                           {"ClipboardCommands", PropKind::Set, number(0b11111)},
                           {"HintColor", PropKind::Integer, number(kClDefault)},
                           {"LangOptions", PropKind::Set, number(0b0010)},
                           {"StreamMode", PropKind::Set, number(0)},
                           {"StreamFormat", PropKind::Enum, number(0)},
                           {"Title", PropKind::AnsiString, Scalar{std::string()}},
                           {"SelText", PropKind::AnsiString, Scalar{std::string()}},
                           {"UndoLimit", PropKind::Integer, number(100)},
                           {"Zoom", PropKind::Integer, number(100)},
                           {"SelectionBar", PropKind::Bool, yes()},
                           {"WordWrap", PropKind::Bool, yes()},
                           {"PopupMenu", PropKind::ComponentRef, Scalar{static_cast<Component*>(nullptr)}}});
    EXPECT_EQ(rich.cursorRole(), CursorRole::RichText);
}

TEST(RichEditModel, DesignModeSetsTheCursor) {
    TOrbRichEdit rich(nullptr);
    // Turning DesignMode on gives the arrow cursor and turning it off gives kCrDefault, not the
    // cursor held before; each switch sets it again.
    setByName(rich, "DesignMode", yes());
    EXPECT_EQ(rich.cursor(), kCrArrow);
    setByName(rich, "DesignMode", no());
    EXPECT_EQ(rich.cursor(), kCrDefault);
    setByName(rich, "DesignMode", yes());
    EXPECT_EQ(rich.cursor(), kCrArrow);
}

TEST(RichEditModel, TheFileNameFillsTheLinesUnlessTheProjectKeepsThem) {
    ScratchFolder folder;
    SavedMacros macros;
    // The CD-ROM macro points at the scratch folder, so %CDROM%/doc.rtf names the file written
    // below.
    processMacroValues().cdrom = folder.path.wstring();
    // The file mixes CRLF, LF and a lone CR, which split it into the four lines of fromFile.
    folder.write("doc.rtf", "{\\rtf1 from\r\nthe\nfile\r}");
    const std::vector<std::string> fromFile = {"{\\rtf1 from", "the", "file", "}"};
    const std::vector<std::string> stored = {"{\\rtf1 stored}"};

    struct Case {
        const char* what;
        std::string storeText, fileName;
        std::vector<std::string> lines;
    };
    // StoreText True keeps the project's one line whether the file exists or not; with False the
    // file replaces it, and a missing file or a folder leaves no lines at all, the stored line
    // dropped too.
    for (const Case& c : std::vector<Case>{
             {"the project's text wins over the file", "True", "%CDROM%/doc.rtf", stored},
             {"the project's text wins over a missing file", "True", "%CDROM%/missing.rtf", stored},
             {"the file is read when the text is not kept", "False", "%CDROM%/doc.rtf", fromFile},
             {"a missing file leaves the box empty", "False", "%CDROM%/missing.rtf", {}},
             {"a folder is no file", "False", "%CDROM%", {}},
         }) {
        SCOPED_TRACE(c.what);
        auto form = readProject(
            "object frmMain: TfrmMain\n"
            "  object Rich: TOrbRichEdit\n"
            "    StoreText = " +
            c.storeText +
            "\n"
            "    RichLines.Strings = (\n"
            "      '{\\rtf1 stored}')\n"
            "    FileName = '" +
            c.fileName +
            "'\n"
            "  end\n"
            "end\n");
        auto& rich = component<TOrbRichEdit>(*form, "Rich");
        // fileName keeps %CDROM% unexpanded, although the macro was resolved to find doc.rtf.
        EXPECT_EQ(rich.fileName(), utf8ToUtf16(c.fileName));
        EXPECT_EQ(rich.richLines.lines, c.lines);
    }
}

TEST(RichEditModel, ANewFileNameAfterLoadingIsAlwaysRead) {
    ScratchFolder folder;
    fs::path doc = folder.write("doc.txt", "plain\r\ntext");
    TOrbRichEdit rich(nullptr);
    rich.richLines.lines = {"old"};
    int repaints = 0;
    rich.setPeer(std::make_unique<RepaintCounter>(repaints));

    // StoreText defaults to true, yet a name set on an existing box is read at once, replacing
    // "old", and the box asks for a repaint.
    setByName(rich, "FileName", Scalar{doc.wstring()});
    EXPECT_EQ(rich.richLines.lines, (std::vector<std::string>{"plain", "text"}));
    EXPECT_GT(repaints, 0);

    // The same name again reads nothing, even when the file has changed.
    folder.write("doc.txt", "changed");
    setByName(rich, "FileName", Scalar{doc.wstring()});
    EXPECT_EQ(rich.richLines.lines, (std::vector<std::string>{"plain", "text"}));

    // A name that does not exist clears the lines rather than keeping the previous file's.
    setByName(rich, "FileName", Scalar{(folder.path / "gone.rtf").wstring()});
    EXPECT_TRUE(rich.richLines.lines.empty());
}

TEST(RichEditModel, ReadFromAProject) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Rich: TOrbRichEdit\n"
        "    Left = 4\n"
        "    Width = 250\n"
        "    Color = clInfoBk\n"
        "    ReadOnly = False\n"
        "    AutoURLDetect = False\n"
        "    ScrollBars = ssVertical\n"
        "    ClipboardCommands = [caCopy, caUndo]\n"
        "    Zoom = 150\n"
        "    RichLines.Strings = (\n"
        "      '{\\rtf1\\ansi'\n"
        "      'Hello}')\n"
        "    ExBorderStyle = atbNone\n"
        "    BorderColor = clLime\n"
        "    DesignMode = True\n"
        "    IAName = 'Story'\n"
        "    GroupIndex = 7\n"
        "    Locked = True\n"
        "  end\n"
        "end\n");
    auto& rich = component<TOrbRichEdit>(*form, "Rich");
    EXPECT_EQ(rich.width(), 250);
    // clInfoBk is a system colour and keeps its 0xFF high byte instead of becoming a plain RGB
    // value.
    EXPECT_EQ(rich.color(), static_cast<Color>(0xFF000018));
    EXPECT_FALSE(rich.readOnly);
    EXPECT_FALSE(rich.autoURLDetect);
    EXPECT_EQ(rich.scrollBars, TScrollStyle::ssVertical);
    // The two set members in the text become bits 0 and 4.
    EXPECT_EQ(rich.clipboardCommands, setBit(0) | setBit(4));
    EXPECT_EQ(rich.zoom, 150);
    // StoreText is absent from the text and keeps its default.
    EXPECT_TRUE(rich.storeText);
    EXPECT_EQ(rich.richLines.lines, (std::vector<std::string>{"{\\rtf1\\ansi", "Hello}"}));
    EXPECT_EQ(rich.exBorderStyle(), TOrbTextBoxBorderStyle::atbNone);
    EXPECT_EQ(rich.borderColor(), 0x00FF00);
    EXPECT_TRUE(rich.designMode());
    // DesignMode True read from the project also gives the arrow cursor.
    EXPECT_EQ(rich.cursor(), kCrArrow);
    EXPECT_EQ(rich.iaName, L"Story");
    EXPECT_EQ(rich.groupIndex, 7u);
    EXPECT_TRUE(rich.locked);
}

// ---- scrolling text -------------------------------------------------------------------

TEST(ScrollTextModel, TableIdentifiersAndClamps) {
    TOrbScrollText scroll(nullptr);
    // Active starts on and Speed at 60; BevelInner 1 and BevelOuter 2 are bvLowered and bvRaised
    // by the identifier order checked below.
    expectPublished(scroll, {{"Strings", PropKind::Object, {}, "TTntStrings"},
                             {"Active", PropKind::Bool, yes()},
                             {"Speed", PropKind::Integer, number(60)},
                             {"ScrollDirection", PropKind::Enum, number(0)},
                             {"Alignment", PropKind::Enum, number(0)},
                             {"TextStyle", PropKind::Enum, number(0)},
                             {"TextShadowColor", PropKind::Integer, number(0xFFFFFF)},
                             {"TextMode", PropKind::Enum, number(0)},
                             {"FillStyle", PropKind::Enum, number(0)},
                             {"GradBeginColor", PropKind::Integer, number(0x00FFFF)},
                             {"GradEndColor", PropKind::Integer, number(0x0000FF)},
                             {"GradStyle", PropKind::Enum, number(0)},
                             {"BGGlyph", PropKind::Object, {}, "TPicture"},
                             {"Transparent", PropKind::Bool, no()},
                             {"Opacity", PropKind::Integer, number(100)},
                             {"Picture", PropKind::Object, {}, "TPicture"},
                             {"GlyphLayout", PropKind::Enum, number(0)},
                             {"Glyph", PropKind::Object, {}, "TBitmap"},
                             {"Locked", PropKind::Bool, no()},
                             {"GroupIndex", PropKind::Integer, number(0)},
                             // the panel's own, where the scroller starts differently
                             {"BevelInner", PropKind::Enum, number(1)},
                             {"BevelOuter", PropKind::Enum, number(2)},
                             {"BevelWidth", PropKind::Integer, number(1)},
                             {"BorderWidth", PropKind::Integer, number(0)},
                             {"FullRepaint", PropKind::Bool, yes()},
                             {"DockSite", PropKind::Bool, no()},
                             {"PopupMenu", PropKind::ComponentRef, Scalar{static_cast<Component*>(nullptr)}},
                             {"Width", PropKind::Integer, number(201)},
                             {"Height", PropKind::Integer, number(137)}});
    EXPECT_EQ(readBack(scroll, "Font.Name"), Scalar{std::string("Arial")});
    EXPECT_EQ(readBack(scroll, "Font.Size"), number(8));
    expectIdentifiers(scrollTextDirectionType(),
                      {"asdBottomToTop", "asdTopToBottom", "asdRightToLeft", "asdLeftToRight"});
    expectIdentifiers(panelBevelType(), {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
    expectIdentifiers(alignmentType(), {"taLeftJustify", "taRightJustify", "taCenter"});
    // Speed is held to 1..100: 0 and -7 both become 1, 150 becomes 100.
    expectClamped(scroll, "Speed", {{0, 1}, {-7, 1}, {100, 100}, {150, 100}, {42, 42}, {1, 1}});
    expectClamped(scroll, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
}

TEST(ScrollTextModel, AnOlderProjectsGlyphBecomesThePicture) {
    const std::string older = "BM the older glyph", newer = "BM the picture";
    struct Case {
        const char* what;
        std::vector<NamedValue> props;
        std::string picture;
    };
    // The older Glyph's Data holds a 32-bit length and the bitmap bytes with no class name, unlike
    // Picture's Data, which names TBitmap first. An older glyph fills an empty Picture, does not
    // replace a Picture read before it, and a zero length fills nothing.
    for (const Case& c : std::vector<Case>{
             {"into an empty picture", {prop("Glyph.Data", binary(le32(older.size()) + older))}, older},
             {"never over a picture",
              {prop("Picture.Data", binary(bitmapPicture(newer))),
               prop("Glyph.Data", binary(le32(older.size()) + older))},
              newer},
             {"an empty glyph gives nothing", {prop("Glyph.Data", binary(le32(0)))}, ""},
         }) {
        SCOPED_TRACE(c.what);
        auto form = newMainWindow();
        readInto(*form, mainForm({}, {object("TOrbScrollText", "Scroll", c.props)}), controlRegistry());
        auto& scroll = component<TOrbScrollText>(*form, "Scroll");
        EXPECT_EQ(graphicBytes(scroll.picture), c.picture);
        // Glyph is reached through its property's object accessor and viewed as a Graphic to check
        // that it ends empty in every case.
        const PropInfo* glyph = scroll.classInfo().findProperty("Glyph");
        EXPECT_TRUE(static_cast<Graphic*>(glyph->object(scroll))->empty());
    }
}

TEST(ScrollTextModel, ReadFromAProject) {
    const std::string tile = "BM tile", side = "BM side";
    // Speed 250 is above the top and reads back as 100; Height 300 is kept, and the '' line stays
    // as an empty middle line.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Credits: TOrbScrollText\n"
        "    Left = 16\n"
        "    Height = 300\n"
        "    Color = clNavy\n"
        "    Font.Color = clYellow\n"
        "    BevelInner = bvNone\n"
        "    BevelOuter = bvLowered\n"
        "    BevelWidth = 3\n"
        "    BorderWidth = 2\n"
        "    Strings.Strings = (\n"
        "      'Made by'\n"
        "      ''\n"
        "      'the '#$263A' team')\n"
        "    Active = False\n"
        "    Speed = 250\n"
        "    ScrollDirection = asdLeftToRight\n"
        "    Alignment = taCenter\n"
        "    TextStyle = abtRaised\n"
        "    TextShadowColor = clBlack\n"
        "    TextMode = atmAntiAlias\n"
        "    FillStyle = afsGlyph\n"
        "    GradBeginColor = clWhite\n"
        "    GradEndColor = $00808000\n"
        "    GradStyle = agsDiamond\n"
        "    BGGlyph.Data = " +
        hex(bitmapPicture(tile)) +
        "\n"
        "    Transparent = True\n"
        "    Opacity = 30\n"
        "    Picture.Data = " +
        hex(bitmapPicture(side)) +
        "\n"
        "    GlyphLayout = aglGlyphBottom\n"
        "    Locked = True\n"
        "    GroupIndex = 4\n"
        "  end\n"
        "end\n");
    auto& scroll = component<TOrbScrollText>(*form, "Credits");
    EXPECT_EQ(scroll.left(), 16);
    EXPECT_EQ(scroll.height(), 300);
    // Colour names store red in the low byte: clNavy is 0x800000, clYellow 0x00FFFF, clBlack 0 and
    // clWhite 0xFFFFFF.
    EXPECT_EQ(scroll.color(), 0x800000);
    EXPECT_EQ(scroll.font().color, 0x00FFFF);
    EXPECT_EQ(scroll.bevelInner(), TPanelBevel::bvNone);
    EXPECT_EQ(scroll.bevelOuter(), TPanelBevel::bvLowered);
    EXPECT_EQ(scroll.bevelWidth(), 3);
    EXPECT_EQ(scroll.borderWidth(), 2);
    EXPECT_EQ(scroll.strings.lines, (std::vector<std::wstring>{L"Made by", L"", L"the \u263A team"}));
    EXPECT_FALSE(scroll.active());
    EXPECT_EQ(scroll.speed(), 100);
    EXPECT_EQ(scroll.scrollDirection(), TOrbScrollTextDirection::asdLeftToRight);
    EXPECT_EQ(scroll.alignment(), TAlignment::taCenter);
    EXPECT_EQ(scroll.textStyle(), TOrbCoolButtonTextStyle::abtRaised);
    EXPECT_EQ(scroll.textShadowColor(), 0);
    EXPECT_EQ(scroll.textMode(), TOrbTextRenderMode::atmAntiAlias);
    EXPECT_EQ(scroll.fillStyle(), TOrbFillStyle::afsGlyph);
    EXPECT_EQ(scroll.gradBeginColor(), 0xFFFFFF);
    EXPECT_EQ(scroll.gradEndColor(), 0x808000);
    EXPECT_EQ(scroll.gradStyle(), TOrbGradFillStyle::agsDiamond);
    EXPECT_EQ(graphicBytes(scroll.bgGlyph), tile);
    EXPECT_TRUE(scroll.transparent());
    EXPECT_EQ(scroll.opacity(), 30);
    EXPECT_EQ(graphicBytes(scroll.picture), side);
    EXPECT_EQ(scroll.glyphLayout(), TOrbGlyphLayout::aglGlyphBottom);
    EXPECT_TRUE(scroll.locked);
    EXPECT_EQ(scroll.groupIndex, 4u);
}
