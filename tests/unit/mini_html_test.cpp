// The mini HTML renderer laid out with fixed metrics (HtmlTestSurface.h):
// 6 pixels a character and 13 a line at 8 points, so every position below is
// worked out by hand from the layout rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "HtmlTestSurface.h"
#include "controls/HtmlPictures.h"
#include "controls/HtmlText.h"
#include "controls/WyMiniHtml2.h"
#include "fixtures/pictures/PictureFiles.h"

using namespace orb;
using orbtest::FixedMeasurer;
using orbtest::RecordingPainter;

namespace {

// Test wrapper that owns a renderer laid out with fixed metrics at a chosen width and 300 pixels
// high. Passing markup loads it at once; empty markup leaves loading to load or LoadHtml.
struct Html {
    explicit Html(int32_t width, std::wstring_view markup = {}) {
        renderer.Width = width;
        renderer.Height = 300;
        if (!markup.empty()) renderer.loadText(markup);
    }
    void load(std::wstring_view markup) { renderer.loadText(markup); }
    // The n-th element showing this word (0 the first).
    const aText& word(std::wstring_view w, int n = 0) const {
        // Skips aSpace elements (which derive from aText) and counts down n across matches, so
        // word(w, 1) returns the second element showing w, in element order.
        for (const auto& e : renderer.Elements())
            if (auto* t = dynamic_cast<const aText*>(e.get()); t && !dynamic_cast<const aSpace*>(t) && t->word() == w)
                if (n-- == 0) return *t;
        // A missing word records a failure but keeps the test running, returning one shared empty
        // element whose positions are meaningless.
        ADD_FAILURE() << "no word " << utf16ToUtf8(w);
        static aText none(const_cast<TWyMiniHtml2&>(renderer), L"");
        return none;
    }
    template <class T>
    std::vector<const T*> all() const {
        std::vector<const T*> found;
        for (const auto& e : renderer.Elements())
            if (auto* t = dynamic_cast<const T*>(e.get())) found.push_back(t);
        return found;
    }
    RecordingPainter paint() {
        RecordingPainter p;
        renderer.PaintElements(p);
        return p;
    }
    // Declared before renderer on purpose: members are built in declaration order, and the
    // renderer takes this measurer by reference in its constructor.
    FixedMeasurer measurer;
    TWyMiniHtml2 renderer{measurer};
};

std::wstring words(const std::vector<std::wstring>& pieces) {
    std::wstring out;
    for (const auto& p : pieces) out += L"[" + p + L"]";
    return out;
}

// Runs a piece of markup text through the same three steps the renderer uses: entity replacement,
// then line joining, then splitting. Each piece is shown in brackets so spaces become visible.
std::wstring split(std::wstring_view run) {
    std::vector<std::wstring> pieces;
    splitRun(joinRunLines(replaceEntities(run)), [&](std::wstring_view p, bool) { pieces.emplace_back(p); });
    return words(pieces);
}

}  // namespace

// ---- text rules ----------------------------------------------------------------

TEST(MiniHtmlText, TagNamesAreReadInLowerCaseAndCategorySevenIsNotRecognised) {
    struct Case {
        const wchar_t* name;
        int32_t code;
    };
    const Case cases[] = {{L"b", kTagB},         {L"B", kTagB},       {L"/b", -kTagB},       {L"/TD", -kTagTd},
                          {L"Table", kTagTable}, {L"html", kTagNone}, {L"/title", kTagNone}, {L"script", kTagNone},
                          {L"bold", kTagNone},   {L"", kTagNone},     {L"/", kTagNone},      {L"hi", kTagHi}};
    // Case is ignored, a closing tag gives the negated code, and unknown or empty names give
    // kTagNone.
    for (const Case& c : cases) EXPECT_EQ(htmlTagCode(c.name), c.code) << utf16ToUtf8(c.name);
    // Passing 0xFF as the second argument makes "title" come back as kTagTitle.
    EXPECT_EQ(htmlTagCode(L"title", 0xFF), kTagTitle);
}

TEST(MiniHtmlText, EntitiesAreReplacedEachUntilNoneIsLeftInTheirOrder) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // Each entity is replaced across the whole string before the next entity in a fixed order, and
    // the loop repeats until nothing changes. So "&amp;amp;amp;" shrinks to "&" across passes, but
    // "&amp;lt;" stops at "&lt;" because "&lt;" was already handled in that pass. Entities outside
    // the list, and ones missing their semicolon, stay as written.
    const Case cases[] = {
        {L"a&nbsp;b", L"a b"},
        {L"&lt;b&gt;", L"<b>"},
        {L"&amp;lt;", L"&lt;"},  // "&lt;" had its turn before "&amp;"
        {L"&amp;amp;amp;", L"&"},
        {L"&amp;quot;", L"\""},  // "&quot;" comes after "&amp;"
        {L"&copy;&reg;", L"\u00A9\u00AE"},
        {L"&euro; &amp", L"&euro; &amp"},
    };
    for (const Case& c : cases) EXPECT_EQ(replaceEntities(c.in), c.out) << utf16ToUtf8(c.in);
}

TEST(MiniHtmlText, RunsBecomeWordsAndSpacesWithLineBreaksReadAsTheMarkupMeansThem) {
    struct Case {
        const wchar_t* run;
        const wchar_t* pieces;
    };
    // CR LF pairs become single breaks. A break between two words reads as one space, but between
    // two CJK characters it reads as nothing. A CJK character is always its own piece, even inside
    // Latin letters.
    const Case cases[] = {
        {L"one two", L"[one][ ][two]"},
        {L"a  b", L"[a][ ][ ][b]"},  // runs of spaces are kept
        {L"\r\n\r\none\r\ntwo\r\n", L"[one][ ][two]"},
        {L"one\r\n\r\n\r\ntwo", L"[one][ ][two]"},   // a blank line is one break
        {L"\u4e00\r\n\u4e8c", L"[\u4e00][\u4e8c]"},  // CJK lines join without a space
        {L"ab\u4e00\u4e8ccd", L"[ab][\u4e00][\u4e8c][cd]"},
        {L"x&nbsp;y", L"[x][ ][y]"},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.run), c.pieces) << utf16ToUtf8(c.run);
}

TEST(MiniHtmlText, AttributesCountOnlyWithANonEmptyValue) {
    struct Case {
        const wchar_t* text;
        const wchar_t* name;
        const wchar_t* value;  // nullptr: absent
    };
    // Values are lower-cased except for href. A bare name or an empty value counts as absent, and
    // a later empty value removes an earlier one.
    const Case cases[] = {
        {L" size=+2 color=#FF0000", L"color", L"#ff0000"},
        {L" size=+2 color=#FF0000", L"size", L"+2"},
        {L" href=\"Orb://Page/Two\"", L"href", L"Orb://Page/Two"},  // href keeps its letters
        {L" face=\"Courier New, Arial\"", L"face", L"courier new, arial"},
        {L" noshade", L"noshade", nullptr},
        {L" checked", L"checked", nullptr},
        {L" checked=1", L"checked", L"1"},
        {L" color = red", L"color", nullptr},   // blanks around "=" hide the name
        {L" src=a.png src=", L"src", nullptr},  // an empty value removes the name
        {L" type=\"x", L"type", nullptr},       // no closing quote
        {L" width=50% height=\"7\"", L"height", L"7"},
    };
    for (const Case& c : cases) {
        const HtmlAttributes a = readAttributeList(c.text);
        const std::wstring* got = a.find(c.name);
        if (!c.value)
            EXPECT_EQ(got, nullptr) << utf16ToUtf8(c.text);
        else
            EXPECT_EQ(got ? *got : L"<none>", c.value) << utf16ToUtf8(c.text);
    }
}

TEST(MiniHtmlText, ValuesConvertOrFallBackAsTheMarkupRulesSay) {
    struct ColorCase {
        const wchar_t* value;
        Color color;
    };
    // Hex colours are stored with their bytes reversed, so #ff0000 gives 0x0000FF. A value
    // starting with '$' is taken as is, plain digits are read as a number, and a named constant
    // matches in any case. A bad colour name or short or bad hex gives 0xFFFFFF.
    const ColorCase colors[] = {{L"#ff0000", 0x0000FF},
                                {L"#00ff80", 0x80FF00},
                                {L"clred", 0x0000FF},
                                {L"CLRED", 0x0000FF},
                                {L"red", 0xFFFFFF},
                                {L"#ff00", 0xFFFFFF},
                                {L"#gg0000", 0xFFFFFF},
                                {L"$00ff00", 0x00FF00},
                                {L"12", 12},
                                {L"<b>", 0}};
    for (const auto& c : colors) EXPECT_EQ(ParseHtmlColor(c.value), c.color) << utf16ToUtf8(c.value);

    struct LengthCase {
        int32_t full;
        const wchar_t* value;
        int32_t fallback, result;
    };
    // Percentages and plain numbers are worked out against the full width, and unreadable input
    // mostly gives 1. The fallback value matters only for "0", where 77 gives 67.
    const LengthCase lengths[] = {{200, L"50%", 0, 90}, {200, L"50", 0, 40},    {200, L"8", 0, 8},
                                  {200, L"abc", 0, 1},  {200, L"x%", 0, 190},   {200, L"0", 77, 67},
                                  {200, L"50%%", 0, 1}, {200, L" 25% ", 0, 40}, {200, L"99999999999", 0, 1}};
    for (const auto& c : lengths) EXPECT_EQ(ParseLength(c.full, c.value, c.fallback), c.result) << utf16ToUtf8(c.value);

    struct SizeCase {
        const wchar_t* value;
        int32_t points;
    };
    // The base size is 8 points. "+2" and "-2" are relative to it, plain numbers are absolute,
    // unreadable input keeps 8, and large values are capped at 400.
    const SizeCase sizes[] = {{L"+2", 10}, {L"-2", 6}, {L"12", 12}, {L"+x", 8}, {L"big", 8}, {L"999999", 400}};
    for (const auto& c : sizes) EXPECT_EQ(htmlFontSize(c.value), c.points) << utf16ToUtf8(c.value);

    FixedMeasurer m;
    auto installed = [&m](std::wstring_view f) { return m.fontInstalled(f); };
    // The face list is tried in order, with quotes and blanks stripped. The first installed face
    // wins, and when none is installed the result is Tahoma.
    EXPECT_EQ(ResolveFontFace(L"nosuch, 'courier new' ,arial", installed), L"courier new");
    EXPECT_EQ(ResolveFontFace(L"nosuch", installed), L"Tahoma");
}

TEST(MiniHtmlText, PicturesAreFoundInsideTheProjectFolderOnly) {
    struct Case {
        const wchar_t* src;
        const wchar_t* path;  // nullptr: not loaded
    };
    // Relative sources are joined to the folder with backslashes. An absolute path is accepted
    // only if it lies inside the folder, ignoring case. Parent steps, other drives, a sibling
    // folder with the same prefix, network shares, reserved device names, stream suffixes, bare
    // folders and empty sources all give nothing.
    const Case cases[] = {
        {L"pics/logo.png", L"E:\\menu\\pics\\logo.png"},
        {L"logo.png", L"E:\\menu\\logo.png"},
        {L"e:\\MENU\\logo.png", L"e:\\MENU\\logo.png"},  // a drive letter inside the folder
        {L"../secret.png", nullptr},
        {L"pics/../../secret.png", nullptr},
        {L"pics/.. /x.png", nullptr},
        {L"...\\x.png", nullptr},
        {L"c:\\windows\\win.ini", nullptr},
        {L"E:\\menus\\x.png", nullptr},  // a sibling folder that starts alike
        {L"\\\\server\\share\\x.png", nullptr},
        {L"con.png", nullptr},
        {L"pics/COM1.bmp", nullptr},
        {L"x.png:stream", nullptr},
        {L"pics/", nullptr},
        {L"", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = htmlPicturePath(L"E:\\menu\\", c.src);
        if (!c.path)
            EXPECT_FALSE(path) << utf16ToUtf8(c.src) << " gave " << utf16ToUtf8(path.value_or(L""));
        else
            EXPECT_EQ(path.value_or(L"<none>"), c.path) << utf16ToUtf8(c.src);
    }
    EXPECT_FALSE(htmlPicturePath(L"", L"logo.png"));  // no project folder: nothing to show
}

// ---- layout --------------------------------------------------------------------

TEST(MiniHtmlLayout, WordsWrapAtTheWidthAndTheLastSpaceOfALineShowsNothing) {
    // Words of 24 pixels and spaces of 6 from x = 5: "dddd" no longer fits before 100.
    Html h(100, L"aaaa bbbb cccc dddd");
    // Words are 4 × 6 = 24 pixels and spaces 6, starting at margin 5: 5, 35, 65. "cccc" ends at
    // 89, so the space after it runs to 95 and "dddd" would end at 119, past 100. The next line
    // starts at 5 + 13 + 5 = 23.
    EXPECT_EQ(h.word(L"aaaa").X, 5);
    EXPECT_EQ(h.word(L"bbbb").X, 35);
    EXPECT_EQ(h.word(L"cccc").X, 65);
    EXPECT_EQ(h.word(L"cccc").Line, 0);
    EXPECT_EQ(h.word(L"dddd").X, 5);
    EXPECT_EQ(h.word(L"dddd").Y, 5 + 13 + 5);
    EXPECT_EQ(h.word(L"dddd").Line, 1);
    const auto spaces = h.all<aSpace>();
    ASSERT_EQ(spaces.size(), 3u);
    // The third space ends the first line, so it stays an element but is marked invisible.
    EXPECT_FALSE(spaces[2]->Visible);
    EXPECT_TRUE(spaces[1]->Visible);

    // A space that would not fit is dropped rather than starting the next line.
    h.renderer.Width = 94;
    h.load(L"aaaa bbbb cccc dddd");
    // At width 94 the space after "cccc" (89 to 95) no longer fits, so only two space elements
    // remain.
    EXPECT_EQ(h.all<aSpace>().size(), 2u);
    EXPECT_EQ(h.word(L"dddd").X, 5);
    // A word wider than the line stands on a line of its own and runs over.
    h.load(L"aa bbbbbbbbbbbbbbbbbbbbbbb cc");
    EXPECT_EQ(h.word(L"bbbbbbbbbbbbbbbbbbbbbbb").Line, 1);
    EXPECT_EQ(h.word(L"cc").Line, 2);
}

TEST(MiniHtmlLayout, TwoMarkupLinesJoinWithASpaceAndTwoBreaksLeaveAnEmptyLine) {
    Html h(200);
    // The two markup lines join with one space: "one" is 18 pixels, so "two" starts at 5 + 18 + 6
    // = 29 on the same line.
    h.renderer.LoadHtml({L"one", L"two"});
    EXPECT_EQ(h.word(L"two").X, 5 + 18 + 6);
    EXPECT_EQ(h.word(L"two").Line, 0);
    h.load(L"a<br><br>b");
    EXPECT_EQ(h.word(L"a").Y, 5);
    // The first break ends the line at 5 + 13 + 5 = 23, and the second adds only 5 more, not a
    // whole line.
    EXPECT_EQ(h.word(L"b").Y, 5 + 13 + 5 + 5);  // the second break adds 5 pixels
}

TEST(MiniHtmlLayout, ParagraphAlignmentMovesTheLineAndJustifySpreadsItsGaps) {
    struct Case {
        const wchar_t* align;
        int32_t ab, cd;
    };
    // "ab cd" is 30 pixels wide: (200 - 30 - 10) to share.
    const Case cases[] = {{L"center", 85, 103}, {L"centre", 85, 103}, {L"right", 165, 183},
                          {L"left", 5, 23},     {L"justify", 5, 23},  {L"middle", 5, 23}};
    // Of 160 spare pixels, centre moves "ab" by 80 to 85 and right by 160 to 165, with "cd" 12 + 6
    // further on. Justify leaves this only line at the left, and an unknown value like "middle"
    // does too.
    for (const Case& c : cases) {
        Html h(200, std::wstring(L"<p align=") + c.align + L">ab cd</p>");
        EXPECT_EQ(h.word(L"ab").X, c.ab) << utf16ToUtf8(c.align);
        EXPECT_EQ(h.word(L"cd").X, c.cd) << utf16ToUtf8(c.align);
    }
    // A wrapped line: 84 pixels of words and spaces, 6 to spread over 4 gaps, the first two one more.
    Html j(100, L"<p align=justify>aaaa bbbb cccc dddd</p>");
    // The 6 spare pixels are spread over the four gaps between the line's five elements as 2, 2,
    // 1, 1. So "bbbb" moves by 4 and "cccc" by 6, and "cccc" ends exactly at the right margin.
    EXPECT_EQ(j.word(L"aaaa").X, 5);
    EXPECT_EQ(j.word(L"bbbb").X, 35 + 4);
    EXPECT_EQ(j.word(L"cccc").X, 65 + 6);
    EXPECT_EQ(j.word(L"cccc").X + j.word(L"cccc").Width, 100 - 5);
    EXPECT_EQ(j.word(L"dddd").X, 5);  // the paragraph's last line keeps its place
}

TEST(MiniHtmlLayout, ASmallerWordStandsOnTheBottomOfATallerLine) {
    Html h(300, L"aa <font size=16>BIG</font> bb");
    // The line takes the height of its tallest word. The smaller words are moved down so their
    // bottoms line up with it, and contentBottom reaches the bottom of that line.
    const int32_t tall = FixedMeasurer::lineHeight(HtmlFont{L"Tahoma", htmlFontHeightForPoints(16)});
    EXPECT_EQ(h.word(L"BIG").Y, 5);
    EXPECT_EQ(h.word(L"aa").Y, 5 + tall - 13);
    EXPECT_EQ(h.word(L"bb").Y, 5 + tall - 13);
    EXPECT_EQ(h.word(L"aa").LineHeight, tall);
    EXPECT_EQ(h.renderer.contentBottom(), 5 + tall);
}

TEST(MiniHtmlLayout, FontTagsSetSizeColourAndFaceAndEndTagsCloseTheLatestOfTheirKind) {
    Html h(400,
           L"<font size=+2 color=#ff0000>r</font> <font size=-2>s</font> <font size=12 face=arial>t</font> "
           L"<B>bold</b> <i><b>x<b>y</i>z</b>w</b>v");
    // Sizes are relative to 8 points (+2 gives 10, -2 gives 6), and the colour is stored
    // byte-reversed. Bold nests: after </i> two bold tags are still open, and each </b> closes
    // only the most recent one.
    EXPECT_EQ(h.word(L"r").style().font.height, htmlFontHeightForPoints(10));
    EXPECT_EQ(h.word(L"r").style().textColor, 0x0000FF);
    EXPECT_EQ(h.word(L"s").style().font.height, htmlFontHeightForPoints(6));
    EXPECT_EQ(h.word(L"t").style().font.height, htmlFontHeightForPoints(12));
    EXPECT_EQ(h.word(L"t").style().font.face, L"arial");
    EXPECT_EQ(h.word(L"bold").style().font.style, kHtmlBold);
    EXPECT_EQ(h.word(L"y").style().font.style, kHtmlBold | kHtmlItalic);
    EXPECT_EQ(h.word(L"z").style().font.style, kHtmlBold);  // /i closed the italic under two bolds
    EXPECT_EQ(h.word(L"w").style().font.style, kHtmlBold);
    EXPECT_EQ(h.word(L"v").style().font.style, 0);
}

TEST(MiniHtmlLayout, SubscriptAndSuperscriptAreMeasuredSmallAndShrinkOnTheirFirstPainting) {
    Html h(300, L"a<sub>xy</sub>b<sup>zz</sup>");
    // Before painting, a subscript is measured at two-thirds height: 7 pixels, 3 per character, so
    // 6 wide, but it keeps the 13-pixel line box.
    const aText& sub = h.word(L"xy");
    EXPECT_EQ(sub.Width, 2 * 3);  // measured at 2/3 of the height: 7 pixels, 3 a character
    EXPECT_EQ(sub.Height, 13);
    const int32_t subY = sub.Y, supY = h.word(L"zz").Y;
    RecordingPainter p = h.paint();
    // The first paint shrinks the box to 7 and moves it: the subscript down to near the line
    // bottom, the superscript up by 7 / 2 - 4. The second paint must not move it again.
    EXPECT_EQ(sub.Height, 7);
    EXPECT_EQ(sub.Y, subY + 13 - 7 / 2 - 6);
    EXPECT_EQ(h.word(L"zz").Y, supY - 7 / 2 + 4);
    EXPECT_EQ(p.text(L"xy")->font.height, -7);
    h.paint();  // once only
    EXPECT_EQ(sub.Y, subY + 13 - 7 / 2 - 6);
}

TEST(MiniHtmlLayout, OrderedListsNumberTheirItemsEachOnItsOwnLine) {
    Html h(200, L"<ol><li>one</li><li>two<ol><li>in</li></ol></li><li>three</li></ol>");
    // Four list items are found, and the nested list restarts its own count at 1. The marker box
    // is 24 wide from x = 5, so item text starts at 29 and nested text at 29 + 24 = 53.
    const auto items = h.all<aLISTag>();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->number, 1);
    EXPECT_EQ(items[1]->number, 2);
    EXPECT_EQ(items[2]->number, 1);  // the nested list counts its own
    EXPECT_EQ(items[3]->number, 3);
    EXPECT_EQ(items[0]->X, 5);
    EXPECT_EQ(items[0]->Width, 24);
    EXPECT_EQ(h.word(L"one").X, 29);
    EXPECT_EQ(h.word(L"two").X, 29);
    EXPECT_GT(h.word(L"two").Y, h.word(L"one").Y);
    EXPECT_EQ(h.word(L"in").X, 53);  // the inner item stands in its outer item's indentation
    RecordingPainter p = h.paint();
    // The number is drawn centred in the marker box, across the item's last line from 5 to 29, in
    // black.
    const int32_t top = items[0]->Y + items[0]->Height - items[0]->LineHeight;
    EXPECT_TRUE(p.has(L"centred 1. 5," + std::to_wstring(top) + L",29," + std::to_wstring(top + 13) + L" #000000"));
}

TEST(MiniHtmlLayout, UnorderedListMarkersFollowTheirType) {
    struct Case {
        const wchar_t* markup;
        const wchar_t* marker;
    };
    // An item line at y = 10 (after the ul's own line), 13 high: its middle is 16.
    const Case cases[] = {{L"<ul><li>a</li></ul>", L"ellipse 14,14,20,20 #000000"},
                          {L"<ul type=round color=#0000ff><li>a</li></ul>", L"ellipse 14,14,20,20 #ff0000"},
                          {L"<ul type=disk><li>a</li></ul>", L"fill 15,15,19,19 #000000"},
                          {L"<ul type=square><li>a</li></ul>", L"fill 15,15,19,19 #000000"}};
    for (const Case& c : cases) {
        Html h(200, c.markup);
        const auto items = h.all<aLISTag>();
        ASSERT_EQ(items.size(), 1u);
        // Each marker is centred on the item line's middle, 10 + 13 / 2 = 16. A round marker is an
        // ellipse from 14 to 20, and disk and square are both a filled box from 15 to 19. The
        // colour attribute is logged byte-reversed, as the renderer stores it.
        EXPECT_EQ(items[0]->Y, 10) << utf16ToUtf8(c.markup);
        RecordingPainter p = h.paint();
        EXPECT_TRUE(p.has(c.marker)) << utf16ToUtf8(c.markup) << ": " << utf16ToUtf8(p.log.empty() ? L"" : p.log[0]);
    }
    // An unknown marker type draws nothing at all.
    Html none(200, L"<ul type=triangle><li>a</li></ul>");
    EXPECT_TRUE(none.paint().log.empty());
}

TEST(MiniHtmlLayout, ARuleSpansTheWidthLessItsMarginsFiveBelowItsLineTop) {
    Html h(200, L"<hr>");
    const auto rules = h.all<aHorizontalRule>();
    ASSERT_EQ(rules.size(), 1u);
    // A default rule is 12 high. It is drawn from 4 to 196 at the line top plus 5.
    EXPECT_EQ(rules[0]->Height, 12);
    EXPECT_TRUE(h.paint().has(L"rule 4,10,196,12 #000000"));
    Html hollow(200, L"x<hr size=4 width=50% color=#ff0000 solid=0>y");
    // The rule stands on its own line between x and y. At 50% it is 90 wide and centred at (200 -
    // 90) / 2 = 55, and solid=0 makes it hollow.
    EXPECT_GT(hollow.word(L"y").Y, hollow.all<aHorizontalRule>()[0]->Y);
    // 90 pixels wide: (200 - 90) / 2 from the left.
    EXPECT_TRUE(hollow.paint().has(L"hollow rule 55,28,145,32 #0000ff"));
}

TEST(MiniHtmlLayout, AGreaterThanBeforeATagMakesTheRestPlainText) {
    // Once a bare '>' appears, the rest is shown as text: no tag elements are made, and "<b>c</b>"
    // is one word after a, space, '>' and space, at 5 + 4 × 6 = 29.
    Html h(400, L"a > <b>c</b>");
    EXPECT_TRUE(h.all<aInVisTag>().empty());
    EXPECT_EQ(h.word(L"<b>c</b>").X, 5 + 6 + 6 + 6 + 6);
}

TEST(MiniHtmlLayout, TagsOfNoKnownNameVanishAndTheTextAroundThemShows) {
    Html h(400, L"<html><head><title>T</title></head><blink>x</blink><b/></html>");
    // Unknown tags, including html, head, title and blink, make no element, so "x" sits right
    // after the 6-pixel "T" at 11.
    EXPECT_EQ(h.word(L"T").X, 5);
    EXPECT_EQ(h.word(L"x").X, 11);
    EXPECT_TRUE(h.all<aInVisTag>().empty());
}

TEST(MiniHtmlLayout, ADynamicTagShowsItsIdInAnglesInBlackEightPointTahoma) {
    // The dynamic tag shows its lower-cased id in angle brackets with a font of its own. Black,
    // height -11 and tahoma override the open red size-14 font, and "x" afterwards is red again.
    Html h(400, L"<font color=#ff0000 size=14><dynamic id=ABC>x</font>");
    const aText& shown = h.word(L"<abc>");
    EXPECT_EQ(shown.style().textColor, 0);
    EXPECT_EQ(shown.style().font.height, -11);
    EXPECT_EQ(shown.style().font.face, L"tahoma");        // attribute values are read in lower case
    EXPECT_EQ(h.word(L"x").style().textColor, 0x0000FF);  // the inserted font tag is closed again
}

TEST(MiniHtmlLayout, InputBoxesTakeTheirSizeFromTheirType) {
    Html h(400,
           L"<input type=submit value=go><input type=checkbox checked><input type=checkbox checked=1>"
           L"<input type=text value=x>");
    // A submit button is 24 wide and 15 high, a checkbox 16 wide, and a text box 0 wide. The boxes
    // are bottom-aligned to the button's line: 8 to 20.
    const auto inputs = h.all<aFormElement>();
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(inputs[0]->Width, 4 * 6);
    EXPECT_EQ(inputs[0]->Height, 15);
    EXPECT_EQ(inputs[1]->Width, 16);
    EXPECT_EQ(inputs[3]->Width, 0);
    RecordingPainter p = h.paint();
    EXPECT_TRUE(p.has(L"button Go 5,5,29,20 #000000"));
    // A bare "checked" is dropped as an attribute with no value, so only checked=1 paints a
    // checked box.
    EXPECT_TRUE(p.has(L"box 29,8,45,20 #000000"));  // a bare checked attribute counts for nothing
    EXPECT_TRUE(p.has(L"checked box 45,8,61,20 #000000"));
}

TEST(MiniHtmlLayout, LinksAreFoundWhereTheirWordsStand) {
    Html h(300, L"go <a href=\"orb://page/Two\">next page</a> end");
    const aText& next = h.word(L"next");
    // Hit testing uses the laid-out boxes of the link's words, and the bottom-right corner of
    // "page" still counts. Outside any link, LinkAt gives an empty string.
    EXPECT_TRUE(h.renderer.IsLinkAt(next.X + 1, next.Y + 1));
    EXPECT_EQ(h.renderer.LinkAt(next.X + 1, next.Y + 1), L"orb://page/Two");
    const aText& page = h.word(L"page");
    EXPECT_EQ(h.renderer.LinkAt(page.X + page.Width, page.Y + page.Height), L"orb://page/Two");
    const aText& end = h.word(L"end");
    EXPECT_FALSE(h.renderer.IsLinkAt(end.X + 2, end.Y + 2));
    EXPECT_EQ(h.renderer.LinkAt(end.X + 2, end.Y + 2), L"");
    EXPECT_FALSE(h.renderer.IsLinkAt(250, 100));
    // Link words paint underlined in the renderer's link colour.
    h.renderer.SetColors(0x00123456, 0, 0);
    RecordingPainter p = h.paint();
    EXPECT_EQ(p.text(L"next")->color, 0x00123456);
    EXPECT_TRUE(p.text(L"next")->font.style & kHtmlUnderline);
    EXPECT_EQ(p.text(L"go")->color, 0);
}

TEST(MiniHtmlLayout, HighlightedTextPaintsInTheHighlightColoursClippedToItsBox) {
    Html h(300, L"a <hi>b</hi>");
    // The second and third colours are the highlight background and text colour. Only highlighted
    // words are painted clipped to their box.
    h.renderer.SetColors(0, 0x00AA0000, 0x0000BBCC);
    RecordingPainter p = h.paint();
    EXPECT_EQ(p.text(L"b")->color, 0x0000BBCC);
    EXPECT_EQ(p.text(L"b")->background, 0x00AA0000);
    EXPECT_TRUE(p.text(L"b")->clipped);
    EXPECT_EQ(p.text(L"a")->background, kClNone);
    EXPECT_FALSE(p.text(L"a")->clipped);
}

TEST(MiniHtmlLayout, ParagraphAndBodyBackgroundsLieUnderTheirText) {
    Html h(200, L"<body bgcolor=#000080>x<p bgcolor=#00ff00>aa<br>bb</p><p bgcolor=#ff0000></p></body>");
    RecordingPainter p = h.paint();
    ASSERT_GE(p.log.size(), 2u);
    // The body background fills the whole 200 by 300 area first. The paragraph fills the full
    // width from the top of its first word to the bottom of its last.
    EXPECT_EQ(p.log[0], L"fill 0,0,200,300 #800000");
    // From the top of "aa" to the bottom of "bb".
    const aText &aa = h.word(L"aa"), &bb = h.word(L"bb");
    EXPECT_EQ(p.log[1],
              L"fill 0," + std::to_wstring(aa.Y) + L",200," + std::to_wstring(bb.Y + bb.Height) + L" #00ff00");
    EXPECT_EQ(p.log.size(), 2u);  // an empty paragraph paints nothing
}

TEST(MiniHtmlLayout, ATablePlacesItsCellsInColumnsAsWideAsTheirWidestContent) {
    Html h(200, L"<table><tr><td>ab</td><td>cdef</td></tr><tr><td>x</td><td bgcolor=#ffff00>y</td></tr></table>z");
    const auto cells = h.all<aTDSTag>();
    ASSERT_EQ(cells.size(), 4u);
    // The table starts a line of its own at y = 10; each cell's text is 13 high plus 5 above and below.
    struct Want {
        int32_t x, y, w, h;
    };
    // Each column is as wide as its widest text plus 10, and each row is 13 + 10 high. So column
    // one is 12 + 10 = 22 at x 5, column two is 24 + 10 = 34 at x 27, and row two starts at 10 +
    // 23 = 33.
    const Want want[] = {{5, 10, 22, 23}, {27, 10, 34, 23}, {5, 33, 22, 23}, {27, 33, 34, 23}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[i]->X, want[i].x) << i;
        EXPECT_EQ(cells[i]->Y, want[i].y) << i;
        EXPECT_EQ(cells[i]->Width, want[i].w) << i;
        EXPECT_EQ(cells[i]->Height, want[i].h) << i;
    }
    EXPECT_EQ(h.word(L"z").Y, 10 + 46 + 5);
    RecordingPainter p = h.paint();
    // A cell's frame is drawn one pixel outside its box. The yellow fill is logged byte-reversed,
    // and text inside a cell is painted in an area offset by the cell, 5 in from its corner.
    EXPECT_TRUE(p.has(L"frame 4,9,27,33 #000000"));
    EXPECT_TRUE(p.has(L"fill 26,32,61,56 #00ffff"));
    const RecordingPainter::Text* ab = p.text(L"ab");
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->areaX + ab->x, 10);
    EXPECT_EQ(ab->areaY + ab->y, 15);
}

TEST(MiniHtmlLayout, LinksInsideCellsAreFoundWherePainted) {
    Html h(300,
           L"<table width=250><tr><td>left</td><td><font size=16>tall</font></td>"
           L"<td><a href=\"orb://page/Tools\">go</a></td></tr></table>");
    RecordingPainter p = h.paint();
    const RecordingPainter::Text* go = p.text(L"go");
    ASSERT_NE(go, nullptr);
    // The link is found at its painted position, adding the area offset to the text position, even
    // though the tall cell beside it is of a different height.
    const int32_t x = go->areaX + go->x + 3, y = go->areaY + go->y + 3;
    EXPECT_TRUE(h.renderer.IsLinkAt(x, y));
    EXPECT_EQ(h.renderer.LinkAt(x, y), L"orb://page/Tools");
    const RecordingPainter::Text* left = p.text(L"left");
    EXPECT_FALSE(h.renderer.IsLinkAt(left->areaX + left->x + 3, left->areaY + left->y + 3));
    // The link colour reaches the cells' renderers.
    h.renderer.SetColors(0x00ABCDEF, 0, 0);
    EXPECT_EQ(h.paint().text(L"go")->color, 0x00ABCDEF);
}

TEST(MiniHtmlLayout, ColumnsAreCountedFromTheLastRow) {
    // The column count comes from the last row, which has one cell. So only the first column gets
    // a width, and cells beyond it are 0 wide and cannot be hit.
    Html h(300, L"<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr></table>");
    const auto cells = h.all<aTDSTag>();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_GT(cells[0]->Width, 0);
    EXPECT_EQ(cells[1]->Width, 0);
    EXPECT_EQ(cells[2]->Width, 0);
    EXPECT_FALSE(h.renderer.IsLinkAt(cells[1]->X, cells[1]->Y + 1));
}

TEST(MiniHtmlLayout, PicturesLoadFromTheProjectFolderAtTheirGivenOrNaturalSize) {
    Html h(300);
    h.renderer.BasePath = L"E:\\menu\\";
    // The measurer serves this one file's bytes, a 4 × 3 picture, and records every path it is
    // asked for.
    h.measurer.files[L"E:\\menu\\pics\\logo.bmp"] = {"TBitmap",
                                                     test::bmpFile(4, 3, [](int, int) { return 0xFF0000u; })};
    h.load(
        L"<img src=pics/logo.bmp><img src=\"pics/logo.bmp\" width=10 height=8><img src=../x.bmp>"
        L"<img src=c:/windows/x.bmp><img src=missing.bmp>");
    const auto pictures = h.all<aPicture>();
    ASSERT_EQ(pictures.size(), 5u);
    // Without attributes a picture takes its natural size. With width and height it takes those. A
    // rejected path or a failed load leaves it 0 wide.
    EXPECT_EQ(pictures[0]->Width, 4);
    EXPECT_EQ(pictures[0]->Height, 3);
    EXPECT_EQ(pictures[1]->Width, 10);
    EXPECT_EQ(pictures[1]->Height, 8);
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(pictures[i]->Width, 0) << i;
    // One read for the file shown twice; nothing outside the folder is asked for.
    EXPECT_EQ(h.measurer.requested, (std::vector<std::wstring>{L"E:\\menu\\pics\\logo.bmp", L"E:\\menu\\missing.bmp"}));
    RecordingPainter p = h.paint();
    // The 4 × 3 picture is bottom-aligned to the 8-pixel-high one beside it, so it spans y 10 to
    // 13. Zero-width pictures are not painted.
    EXPECT_TRUE(p.has(L"picture 4x3 5,10,9,13 #000000"));  // on the bottom of the taller one's line
    EXPECT_TRUE(p.has(L"picture 4x3 9,5,19,13 #000000"));
    EXPECT_EQ(std::count_if(p.log.begin(), p.log.end(), [](const auto& l) { return l.starts_with(L"picture"); }), 2);
}

// ---- hostile markup --------------------------------------------------------------
// Each must load, lay out and answer without a crash, and within bounds the
// renderer sets itself (the speed of these is the benchmark's business).

TEST(MiniHtmlHostile, DeepNestingIsCutAndClosesCleanly) {
    std::wstring markup;
    // Cycles through three opening tags 100000 times, then closes with mismatched tags. The
    // renderer keeps at most kMaxOpenTags open, so "deep" is indented by no more than 24 pixels
    // per open tag.
    for (int i = 0; i < 100000; ++i) markup += (i % 3 == 0 ? L"<b>" : i % 3 == 1 ? L"<blockquote>" : L"<font size=+1>");
    markup += L"deep";
    for (int i = 0; i < 100000; ++i) markup += L"</i></b>";
    Html h(300, markup);
    const aText& deep = h.word(L"deep");
    EXPECT_LE(deep.X, 5 + 24 * int32_t(TCurrentState::kMaxOpenTags));
    EXPECT_FALSE(h.renderer.IsLinkAt(deep.X, deep.Y));
}

TEST(MiniHtmlHostile, TenThousandCellsAndTablesNestedDeepInCells) {
    // A 100 × 100 table must keep every cell inside the 400-pixel width and paint without trouble.
    std::wstring wide = L"<table>";
    for (int r = 0; r < 100; ++r) {
        wide += L"<tr>";
        for (int c = 0; c < 100; ++c) wide += L"<td>x</td>";
        wide += L"</tr>";
    }
    wide += L"</table>";
    Html h(400, wide);
    EXPECT_EQ(h.all<aTDSTag>().size(), 10000u);
    for (const aTDSTag* cell : h.all<aTDSTag>()) EXPECT_LE(cell->X + cell->Width, 400);
    h.paint();

    std::wstring deep;
    for (int i = 0; i < 200; ++i) deep += L"<table><tr><td>";
    deep += L"<a href=x>in</a>";
    for (int i = 0; i < 200; ++i) deep += L"</td></tr></table>";
    Html d(400, deep);
    d.paint();
    // Two hundred nested tables still give the top renderer only one cell element.
    EXPECT_EQ(d.all<aTDSTag>().size(), 1u);

    std::wstring open;
    // Unclosed tables and cells still give one cell element each.
    for (int i = 0; i < 20000; ++i) open += L"<table><tr><td>x";  // never closed
    Html o(400, open);
    EXPECT_EQ(o.all<aTDSTag>().size(), 20000u);
}

TEST(MiniHtmlHostile, UnterminatedTagsAndHugeAttributesStayText) {
    const std::wstring huge(1 << 20, L'x');
    std::wstring faces;
    for (int i = 0; i < 20000; ++i) faces += L"nosuch,";
    Html h(300, L"<a href=\"" + huge + L"\">link</a> <font face=\"" + faces + L"\">f</font> <b");
    // The 1 MiB href is returned whole. The face list is cut off after at most 64 lookups, and the
    // unclosed "<b" stays as text on the same line as "f".
    EXPECT_EQ(h.renderer.LinkAt(h.word(L"link").X + 1, h.word(L"link").Y + 1).size(), huge.size());
    EXPECT_LE(h.measurer.facesAsked, 64);  // a list longer than any real one is not tried to its end
    EXPECT_EQ(h.word(L"<b").Line, h.word(L"f").Line);

    std::wstring attributes = L"<p";
    // Fifty thousand stray quotes and attributes still give a paragraph whose text starts at the
    // margin.
    for (int i = 0; i < 50000; ++i) attributes += L" \"a b=c";
    attributes += L">text";
    Html a(300, attributes);
    EXPECT_EQ(a.word(L"text").X, 5);

    std::wstring entities = L"&amp;";
    // The repeated replacement collapses "&amp;" followed by 50000 "amp;" to "&", then stops at
    // "&lt;", which stays as one word at x 5.
    for (int i = 0; i < 50000; ++i) entities += L"amp;";
    Html e(300, entities + L"lt;");
    EXPECT_EQ(e.word(L"&lt;").X, 5);
}
