/*
 * Tests the action layer in two parts. First it calls the pure text helpers directly: show
 * commands, integer parsing, folder extraction, shell error texts, jump targets, link parsing,
 * decoding and the checks on where a link came from. Then it drives ActionDispatcher against
 * FakeActionSystem and compares the fake's recorded call strings with the expected ones. The
 * Dispatch fixture pins macro folders and an environment lookup, and resets texts to English. It
 * builds a visible form wired to the fake and restores everything in TearDown, so no test's
 * settings reach the next one.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeActionSystem.h"
#include "actions/ActionDispatch.h"
#include "actions/ActionText.h"
#include "actions/OrbMacros.h"
#include "app/OrbResource.h"
#include "controls/OrbButton.h"
#include "core/Text.h"

using namespace orb;
using orbtest::FakeActionSystem;

namespace {

using Calls = std::vector<std::wstring>;

// Fixture shared by every TEST_F below. Each test starts on page 1 of a form captioned "Menu",
// with %CDROM% standing for E: and the Windows folders fixed, so the expected strings can spell
// out full paths.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy is taken before any assignment below, and TearDown writes it back. Copying
        // after the assignments would "restore" the test values and leak them into later tests.
        saved_ = processMacroValues();
        MacroValues& v = processMacroValues();
        v.cdrom = L"E:";
        v.winDir = L"C:\\WINDOWS";
        v.sysDir = L"C:\\WINDOWS\\system32";
        v.desktop = L"C:\\Users\\ann\\Desktop";
        // Only LANG resolves and every other name gives an empty string. That is why
        // "%%ENV-LANG%%" in the first run-program case becomes "de".
        v.environment = [](const std::wstring& name) { return name == L"LANG" ? std::wstring(L"de") : std::wstring(); };
        // Clears any translation a previous test applied, so message expectations compare against
        // the built-in English texts.
        resetEffectiveTexts();
        form_->setCaption(L"Menu");
        form_->setVisible(true);
        // Five page names but a count of 3. Targets 0 through 3 are accepted (see JumpTargets), so
        // "Beyond" at index 4 lies past the count and is used to show that naming it does not move
        // the form.
        form_->pageCount = 3;
        form_->pages.lines = {L"Start", L"Second page", L"Tools", L"Extras", L"Beyond"};
        form_->setEffects(&sys_);
        // Every PREV and NEXT expectation counts from this starting page, and CommandLinks sets it
        // again before each link.
        form_->setActivePage(1);
    }
    void TearDown() override {
        // sys_ is declared after form_, so it is destroyed first. Unhooking here keeps the form
        // from holding a pointer to a destroyed fake while the fixture is torn down.
        form_->setEffects(nullptr);
        processMacroValues() = saved_;
        resetEffectiveTexts();
    }
    // Clears the log first, so the returned list holds only the calls made by this one action. A
    // fresh dispatcher is built on every call, so no dispatcher state carries over between
    // actions.
    Calls perform(TOrbActionType kind, const std::wstring& p1, const std::wstring& p2 = {},
                  TOrbWindowMode mode = TOrbWindowMode::awmNormal) {
        sys_.log.clear();
        ActionDispatcher(*form_, sys_).performAction(kind, p1, p2, mode);
        return sys_.log;
    }
    // Same pattern as perform, for link text. The default Menu origin permits every command, so
    // only RemotePagesGetNavigationOnly exercises refusals.
    Calls link(const std::wstring& text, LinkOrigin origin = LinkOrigin::Menu) {
        sys_.log.clear();
        ActionDispatcher(*form_, sys_).handleLink(text, origin);
        return sys_.log;
    }

    // Must stay declared before sys_: the fake is constructed from *form_, which would dereference
    // a null pointer if the order were swapped.
    std::unique_ptr<TOrbForm> form_ = std::make_unique<TOrbForm>(nullptr);
    FakeActionSystem sys_{*form_};

private:
    MacroValues saved_;
};

// Joins the recorded calls into one UTF-8 line, with each entry ended by "; ", so a failed
// expectation prints what the fake actually saw.
std::string show(const Calls& calls) {
    std::string s;
    for (const auto& c : calls) s += utf16ToUtf8(c) + "; ";
    return s;
}

}  // namespace

// These integers reappear as the last bar-separated field of the "exec" entries below. For
// example, the maximized run-program case ends in 3 and the hidden one in 0.
TEST(ActionText, WindowModesGiveShowCommands) {
    EXPECT_EQ(showCommandFor(TOrbWindowMode::awmNormal), 1);
    EXPECT_EQ(showCommandFor(TOrbWindowMode::awmMaximized), 3);
    EXPECT_EQ(showCommandFor(TOrbWindowMode::awmMinimized), 7);
    EXPECT_EQ(showCommandFor(TOrbWindowMode::awmHidden), 0);
}

// Leading spaces, a sign, and "$" or "0x" hex prefixes are accepted. Trailing spaces, fractions,
// words and a bare prefix give nullopt. The int32 range is enforced at both ends: -2147483648
// fits, while 2147483648 overflows to nullopt.
TEST(ActionText, IntegersAsTheProjectWritesThem) {
    const std::pair<const wchar_t*, std::optional<int32_t>> cases[] = {
        {L"3", 3},
        {L"  12", 12},
        {L"-4", -4},
        {L"+7", 7},
        {L"$1F", 31},
        {L"0x10", 16},
        {L"2147483647", 2147483647},
        {L"-2147483648", INT32_MIN},
        {L"2147483648", {}},
        {L"", {}},
        {L"-", {}},
        {L"3 ", {}},
        {L"prev", {}},
        {L"1.5", {}},
        {L"$", {}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parseInteger(text), want) << utf16ToUtf8(text);
}

// A name with no separator gives an empty folder, and a drive-relative name keeps just "E:". UNC
// paths lose only the file name.
TEST(ActionText, FolderPartOfAPath) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"E:\\setup\\run.exe", L"E:\\setup"},
        {L"E:\\run.exe", L"E:\\"},  // the root keeps its backslash
        {L"E:run.exe", L"E:"},
        {L"run.exe", L""},
        {L"\\\\server\\share\\run.exe", L"\\\\server\\share"},
        {L"\\run.exe", L"\\"},
        {L"E:\\a\\\\run.exe", L"E:\\a\\\\"},  // a doubled separator is left as found
        {L"", L""},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(folderOf(path), folder) << utf16ToUtf8(path);
}

// Every message starts with the quoted path, and the code only chooses the sentence appended after
// it. Several codes share a reason (0 and 8, 2 and 3, 27 and 31, 28 and 30). Codes with no reason,
// such as 1 and 12, give the first sentence alone.
TEST(ActionText, ShellErrorCodesPickTheirReason) {
    const std::wstring first = L"Unable to open 'C:\\x.exe'.";
    const std::pair<intptr_t, const wchar_t*> cases[] = {
        {0, L" Out of memory."},
        {8, L" Out of memory."},
        {2, L" The file or path doesn't exist."},
        {3, L" The file or path doesn't exist."},
        {5, L" The application doesn't exist or access denied."},
        {11, L" The executable file is invalid."},
        {26, L" A sharing violation occurred."},
        {27, L" There is no application associated with the given file name extension or protocol."},
        {31, L" There is no application associated with the given file name extension or protocol."},
        {28, L" DDE transaction failed."},
        {30, L" DDE transaction failed."},
        {32, L" Unable to locate required dynamic-link library."},
        {1, L""},
        {12, L""},
    };
    // Any translation applied earlier would otherwise change both halves of the message.
    resetEffectiveTexts();
    for (const auto& [code, reason] : cases) EXPECT_EQ(shellErrorMessage(L"C:\\x.exe", code), first + reason) << code;
}

// Only the two replaced entries change. "%s" in the opening receives the path and "%%" collapses
// to one percent sign. Code 5's reason was not replaced, so it still falls back to English. The
// reset at the end runs even after a failed EXPECT, since EXPECT does not abort.
TEST(ActionText, ReplacedTextsAreUsedForShellErrors) {
    TOrbTextTranslation t;
    t.texts[static_cast<size_t>(TextId::ActionCannotOpen)] = L"Impossible d'ouvrir \u00ab %s \u00bb (100%%).";
    t.texts[static_cast<size_t>(TextId::ActionFileNotFound)] = L"Fichier introuvable.";
    applyTextTranslation(t);
    EXPECT_EQ(shellErrorMessage(L"D:\\a.exe", 2),
              L"Impossible d'ouvrir \u00ab D:\\a.exe \u00bb (100%). Fichier introuvable.");
    EXPECT_EQ(shellErrorMessage(L"D:\\a.exe", 5),
              L"Impossible d'ouvrir \u00ab D:\\a.exe \u00bb (100%). The application doesn't exist or access denied.");
    resetEffectiveTexts();
}

// Arguments are parameter, active page, page count and the always-show-page-zero flag. Only
// uppercase PREV and NEXT are keywords, so "prev" is parsed as a number and rejected. Numbers 0
// through 3 are accepted for a count of 3, while 4, -1 and words give no target.
TEST(ActionText, JumpTargets) {
    struct Case {
        const wchar_t* parameter;
        int32_t active;
        bool pageZeroAlways;
        std::optional<int32_t> target;
    };
    const Case cases[] = {
        {L"PREV", 2, false, 1},  {L"PREV", 1, false, 0}, {L"PREV", 1, true, 1},    // page zero shows anyway
        {L"PREV", 0, false, {}}, {L"NEXT", 2, false, 3}, {L"NEXT", 3, false, {}},  // no wrap-around
        {L"prev", 2, false, {}}, {L"0", 2, false, 0},    {L"3", 0, false, 3},
        {L"4", 0, false, {}},    {L"-1", 0, false, {}},  {L"two", 0, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jumpTarget(c.parameter, c.active, 3, c.pageZeroAlways), c.target)
            << utf16ToUtf8(c.parameter) << " from " << c.active;
}

TEST(ActionText, LinksSplitIntoCommandAndArgument) {
    struct Case {
        const wchar_t* link;
        bool command;
        const wchar_t* name;
        const wchar_t* argument;
    };
    const Case cases[] = {
        {L"orb://exit", true, L"exit", L""},
        {L"ORB://EXIT/", true, L"exit", L""},
        {L"Orb://Page/ Tools /", true, L"page", L"Tools"},
        {L"orb:// Run /a/b.exe|x", true, L"run", L"a/b.exe|x"},
        {L"orb:///", true, L"", L""},
        {L"orb://", false, L"", L""},  // the trailing "/" goes first: no scheme is left
        {L"http://example.com/", false, L"", L""},
        {L"orb:/exit", false, L"", L""},
    };
    for (const auto& c : cases) {
        ParsedLink p = parseLink(c.link);
        EXPECT_EQ(p.isCommand, c.command) << utf16ToUtf8(c.link);
        EXPECT_EQ(p.command, c.name) << utf16ToUtf8(c.link);
        EXPECT_EQ(p.argument, c.argument) << utf16ToUtf8(c.link);
    }
}

// pathDecoded turns forward slashes into backslashes and %20 into a space, but leaves macros, %22
// and entities alone. fullyDecoded also turns %22 and &quot; into quotes and &nbsp; into a space.
// splitProgram cuts only at the first bar, so "-x|-y" stays together as the parameters.
TEST(ActionText, Decodings) {
    EXPECT_EQ(pathDecoded(L"%CDROM%/docs/read%20me.txt"), L"%CDROM%\\docs\\read me.txt");
    EXPECT_EQ(pathDecoded(L"a%22b&quot;"), L"a%22b&quot;");
    EXPECT_EQ(fullyDecoded(L"%22C:/Program%20Files%22&nbsp;&quot;x&quot;"), L"\"C:\\Program Files\" \"x\"");
    EXPECT_EQ(splitProgram(L"a.exe|-x|-y"), std::make_pair(std::wstring(L"a.exe"), std::wstring(L"-x|-y")));
    EXPECT_EQ(splitProgram(L"a.exe"), std::make_pair(std::wstring(L"a.exe"), std::wstring()));
}

TEST(ActionText, RemotePagesCannotStartPrograms) {
    const LinkCommand all[] = {LinkCommand::Run,      LinkCommand::RunAs, LinkCommand::Open,   LinkCommand::Explore,
                               LinkCommand::Page,     LinkCommand::Copy,  LinkCommand::Print,  LinkCommand::Message,
                               LinkCommand::Minimize, LinkCommand::Exit,  LinkCommand::Unknown};
    for (LinkCommand c : all) {
        bool starts = c == LinkCommand::Run || c == LinkCommand::RunAs || c == LinkCommand::Open ||
                      c == LinkCommand::Explore || c == LinkCommand::Unknown;
        EXPECT_TRUE(linkCommandAllowed(c, LinkOrigin::Menu));
        EXPECT_TRUE(linkCommandAllowed(c, LinkOrigin::LocalPage));
        EXPECT_EQ(linkCommandAllowed(c, LinkOrigin::RemotePage), !starts) << static_cast<int>(c);
    }
    const std::pair<const wchar_t*, bool> addresses[] = {
        {L"http://example.com/", true},
        {L"HTTPS://example.com", true},
        {L"mailto:a@b.c", true},
        {L"www.example.com", true},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"ms-settings:", false},
        {L"\\\\host\\share\\x.exe", true},
    };
    for (const auto& [address, allowed] : addresses) {
        EXPECT_EQ(linkAddressAllowed(address, LinkOrigin::RemotePage), allowed) << utf16ToUtf8(address);
        EXPECT_TRUE(linkAddressAllowed(address, LinkOrigin::LocalPage));
    }
}

TEST_F(Dispatch, ActionsReachTheShellAndTheWindow) {
    using enum TOrbActionType;
    struct Case {
        TOrbActionType kind;
        const wchar_t* p1;
        const wchar_t* p2;
        TOrbWindowMode mode;
        Calls want;
    };
    const auto normal = TOrbWindowMode::awmNormal;
    // Entries after aatJumpToPage are expected to log nothing through the fake. Copy and print
    // pass 1 only for the exact uppercase "CONLY", and eject logs a close before the eject of
    // drive E.
    const Case cases[] = {
        {aatRunProgram,
         L"%CDROM%\\setup\\run.exe",
         L"/lang=%%ENV-LANG%%",
         TOrbWindowMode::awmMaximized,
         {L"exec open|E:\\setup\\run.exe|/lang=de|E:\\setup|3"}},
        {aatRunProgram, L"%cdrom%\\run.exe", L"", TOrbWindowMode::awmHidden, {L"exec open|E:\\run.exe||E:\\|0"}},
        {aatRunProgram, L"", L"x", normal, {}},
        {aatRunProgramAsAdmin, L"", L"x", normal, {}},
        {aatOpenDocument, L"%CDROM%\\a.pdf", L"ignored", TOrbWindowMode::awmHidden, {L"exec |E:\\a.pdf|||5"}},
        {aatOpenDocument, L"", L"", normal, {}},
        {aatExplore, L"", L"", normal, {L"exec explore|E:\\|||9"}},
        {aatExplore, L"%WinDir%", L"1", normal, {L"exec explore|C:\\WINDOWS|||3"}},
        {aatExplore, L"%WinDir%", L"2", normal, {L"exec open|C:\\WINDOWS|||9"}},
        {aatExplore, L"%WinDir%", L"3", normal, {L"exec open|C:\\WINDOWS|||3"}},
        {aatExplore, L"%WinDir%", L"many", normal, {L"exec explore|C:\\WINDOWS|||9"}},
        {aatGotoWeb, L"www.example.com", L"", normal, {L"exec open|http://www.example.com|||1"}},
        {aatGotoWeb, L"mailto:a@b.c", L"", normal, {L"exec open|mailto:a@b.c|||1"}},
        {aatGotoWeb, L"", L"", normal, {L"exec open|about:blank|||1"}},
        {aatGotoWeb, L"%CDROM%", L"", normal, {L"exec open|http://%CDROM%|||1"}},  // no macros in addresses
        {aatMail, L"a@b.c", L"Hello there", normal, {L"exec open|mailto:a@b.c?subject=Hello%20there|||1"}},
        {aatMail, L"a@b.c", L"", normal, {L"exec open|mailto:a@b.c?subject=|||1"}},
        {aatPopupMessage, L"", L"", normal, {}},
        {aatJumpToPage, L"", L"", normal, {}},
        {aatMinimize, L"", L"", normal, {L"minimize"}},
        {aatCopy, L"CONLY", L"", normal, {L"copy 1"}},
        {aatCopy, L"conly", L"", normal, {L"copy 0"}},
        {aatPrint, L"CONLY", L"", normal, {L"print 1"}},
        {aatPrint, L"", L"", normal, {L"print 0"}},
        {aatExit, L"", L"", normal, {L"close"}},
        {aatEject, L"", L"", normal, {L"close", L"eject E"}},
        {aatShowPicture, L"a.jpg", L"", normal, {}},
        {aatSlideShow, L"pics", L"", normal, {}},
        {aatControlIA, L"x", L"", normal, {}},
        {aatPopupMenu, L"x", L"", normal, {}},
        {aatNone, L"x", L"", normal, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(perform(c.kind, c.p1, c.p2, c.mode), c.want)
            << static_cast<int>(c.kind) << " " << utf16ToUtf8(c.p1) << " got " << show(sys_.log);
}

// Backslash escapes in the text become real control characters. Only the exact lowercase "warning"
// selects 48, so "Warning" gets 64. An escape above 255 ("\400") is reported as a failure instead
// of being shown. With sysMsgBox off, the text goes to the menu's own box without a caption or
// style.
TEST_F(Dispatch, PopupMessagesUnescapeAndPickTheirBox) {
    using enum TOrbActionType;
    EXPECT_EQ(perform(aatPopupMessage, L"Two\\nlines", L"warning"), Calls{L"sysmsg Two\nlines|Menu|48"});
    EXPECT_EQ(perform(aatPopupMessage, L"Hi", L"Warning"), Calls{L"sysmsg Hi|Menu|64"});
    EXPECT_EQ(perform(aatPopupMessage, L"bad \\400", L"warning"), Calls{L"failure Numeric constant too large."});
    form_->sysMsgBox = false;
    EXPECT_EQ(perform(aatPopupMessage, L"Tab\\there", L"warning"), Calls{L"menumsg Tab\there"});
}

// A result of 32 or less produces a second, reported entry, while 33 logs only the exec. The path
// goes into the message verbatim: its backslashes are not read as escapes and its quotes are kept.
TEST_F(Dispatch, ShellErrorsKeepThePathIntact) {
    sys_.shellResult = 2;
    // \n and \t in the path must not become a line break and a tab.
    Calls got = perform(TOrbActionType::aatRunProgram, L"%CDROM%\\new\\tools\\run.exe");
    ASSERT_EQ(got.size(), 2u) << show(got);
    EXPECT_EQ(got[1], L"sysmsg Unable to open 'E:\\new\\tools\\run.exe'. The file or path doesn't exist.|Menu|48");
    sys_.shellResult = 33;
    EXPECT_EQ(perform(TOrbActionType::aatOpenDocument, L"x.txt").size(), 1u);
    sys_.shellResult = 32;
    got = perform(TOrbActionType::aatOpenDocument, L"\"q\".txt");
    ASSERT_EQ(got.size(), 2u) << show(got);
    EXPECT_EQ(got[1], L"sysmsg Unable to open '\"q\".txt'. Unable to locate required dynamic-link library.|Menu|48");
}

// The first call succeeds with the fake's default result and logs a runas entry carrying the
// folder and the minimized show command. Of the failure results set below, only the second
// produces a report. When one is made, it quotes the path unexpanded. With sys_.major at 5, the
// same request becomes a plain "exec open" with the normal show command.
TEST_F(Dispatch, ElevatedRuns) {
    using enum TOrbActionType;
    EXPECT_EQ(perform(aatRunProgramAsAdmin, L"%CDROM%\\a\\setup.exe", L"-q", TOrbWindowMode::awmMinimized),
              Calls{L"runas E:\\a\\setup.exe|-q|E:\\a|7"});
    sys_.elevated = {false, 5, 1223};  // the user said no: nothing to report
    EXPECT_EQ(perform(aatRunProgramAsAdmin, L"%CDROM%\\setup.exe").size(), 1u);
    sys_.elevated = {false, 2, 2};
    Calls got = perform(aatRunProgramAsAdmin, L"%CDROM%\\setup.exe");
    ASSERT_EQ(got.size(), 2u) << show(got);
    // The report names the path as the project wrote it.
    EXPECT_EQ(got[1], L"sysmsg Unable to open '%CDROM%\\setup.exe'. The file or path doesn't exist.|Menu|48");
    sys_.elevated = {false, 42, 5};
    EXPECT_EQ(perform(aatRunProgramAsAdmin, L"%CDROM%\\setup.exe").size(), 1u);
    sys_.major = 5;
    EXPECT_EQ(perform(aatRunProgramAsAdmin, L"%CDROM%\\setup.exe", L"-q"), Calls{L"exec open|E:\\setup.exe|-q|E:\\|1"});
}

// NEXT moves from 1 to 2, then stops at 3 instead of wrapping, and PREV at page 0 stays put. Once
// page zero is always shown, PREV from page 1 leaves the form on page 1.
TEST_F(Dispatch, JumpsStayInsideThePages) {
    perform(TOrbActionType::aatJumpToPage, L"NEXT");
    EXPECT_EQ(form_->activePage(), 2);
    perform(TOrbActionType::aatJumpToPage, L"NEXT");
    perform(TOrbActionType::aatJumpToPage, L"NEXT");
    EXPECT_EQ(form_->activePage(), 3);
    perform(TOrbActionType::aatJumpToPage, L"0");
    EXPECT_EQ(form_->activePage(), 0);
    perform(TOrbActionType::aatJumpToPage, L"PREV");
    EXPECT_EQ(form_->activePage(), 0);
    form_->setActivePage(1);
    form_->setAlwaysShowPageZero(true);
    perform(TOrbActionType::aatJumpToPage, L"PREV");
    EXPECT_EQ(form_->activePage(), 1);
}

// Run links split the program at the first bar and turn slashes into backslashes on both sides,
// while runas also decodes entities. Page names match case-insensitively after %20 decoding, and
// "beyond" (index 4) is rejected. Message text keeps slashes and %20 literally and only unescapes
// backslashes. Unknown commands do nothing, and non-orb text is opened as an address.
TEST_F(Dispatch, CommandLinks) {
    struct Case {
        const wchar_t* link;
        Calls want;
        int32_t page;
    };
    const Case cases[] = {
        {L"ORB://EXIT", {L"close"}, 1},
        {L"orb://minimize/", {L"minimize"}, 1},
        {L"orb://run/%CDROM%/tools/x.exe|/a%20/b", {L"exec open|E:\\tools\\x.exe|\\a \\b|E:\\tools|1"}, 1},
        {L"orb://runas/%CDROM%/setup.exe|&quot;a&nbsp;b&quot;", {L"runas E:\\setup.exe|\"a b\"|E:\\|1"}, 1},
        {L"orb://open/%CDROM%/docs/read%20me.pdf", {L"exec |E:\\docs\\read me.pdf|||5"}, 1},
        {L"orb://explore/%CDROM%/docs", {L"exec explore|E:\\docs|||9"}, 1},
        {L"orb://page/sECOND%20PAGE/", {}, 1},
        {L"orb://page/tools", {}, 2},
        {L"orb://page/extras", {}, 3},
        {L"orb://page/beyond", {}, 1},  // past PageCount
        {L"orb://page/next", {}, 2},
        {L"orb://page/nowhere", {}, 1},
        {L"orb://copy/noframe", {L"copy 1"}, 1},
        {L"orb://copy/NoFrame", {L"copy 1"}, 1},
        {L"orb://print", {L"print 0"}, 1},
        {L"orb://message/Hello\\nworld", {L"sysmsg Hello\nworld|Menu|64"}, 1},
        {L"orb://message/a/b%20c", {L"sysmsg a/b%20c|Menu|64"}, 1},
        {L"orb://format/c", {}, 1},
        {L"orb:///", {}, 1},
        {L"", {}, 1},
        {L"http://example.com/", {L"exec open|http://example.com/|||1"}, 1},
        {L"www.example.com", {L"exec open|http://www.example.com|||1"}, 1},
    };
    for (const auto& c : cases) {
        // Reset before each link so every page expectation is judged from page 1, independent of
        // earlier cases.
        form_->setActivePage(1);
        EXPECT_EQ(link(c.link), c.want) << utf16ToUtf8(c.link) << " got " << show(sys_.log);
        EXPECT_EQ(form_->activePage(), c.page) << utf16ToUtf8(c.link);
    }
}

// Run, runas, open and explore links, file URLs and drive paths log nothing from a remote page,
// while exit, message and web addresses still work. A page link is also allowed and moves the form
// from 1 to 2. The final local-page case shows that the same run link works once the origin
// changes.
TEST_F(Dispatch, RemotePagesGetNavigationOnly) {
    const std::pair<const wchar_t*, Calls> cases[] = {
        {L"orb://run/C:/Windows/system32/cmd.exe|/c%20del", {}},
        {L"orb://runas/%SysDir%/cmd.exe", {}},
        {L"orb://open/%SysDir%/calc.exe", {}},
        {L"orb://explore/%5C%5Chost/share", {}},
        {L"file:///C:/Windows/system32/calc.exe", {}},
        {L"C:\\Windows\\system32\\calc.exe", {}},
        {L"orb://exit", {L"close"}},
        {L"orb://message/hi", {L"sysmsg hi|Menu|64"}},
        {L"https://example.com/", {L"exec open|https://example.com/|||1"}},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(link(text, LinkOrigin::RemotePage), want) << utf16ToUtf8(text) << " got " << show(sys_.log);
    EXPECT_EQ(link(L"orb://page/tools", LinkOrigin::RemotePage), Calls{});
    EXPECT_EQ(form_->activePage(), 2);
    EXPECT_EQ(link(L"orb://run/%CDROM%/a.exe", LinkOrigin::LocalPage), Calls{L"exec open|E:\\a.exe||E:\\|1"});
}

// The folder holding the target is opened in explore mode. A bare name with no folder falls back
// to the %CDROM% root, and an empty explore target means that root too. Web and jump actions have
// no folder and log nothing.
TEST_F(Dispatch, LocateOpensTheTargetsFolder) {
    using enum TOrbActionType;
    const std::tuple<TOrbActionType, const wchar_t*, Calls> cases[] = {
        {aatRunProgram, L"%CDROM%\\bin\\a.exe", {L"exec explore|E:\\bin|||9"}},
        {aatRunProgramAsAdmin, L"%WinDir%\\a.exe", {L"exec explore|C:\\WINDOWS|||9"}},
        {aatOpenDocument, L"a.pdf", {L"exec explore|E:\\|||9"}},  // no folder: the project's
        {aatExplore, L"", {L"exec explore|E:\\|||9"}},
        {aatExplore, L"%SysDir%", {L"exec explore|C:\\WINDOWS\\system32|||9"}},
        {aatGotoWeb, L"www.example.com", {}},
        {aatJumpToPage, L"2", {}},
    };
    for (const auto& [kind, parameter, want] : cases) {
        sys_.log.clear();
        ActionDispatcher(*form_, sys_).locateTarget(kind, parameter);
        EXPECT_EQ(sys_.log, want) << static_cast<int>(kind) << " got " << show(sys_.log);
    }
}

// Traced: the first toggle plays and the second stops, and amcNone and amcStopAndResume log
// nothing while stopped. After loop is set, play logs "play loop" and stop logs "stop". The last
// toggle plays again with loop, giving five entries in all.
TEST_F(Dispatch, BackgroundMusicSwitch) {
    ActionDispatcher d(*form_, sys_);
    d.controlBackgroundMusic(TOrbBGMusicControl::amcToggleBGMusic);
    d.controlBackgroundMusic(TOrbBGMusicControl::amcToggleBGMusic);
    d.controlBackgroundMusic(TOrbBGMusicControl::amcNone);
    d.controlBackgroundMusic(TOrbBGMusicControl::amcStopAndResume);
    form_->loop = true;
    d.controlBackgroundMusic(TOrbBGMusicControl::amcPlayBGMusic);
    d.controlBackgroundMusic(TOrbBGMusicControl::amcStopBGMusic);
    d.controlBackgroundMusic(TOrbBGMusicControl::amcToggleBGMusic);
    EXPECT_EQ(sys_.log, (Calls{L"music play", L"music stop", L"music play loop", L"music stop", L"music play loop"}));
}

TEST_F(Dispatch, LaunchingExpandsAndWaitsOnlyWhenAsked) {
    struct Case {
        const wchar_t* file;
        const wchar_t* parameters;
        uint32_t major;
        bool wait;
        Calls want;
    };
    const Case cases[] = {
        {L"%CDROM%\\setup.exe", L"/dir=%WinDir%", 10, true, {L"launch E:\\setup.exe|/dir=C:\\WINDOWS|1 wait"}},
        {L"notes.txt", L"", 10, false, {L"launch notes.txt||1"}},
        {L"", L"x", 10, true, {}},
        // Version 4 opens addresses through the plain call and never waits for them.
        {L"http://example.com", L"x", 4, true, {L"exec open|http://example.com|||1"}},
        {L"HTTP://example.com", L"", 4, true, {L"launch HTTP://example.com||1 wait"}},
        {L"https://example.com", L"", 5, true, {L"launch https://example.com||1 wait"}},
    };
    for (const auto& c : cases) {
        sys_.log.clear();
        sys_.major = c.major;
        ActionDispatcher(*form_, sys_).launchProgram(c.file, c.parameters, TOrbWindowMode::awmNormal, c.wait);
        EXPECT_EQ(sys_.log, c.want) << utf16ToUtf8(c.file) << " got " << show(sys_.log);
    }
}

// Before any fake exists for the form, the wrappers do nothing and LaunchProgram returns false.
// Once a FakeActionSystem is built for the same form, the identical calls reach it. The hidden
// mode shows up as show command 0 in the launch entry.
TEST(DispatchWrappers, AWindowWithoutASystemDoesNothing) {
    TOrbForm form(nullptr);
    PerformAction(form, TOrbActionType::aatExit, L"", L"", TOrbWindowMode::awmNormal);
    HandleLink(form, L"orb://exit", LinkOrigin::Menu);
    EXPECT_FALSE(LaunchProgram(form, L"x.exe", L"", TOrbWindowMode::awmNormal, false));
    FakeActionSystem system(form);
    PerformAction(form, TOrbActionType::aatExit, L"", L"", TOrbWindowMode::awmNormal);
    HandleLink(form, L"orb://minimize", LinkOrigin::Menu);
    EXPECT_TRUE(LaunchProgram(form, L"x.exe", L"", TOrbWindowMode::awmHidden, false));
    EXPECT_EQ(system.log, (Calls{L"close", L"minimize", L"launch x.exe||0"}));
}

// A path of only spaces and tabs logs nothing at all. Otherwise macros are expanded and the slide
// request is logged. When the fake reports no images, a warning names the expanded folder, whose
// "\n" and "\t" must not turn into control characters.
TEST_F(Dispatch, ASlideShowOfNothingSaysSoAndABlankFolderDoesNothing) {
    TOrbButton button(form_.get());
    struct Case {
        const wchar_t* path;
        bool found;
        Calls want;
    };
    const Case cases[] = {
        {L"  \t", true, {}},
        {L"%CDROM%\\pics", true, {L"slides E:\\pics"}},
        // The folder's backslashes stay as they are in the message.
        {L"%CDROM%\\new\\tables",
         false,
         {L"slides E:\\new\\tables", L"sysmsg Unable to find any supported image file in E:\\new\\tables.|Menu|48"}},
    };
    for (const Case& c : cases) {
        sys_.log.clear();
        sys_.slidesFound = c.found;
        button.ssPath = c.path;
        ActionDispatcher(*form_, sys_).runSlideShow(button);
        EXPECT_EQ(sys_.log, c.want) << utf16ToUtf8(c.path) << " got " << show(sys_.log);
    }
}
