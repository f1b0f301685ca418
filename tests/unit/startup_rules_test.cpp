// The start-up's decisions that need no window: the command line, where the
// project is looked for, which font files are taken, which page opens.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/StartupRules.h"

namespace orbtest {
namespace {

using Args = std::vector<std::wstring>;

// Holds one command line and the arguments it should split into. The label names the test instance
// through PrintTo and through the suite's name generator.
struct SplitCase {
    const char* label;
    std::wstring commandLine;
    Args arguments;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesTheArguments) { EXPECT_EQ(SplitCommandLine(GetParam().commandLine), GetParam().arguments); }

// A double quote toggles quoting and is itself dropped, so the text a"b c"d gives the single
// argument ab cd. Any control character separates like a space. An empty pair of quotes yields no
// argument, and an unclosed quote runs to the end. An empty line still yields one empty program
// name.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Split,
    ::testing::Values(
        SplitCase{"Plain", L"menuhost.exe a b", {L"menuhost.exe", L"a", L"b"}},
        SplitCase{"QuotedProgramAndArgument",
                  L"\"C:\\My Menu\\menuhost.exe\" \"D:\\disc one\\p.orb\" x",
                  {L"C:\\My Menu\\menuhost.exe", L"D:\\disc one\\p.orb", L"x"}},
        SplitCase{"QuotesInsideAnArgumentAreDropped", L"m a\"b c\"d", {L"m", L"ab cd"}},
        SplitCase{"AdjacentQuotedRuns", L"m \"a\"\"b\"", {L"m", L"ab"}},
        SplitCase{"PairOfQuotesBeforeAnArgumentIsSkipped", L"m \"\" x \"\"\"\"y", {L"m", L"x", L"y"}},
        SplitCase{"ControlCharactersSeparate",
                  L"m\ta\x01"
                  L"b\r\nc",
                  {L"m", L"a", L"b", L"c"}},
        SplitCase{"RunsOfSeparators", L"  m    a   ", {L"m", L"a"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", L"m \"a b", {L"m", L"a b"}},
        SplitCase{"NonAsciiIsPartOfAnArgument", L"m \u00FCber \u4E2D\u6587", {L"m", L"\u00FCber", L"\u4E2D\u6587"}},
        SplitCase{"EmptyQuotesBetweenArgumentsAreSkipped", L"m a \"\" b", {L"m", L"a", L"b"}},
        SplitCase{"TrailingEmptyQuotes", L"m a \"\"", {L"m", L"a"}},
        SplitCase{"NothingButTheProgram", L"menuhost.exe", {L"menuhost.exe"}}, SplitCase{"Empty", L"", {L""}}),
    [](const auto& info) { return std::string(info.param.label); });

struct ParseCase {
    const char* label;
    Args arguments;  // argument 0 is the program
    std::wstring projectPath, startPage;
    bool runAs;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class Parse : public ::testing::TestWithParam<ParseCase> {};

// Argument 0 is always skipped, so -runas in that place sets nothing. Each plain argument
// overwrites the project path, and -p takes the next argument whatever it is. Switches match only
// in lower case, so in -P Intro both are plain arguments and Intro, the later one, becomes the
// path.
TEST_P(Parse, ReadsTheArgumentsLeftToRight) {
    const auto& c = GetParam();
    CommandLineOptions o = ParseCommandLine(c.arguments);
    EXPECT_EQ(o.projectPath, c.projectPath);
    EXPECT_EQ(o.startPageName, c.startPage);
    EXPECT_EQ(o.runAsRequested, c.runAs);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Parse,
    ::testing::Values(ParseCase{"Nothing", {L"m.exe"}, L"", L"", false},
                      ParseCase{"ProgramIsNotAProject", {L"-runas"}, L"", L"", false},
                      ParseCase{"ProjectPath", {L"m.exe", L"x.orb"}, L"x.orb", L"", false},
                      ParseCase{"LastPlainArgumentWins", {L"m.exe", L"a.orb", L"b.orb"}, L"b.orb", L"", false},
                      ParseCase{"StartPage", {L"m.exe", L"-p", L"Intro"}, L"", L"Intro", false},
                      ParseCase{"LoneTrailingPageSwitch", {L"m.exe", L"-p"}, L"", L"", false},
                      ParseCase{"PageSwitchAfterProject", {L"m.exe", L"x.orb", L"-p"}, L"x.orb", L"", false},
                      ParseCase{"PageNameIsConsumed", {L"m.exe", L"-p", L"-runas"}, L"", L"-runas", false},
                      ParseCase{"LastPageWins", {L"m.exe", L"-p", L"a", L"-p", L"b"}, L"", L"b", false},
                      ParseCase{"RunAs", {L"m.exe", L"-runas"}, L"", L"", true},
                      ParseCase{"RunAsInCapitalsIsAPath", {L"m.exe", L"-RUNAS"}, L"-RUNAS", L"", false},
                      ParseCase{"PageSwitchInCapitalsIsAPath", {L"m.exe", L"-P", L"Intro"}, L"Intro", L"", false},
                      ParseCase{
                          "Everything", {L"m.exe", L"a.orb", L"-runas", L"-p", L"Home"}, L"a.orb", L"Home", true}),
    [](const auto& info) { return std::string(info.param.label); });

// Only the part after the last backslash or drive colon can carry an extension, and its last dot
// starts it, even as the name's first character, so .exe becomes .orb. A name without a dot gets
// .orb appended.
TEST(StartupRules, DefaultProjectPathReplacesTheProgramsExtension) {
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"C:\\Menu\\menuhost.exe", L"C:\\Menu\\menuhost.orb"},
        {L"C:\\Menu\\menu.host.EXE", L"C:\\Menu\\menu.host.orb"},
        {L"C:\\dir.v2\\menuhost", L"C:\\dir.v2\\menuhost.orb"},
        {L"D:menu.exe", L"D:menu.orb"},
        {L"D:.x\\menu", L"D:.x\\menu.orb"},
        {L"C:\\Menu\\.exe", L"C:\\Menu\\.orb"},
        {L"menuhost", L"menuhost.orb"},
    };
    for (const auto& [program, project] : cases) EXPECT_EQ(DefaultProjectPath(program), project);
}

// The folder is everything before the last backslash, or everything up to and including a drive
// colon. A bare name has an empty folder.
TEST(StartupRules, ProjectDirIsTheFolderWithoutTrailingBackslash) {
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"C:\\Menu\\menu.orb", L"C:\\Menu"},
        {L"C:\\menu.orb", L"C:"},
        {L"D:menu.orb", L"D:"},
        {L"\\\\server\\share\\disc\\m.orb", L"\\\\server\\share\\disc"},
        {L"menu.orb", L""},
    };
    for (const auto& [path, dir] : cases) EXPECT_EQ(ProjectDirOf(path), dir) << path;
}

// A name is taken when it has at least five characters and its last extension is one of the listed
// ones, in any case. .ttf alone has only four characters, and ttfxx has no dot.
TEST(StartupRules, FontFilesNeedFiveCharactersAndAKnownExtension) {
    for (const wchar_t* taken : {L"a.ttf", L"A.TTF", L"x.fon", L"x.fnt", L"x.ttc", L"x.fot", L"x.otf", L"x.mmm",
                                 L"x.pfb", L"x.pfm", L"Some Font.TtF", L"old.font.otf"})
        EXPECT_TRUE(IsProjectFontFile(taken)) << taken;
    for (const wchar_t* skipped : {L".ttf", L"a.tt", L"ab.txt", L"font.otf.bak", L"x.ttf2", L"noext", L"", L"ttfxx"})
        EXPECT_FALSE(IsProjectFontFile(skipped)) << skipped;
}

// The first name that is equal apart from case wins, so intro picks Intro at 1 rather than intro
// at 3, and the case folding reaches beyond ASCII. An empty, unknown or space-padded name keeps
// the start-up page, 2.
TEST(StartupRules, StartPageByNameWithoutRegardToCase) {
    auto form = newMainWindow();
    form->pages.lines = {L"Home", L"Intro", L"\u00DCber", L"intro"};
    form->setStartupPage(2);
    const std::vector<std::pair<std::wstring, int32_t>> cases = {
        {L"intro", 1}, {L"INTRO", 1}, {L"Home", 0}, {L"\u00FCber", 2}, {L"", 2}, {L"nope", 2}, {L"Intro ", 2},
    };
    for (const auto& [name, page] : cases) EXPECT_EQ(SelectStartPage(*form, name), page) << name;
}

// The program name is left out, and every other argument is wrapped in quotes and joined with
// spaces. -runas follows after a space, which leaves a leading space when there are no other
// arguments.
TEST(StartupRules, RelaunchQuotesEveryArgumentAndAddsTheMarker) {
    EXPECT_EQ(RelaunchParameters({L"m.exe"}), L" -runas");
    EXPECT_EQ(RelaunchParameters({L"m.exe", L"a.orb", L"-p", L"Two words"}), L"\"a.orb\" \"-p\" \"Two words\" -runas");
}

// The origin is half the difference, and C++ division truncates toward zero. (1024 - 409) / 2 =
// 307.5 gives 307, and (800 - 803) / 2 = -1.5 gives -1, not -2.
TEST(StartupRules, CentringRoundsTowardZero) {
    EXPECT_EQ(centredOrigin(1024, 408), 308);
    EXPECT_EQ(centredOrigin(1024, 409), 307);
    EXPECT_EQ(centredOrigin(800, 803), -1);
    EXPECT_EQ(centredOrigin(800, 801), 0);
}

TEST(StartupRules, OnlyAFontFileThatStartsAsItsKindReachesTheSystem) {
    struct Case {
        const wchar_t* name;
        std::vector<uint8_t> head;
        uint64_t size;
        bool taken;
    };
    // The first four bytes must match the kind named by the extension, so an MZ head passes for
    // .fon but not for .ttf. A head shorter than four bytes is refused, as is a size of 12 or a
    // size of 2 to the 32.
    for (const Case& c : std::vector<Case>{
             {L"a.ttf", {0, 1, 0, 0}, 5000, true},
             {L"A.OTF", {'O', 'T', 'T', 'O'}, 5000, true},
             {L"mac.ttf", {'t', 'r', 'u', 'e'}, 5000, true},
             {L"set.ttc", {'t', 't', 'c', 'f'}, 5000, true},
             {L"old.fon", {'M', 'Z', 0x90, 0}, 5000, true},
             {L"raw.fnt", {0, 3, 0, 0}, 5000, true},
             {L"type1.pfb", {0x80, 0x01, 0, 0}, 5000, true},
             {L"metrics.pfm", {0, 1, 0, 0}, 5000, true},
             {L"junk.ttf", {'x', 'x', 'x', 'x'}, 5000, false},
             {L"program.ttf", {'M', 'Z', 0, 0}, 5000, false},
             {L"tiny.ttf", {0, 1, 0, 0}, 12, false},
             {L"huge.ttf", {0, 1, 0, 0}, uint64_t(1) << 32, false},
             {L"cut.ttf", {0, 1}, 5000, false},
         })
        EXPECT_EQ(FontFileLooksRight(c.name, c.head, c.size), c.taken) << std::string(c.name, c.name + wcslen(c.name));
}

}  // namespace
}  // namespace orbtest
