/*
 * Tests action controls: password scrambling, splitting popup-menu lines, accelerator letters, and
 * everything a click or a mouse move sets off. Each test reads the FakeActionSystem log: music
 * control, minimising, sounds, password prompts, the action, page jumps and exit. Page provides a
 * visible main window with caption Menu and three pages, and sets the process macro cdrom to E:.
 * It restores the earlier macros when destroyed, so tests do not leak that setting. The remaining
 * tests read buttons from component trees to check property names, initial values, clamping and
 * how an old Glyph becomes the icon.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeActionSystem.h"
#include "TestSupport.h"
#include "actions/OrbActionControl.h"
#include "actions/OrbMacros.h"
#include "actions/OrbStaticActionControl.h"
#include "app/OrbForm.h"
#include "app/OrbResource.h"
#include "controls/OrbButton.h"

using namespace orb;
using namespace orbtest;

// The cases cover empty input, one to five characters, texts longer than five characters and bytes
// above 0x7F; empty text stores empty.
TEST(ScramblePassword, ChainsBytesAndSpellsGroupsOfFive) {
    struct Case {
        std::string text, stored;
    };
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"a", "PZAAAAAA"},
                                           {"ab", "P3LRAAAA"},
                                           {"abc", "P3L8ZAAA"},
                                           {"abcd", "P3L80KBA"},
                                           {"hello", "Q7ILQHSX"},
                                           {"secret", "NTWP3PKCVBAAAAAA"},
                                           {"0123456789", "F9EZHEY9PQYFWCPU"},
                                           {"\xE9t\xE9", "93NEBAAA"}})
        EXPECT_EQ(ScramblePassword(c.text), c.stored) << c.text;
}

// Only the first "-|{oRb}|-" splits a line, so later separators stay in the command. A line
// without the whole separator is all caption with an empty command.
TEST(PopupMenuLines, CaptionBeforeTheFirstSeparatorCommandAfterIt) {
    struct Case {
        std::wstring line, caption, command;
    };
    for (const Case& c : std::vector<Case>{
             {L"Read me-|{oRb}|-orb://open/%CDROM%/readme.txt", L"Read me", L"orb://open/%CDROM%/readme.txt"},
             {L"Just a caption", L"Just a caption", L""},
             {L"A-|{oRb}|-b-|{oRb}|-c", L"A", L"b-|{oRb}|-c"},
             {L"-|{oRb}|-http://example.org", L"", L"http://example.org"},
             {L"Half -|{oRb}", L"Half -|{oRb}", L""}}) {
        EXPECT_EQ(popupMenuCaption(c.line), c.caption) << c.line;
        EXPECT_EQ(popupMenuCommand(c.line), c.command) << c.line;
    }
}

// "&&" stands for a literal ampersand and is skipped; a final ampersand has no letter after it,
// which gives 0.
TEST(Accelerators, TheLetterAfterTheFirstSingleAmpersand) {
    EXPECT_EQ(acceleratorOf(L"&Start"), L'S');
    EXPECT_EQ(acceleratorOf(L"Fish && &Chips"), L'C');
    EXPECT_EQ(acceleratorOf(L"Fish && Chips"), 0);
    EXPECT_EQ(acceleratorOf(L"Trailing&"), 0);
}

namespace {

// The single byte is a marker, so the fake's "sound N" line shows which sound played.
void oneByteSound(TWaveData& data, uint8_t marker) { data.setData(&marker, 1); }

// A main window with its action system faked, in a process whose project folder is E:.
struct Page {
    // savedMacros is copied before cdrom is changed; it is also declared before form, so it is
    // initialised first.
    Page() : savedMacros(processMacroValues()) {
        processMacroValues().cdrom = L"E:";
        form->setCaption(L"Menu");
        form->setVisible(true);
        form->pageCount = 3;
    }
    ~Page() { processMacroValues() = savedMacros; }
    template <class T>
    T& add() {
        // insertComponent takes ownership and returns the inserted control; setParent places it on
        // the form, and the bounds give it a non-empty area.
        auto& c = static_cast<T&>(form->insertComponent(std::make_unique<T>(form.get())));
        c.setParent(form.get());
        c.setBounds(10, 10, 100, 30);
        return c;
    }
    MacroValues savedMacros;
    std::unique_ptr<TfrmMain> form = newMainWindow();
    // Declared after form because it is built from *form, and members are initialised in
    // declaration order.
    FakeActionSystem system{*form};
};

using Log = std::vector<std::wstring>;

}  // namespace

TEST(ClickSequence, RunsItsStepsInOrderForEachKindOfAction) {
    using enum TOrbActionType;
    using enum TOrbBGMusicControl;
    struct Case {
        const char* name;
        TOrbActionType type;
        TOrbBGMusicControl music;
        bool minimize, exitAfter;
        std::wstring parameter;
        Log expected;
    };
    // Expected lines leave out the leading OnClick, which the loop inserts. With stop-and-resume
    // the program is launched with waiting between "music stop" and "music play". Adding exit
    // replaces the resume with "close". An empty target, or a web address, gets no music handling.
    const std::vector<Case> cases = {
        {"plain run", aatRunProgram, amcNone, false, false, L"setup.exe", {L"exec open|setup.exe|two||1"}},
        {"stop and resume",
         aatRunProgram,
         amcStopAndResume,
         false,
         false,
         L"setup.exe",
         {L"music stop", L"launch setup.exe|two|1 wait", L"music play"}},
        {"stop and resume then exit",
         aatOpenDocument,
         amcStopAndResume,
         false,
         true,
         L"a.pdf",
         {L"music stop", L"launch a.pdf|two|1 wait", L"close"}},
        {"stop and resume needs a target", aatRunProgram, amcStopAndResume, false, false, L"", {}},
        {"stop and resume is nothing to a web address",
         aatGotoWeb,
         amcStopAndResume,
         false,
         false,
         L"http://x",
         {L"exec open|http://x|||1"}},
        {"minimised first",
         aatRunProgram,
         amcToggleBGMusic,
         true,
         false,
         L"p",
         {L"music play", L"minimize", L"exec open|p|two||1"}},
        {"hidden around a message", aatPopupMessage, amcNone, true, false, L"hi", {L"sysmsg hi|Menu|64 (hidden)"}},
        {"exit closes once", aatExit, amcNone, false, true, L"", {L"close"}},
        {"exit after a page switch", aatJumpToPage, amcNone, false, true, L"2", {L"close"}},
        {"no action does nothing, not even exit", aatNone, amcNone, false, true, L"", {}},
        {"picture", aatShowPicture, amcNone, false, false, L"", {L"picture"}},
        {"slide show with macros", aatSlideShow, amcNone, false, false, L"", {L"slides E:\\pics"}},
        {"control interaction reaches no system", aatControlIA, amcNone, false, false, L"", {}},
    };
    for (const Case& c : cases) {
        Page page;
        auto& button = page.add<TOrbButton>();
        button.actionType = c.type;
        button.bgMusicControl = c.music;
        button.minimizeBeforeAction = c.minimize;
        button.exitAfterAction = c.exitAfter;
        button.parameter = c.parameter;
        button.secondParam = L"two";
        // %CDROM% expands to Page's E:, which gives "slides E:\pics".
        button.ssPath = L"%CDROM%\\pics";
        // The handler writes into the system's log, so the expected log also shows where OnClick
        // comes relative to the action.
        button.onClick = [&](TOrbActionControl&) { page.system.log.push_back(L"OnClick"); };
        button.Click();
        Log expected = c.expected;
        expected.insert(expected.begin(), L"OnClick");
        EXPECT_EQ(page.system.log, expected) << c.name;
        // The window is checked even in the minimised and hidden-message cases: it must be visible
        // once the click ends.
        EXPECT_TRUE(page.form->visible()) << c.name;
        EXPECT_TRUE(button.visited) << c.name;
        // Only the page-jump case moves the page; its parameter "2" lies within Page's three
        // pages.
        EXPECT_EQ(page.form->activePage(), c.type == aatJumpToPage ? 2 : 0) << c.name;
    }
}

TEST(ClickSequence, DesignModeFiresOnlyTheClickEvent) {
    Page page;
    auto& button = page.add<TOrbButton>();
    button.actionType = TOrbActionType::aatExit;
    oneByteSound(button.mouseClickSound, 7);
    // In design mode only onClick runs: the system gets no sound and no exit, and entering the
    // control does not set mouseInside.
    button.setDesignMode(true);
    int clicks = 0;
    button.onClick = [&](TOrbActionControl&) { ++clicks; };
    button.Click();
    button.mouseEnter(false);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(page.system.log.empty());
    EXPECT_FALSE(button.mouseInside);
}

TEST(ClickSequence, PasswordIsAskedUntilRightThenNeverAgain) {
    Page page;
    auto& button = page.add<TOrbButton>();
    button.actionType = TOrbActionType::aatPopupMessage;
    button.parameter = L"welcome";
    button.password = ScramblePassword("hello");
    // Answers are used in order; previousTyped shows what the prompt was pre-filled with each
    // time: "" first, then the rejected "wrong".
    page.system.answers = {L"wrong", L"hello"};
    button.Click();
    EXPECT_EQ(page.system.log, (Log{L"password", L"password", L"sysmsg welcome|Menu|64"}));
    EXPECT_EQ(page.system.previousTyped, (std::vector<std::wstring>{L"", L"wrong"}));
    EXPECT_EQ(page.system.lastTitle, L"Menu");
    EXPECT_EQ(page.system.lastPrompt, effectiveText(TextId::PasswordPrompt));
    EXPECT_TRUE(button.unlocked);

    page.system.log.clear();
    // Once unlocked, the button runs its action without asking again.
    button.Click();
    EXPECT_EQ(page.system.log, (Log{L"sysmsg welcome|Menu|64"}));

    // A new design-mode round locks it again.
    button.setDesignMode(true);
    // Leaving design mode after entering it clears unlocked.
    button.setDesignMode(false);
    EXPECT_FALSE(button.unlocked);
}

TEST(ClickSequence, CancelledPasswordEndsTheClickAfterTheSound) {
    // AfterAction is overridden only to count calls; count is set right after add, before the
    // click.
    struct Counting final : TOrbButton {
        explicit Counting(Component* owner) : TOrbButton(owner) {}
        void AfterAction() override { ++*count; }
        int* count = nullptr;
    };
    Page page;
    int afterActions = 0;
    auto& counting = page.add<Counting>();
    counting.count = &afterActions;
    counting.actionType = TOrbActionType::aatRunProgram;
    counting.parameter = L"x.exe";
    counting.exitAfterAction = true;
    counting.password = ScramblePassword("pw");
    oneByteSound(counting.mouseClickSound, 9);
    counting.Click();
    // The click sound plays before the prompt; with no answer queued the prompt ends the click, so
    // there is no action, no AfterAction and no visit.
    EXPECT_EQ(page.system.log, (Log{L"sound 9", L"password"}));
    EXPECT_EQ(afterActions, 0);
    EXPECT_FALSE(counting.visited);
}

TEST(Sounds, OwnSoundElseTheWindowsCommonOneOnlyForControlsThatAct) {
    struct Case {
        const char* name;
        TOrbActionType type;
        TOrbBGMusicControl music;
        bool own, common, ignoreCommon;
        Log expected;
    };
    using enum TOrbActionType;
    using enum TOrbBGMusicControl;
    // A control's own sounds take precedence over the window's common ones, and common sounds can
    // be switched off. Without an action or a music switch nothing plays. Exit and eject use the
    // waiting form of the click sound.
    for (const Case& c : std::vector<Case>{
             {"own", aatPopupMessage, amcNone, true, true, false, {L"sound 1", L"sound 2"}},
             {"common", aatPopupMessage, amcNone, false, true, false, {L"sound 3", L"sound 4"}},
             {"common ignored", aatPopupMessage, amcNone, false, true, true, {}},
             {"no action, no sound", aatNone, amcNone, true, true, false, {}},
             {"music switch is an action", aatNone, amcToggleBGMusic, false, true, false, {L"sound 3", L"sound 4"}},
             {"exit waits for its sound", aatExit, amcNone, true, false, false, {L"sound 1", L"sound-wait 2"}},
             {"eject waits too", aatEject, amcNone, false, true, false, {L"sound 3", L"sound-wait 4"}}}) {
        Page page;
        auto& button = page.add<TOrbButton>();
        button.actionType = c.type;
        button.bgMusicControl = c.music;
        button.ignoreCommonSounds = c.ignoreCommon;
        if (c.own) {
            oneByteSound(button.mouseEnterSound, 1);
            oneByteSound(button.mouseClickSound, 2);
        }
        if (c.common) {
            oneByteSound(page.form->commonMouseEnterSound, 3);
            oneByteSound(page.form->commonMouseClickSound, 4);
        }
        button.mouseEnter(false);
        button.Click();
        Log sounds;
        // rfind from position 0 tests for a prefix, so both "sound" and "sound-wait" lines are
        // kept.
        for (const auto& line : page.system.log)
            if (line.rfind(L"sound", 0) == 0) sounds.push_back(line);
        EXPECT_EQ(sounds, c.expected) << c.name;
    }
}

TEST(MouseState, HoverAndPressFollowThePointerAndTheLeftButton) {
    Page page;
    auto& button = page.add<TOrbButton>();
    MouseState left;
    left.left = true;
    button.mouseEnter(false);
    EXPECT_TRUE(button.mouseInside);
    button.mouseDown(MouseButton::Left, left, 5, 5);
    EXPECT_TRUE(button.pressed);
    // Dragged off with the button held: released; back on: pressed again, without the enter sound.
    oneByteSound(button.mouseEnterSound, 5);
    // The action type makes the control eligible for sounds, so the empty log further down shows
    // that re-entering with the button held plays no enter sound.
    button.actionType = TOrbActionType::aatPopupMessage;
    button.mouseLeave(true);
    EXPECT_FALSE(button.pressed);
    EXPECT_FALSE(button.mouseInside);
    button.mouseEnter(true);
    EXPECT_TRUE(button.pressed);
    EXPECT_TRUE(page.system.log.empty());
    button.mouseUp(MouseButton::Left, MouseState{}, 5, 5);
    EXPECT_FALSE(button.pressed);
}

TEST(RightClick, LocatesTheTargetOrOpensTheMenuButNotOnStaticControls) {
    using enum TOrbActionType;
    Page page;
    auto& slides = page.add<TOrbButton>();
    slides.actionType = aatSlideShow;
    slides.rightClickToLocate = true;
    slides.ssPath = L"C:\\pics";
    slides.parameter = L"ignored";
    // For a slide show, locating opens ssPath and ignores parameter.
    slides.mouseDown(MouseButton::Right, MouseState{}, 1, 1);

    auto& document = page.add<TOrbButton>();
    document.actionType = aatOpenDocument;
    document.rightClickToLocate = true;
    document.parameter = L"doc.pdf";
    // The relative document path is located in the project folder, E:\.
    document.mouseDown(MouseButton::Right, MouseState{}, 1, 1);

    auto& quiet = page.add<TOrbStaticActionControl>();
    quiet.actionType = aatOpenDocument;
    quiet.rightClickToLocate = true;
    int downs = 0;
    quiet.onMouseDown = [&](TOrbActionControl&, MouseButton, const MouseState&, int32_t, int32_t) { ++downs; };
    // A static control locates nothing, but its onMouseDown handler still runs.
    quiet.mouseDown(MouseButton::Right, MouseState{}, 1, 1);

    EXPECT_EQ(page.system.log, (Log{L"exec explore|C:\\pics|||9", L"exec explore|E:\\|||9"}));
    EXPECT_EQ(downs, 1);
}

TEST(PopupMenu, ChoiceRunsTheLinesCommandAndNothingChosenOutsideEndsTheHover) {
    Page page;
    auto& button = page.add<TOrbButton>();
    button.actionType = TOrbActionType::aatPopupMenu;
    button.popupRightClick = true;
    button.popupMenuItems.lines = {L"Read me-|{oRb}|-orb://open/%CDROM%/readme.txt", L"Bare line"};

    page.system.menuChoice = 0;
    button.Click();
    page.system.menuChoice = 1;
    // popupRightClick makes a right button press open the same menu.
    button.mouseDown(MouseButton::Right, MouseState{}, 1, 1);
    // The bare line's choice does nothing.
    EXPECT_EQ(page.system.log,
              (Log{L"menu [Read me] [Bare line]", L"exec |E:\\readme.txt|||5", L"menu [Read me] [Bare line]"}));

    page.system.log.clear();
    button.mouseEnter(false);
    // -1 means nothing was chosen; together with the pointer outside, the hover state ends.
    page.system.menuChoice = -1;
    page.system.pointerStaysInside = false;
    button.ShowActionPopupMenu();
    EXPECT_FALSE(button.mouseInside);

    // With no lines, no menu is shown and nothing is logged.
    button.popupMenuItems.lines.clear();
    page.system.log.clear();
    button.ShowActionPopupMenu();
    EXPECT_TRUE(page.system.log.empty());
}

TEST(ActionControlProperties, ReadFromAProjectByName) {
    auto form = newMainWindow();
    // Dotted names such as CtrlIA.ControlType set fields of nested objects; an Opacity of 150 is
    // read back clamped to 100.
    readInto(
        *form,
        mainForm({}, {object("TOrbButton", "Go",
                             {prop("ActionType", ident("aatJumpToPage")), prop("Parameter", wstr(L"Two")),
                              prop("SS_Pause", Value::ofInt(7)), prop("Password", str("PZAAAAAA")),
                              prop("CtrlIA.ControlType", ident("iatImage")), prop("CtrlIA.ControlName", wstr(L"Pic")),
                              prop("PopupMenuItems.Strings", listOf({wstr(L"A-|{oRb}|-b")})),
                              prop("Style", ident("absFlat")), prop("Opacity", Value::ofInt(150)),
                              prop("Layout", ident("aglGlyphTop"))})}));
    auto* button = dynamic_cast<TOrbButton*>(form->findComponent("Go"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->actionType, TOrbActionType::aatJumpToPage);
    EXPECT_EQ(button->parameter, L"Two");
    EXPECT_EQ(button->ssPause, 7u);
    EXPECT_EQ(button->password, "PZAAAAAA");
    EXPECT_EQ(button->ctrlIA.controlType, TOrbControlIAType::iatImage);
    EXPECT_EQ(button->ctrlIA.controlName, L"Pic");
    EXPECT_EQ(button->popupMenuItems.lines, (std::vector<std::wstring>{L"A-|{oRb}|-b"}));
    EXPECT_EQ(button->style, TOrbButtonStyle::absFlat);
    EXPECT_EQ(button->opacity(), 100);
    EXPECT_EQ(button->layout, TOrbGlyphLayout::aglGlyphTop);
    // What a new button starts with.
    EXPECT_EQ(button->width(), 121);
    EXPECT_EQ(button->font().name, "Arial");
    EXPECT_EQ(button->font().size(), 9);
    EXPECT_TRUE(button->showHint);
    EXPECT_EQ(button->ssInfoFont.name, "Tahoma");
    EXPECT_EQ(button->ssInfoFont.color, 0x00FF00);
}

TEST(ButtonProperties, OpacityIsClampedAndANewIconForgetsTheTransparentColour) {
    TOrbButton button(nullptr);
    // setOpacity keeps values within 0 to 100.
    for (auto [set, read] : std::vector<std::pair<int, int>>{{150, 100}, {-5, 0}, {42, 42}}) {
        button.setOpacity(set);
        EXPECT_EQ(button.opacity(), read) << set;
    }
    // Assigning a new icon resets transparentColor from 0 to kClNone.
    EXPECT_EQ(button.transparentColor, 0);
    auto graphic = GraphicRegistry::instance().create("TBitmap");
    graphic->setFileBytes({'B', 'M'});
    button.imgIcon.setGraphic(std::move(graphic));
    EXPECT_EQ(button.transparentColor, kClNone);
}

TEST(ButtonProperties, AnOldProjectsGlyphBecomesTheIconUnlessOneIsSet) {
    const std::string bmp = "BM-some-bitmap";
    // Glyph.Data is a four-byte little-endian length followed by the bitmap bytes. The reader
    // moves those bytes into imgIcon and leaves Glyph empty.
    const std::string glyphData = le32(static_cast<uint32_t>(bmp.size())) + bmp;
    auto form = newMainWindow();
    readInto(*form, mainForm({}, {object("TOrbButton", "Old", {prop("Glyph.Data", binary(glyphData))})}));
    auto* old = dynamic_cast<TOrbButton*>(form->findComponent("Old"));
    ASSERT_NE(old, nullptr);
    ASSERT_FALSE(old->imgIcon.empty());
    EXPECT_EQ(stringOfBytes(old->imgIcon.graphic()->fileBytes()), bmp);
    const PropInfo* glyph = old->classInfo().findProperty("Glyph");
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(static_cast<Graphic*>(glyph->object(*old))->empty());
}

TEST(ActionControlProperties, TheBasesTableWithItsInitialValues) {
    TOrbStaticActionControl control(nullptr);
    // SS_FullScreen is a Bool row whose initial value reads as the integer 1; the Object rows
    // check the owned object's class, and the Event row checks only the kind.
    expectPublished(control, {{"ActionType", PropKind::Enum, Scalar{int64_t{0}}},
                              {"SS_Pause", PropKind::Integer, Scalar{int64_t{2}}},
                              {"SS_FullScreen", PropKind::Bool, Scalar{int64_t{1}}},
                              {"SS_WinWidth", PropKind::Integer, Scalar{int64_t{800}}},
                              {"SP_FadeTime", PropKind::Integer, Scalar{int64_t{1}}},
                              {"Parameter", PropKind::WideString, Scalar{std::wstring()}},
                              {"Password", PropKind::AnsiString, Scalar{std::string()}},
                              {"SS_InfoFont", PropKind::Object, {}, "TFont"},
                              {"PopupMenuItems", PropKind::Object, {}, "TTntStrings"},
                              {"OnMouseEnter", PropKind::Event}});
    // Order matters: each identifier's ordinal is its position here.
    expectIdentifiers(actionTypeType(),
                      {"aatNone", "aatRunProgram", "aatRunProgramAsAdmin", "aatOpenDocument", "aatExplore",
                       "aatGotoWeb", "aatMail", "aatPopupMessage", "aatShowPicture", "aatSlideShow", "aatControlIA",
                       "aatJumpToPage", "aatMinimize", "aatCopy", "aatPrint", "aatPopupMenu", "aatExit", "aatEject"});
    TOrbButton button(nullptr);
    // The same clamping as setOpacity, reached through the published table instead of the setter.
    expectClamped(button, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
}
