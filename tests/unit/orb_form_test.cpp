// The main window's own rules: clamped settings, the page model and the page
// caption; and how embedded music is recognised.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "app/OrbData.h"
#include "core/Control.h"

namespace orbtest {
namespace {

// One clamping case: the int32 the stream stores for the named property, and the value the form
// must report after reading it.
struct ClampCase {
    const char* property;
    int32_t stored;
    int64_t expected;
};

// The cases pin each range at both ends and just outside it: AlphaValue and HintOpacity 0 to 100,
// GridX and GridY 2 to 128, SplashDelay and EndScreenDelay 1 to 60; StartupPage is only raised to
// 0 (7 stays 7), and ActivePage keeps whatever it is given, 99 or -2.
TEST(OrbForm, SettingsAreClampedWhenTheStreamSetsThem) {
    for (const auto& c : std::vector<ClampCase>{
             {"AlphaValue", -5, 0},     {"AlphaValue", 150, 100},
             {"AlphaValue", 50, 50},    {"AlphaValue", 0, 0},
             {"AlphaValue", 100, 100},  {"GridX", 1, 2},
             {"GridX", 200, 128},       {"GridX", 2, 2},
             {"GridX", 128, 128},       {"GridY", -1, 2},
             {"GridY", 129, 128},       {"SplashDelay", 0, 1},
             {"SplashDelay", 61, 60},   {"SplashDelay", 30, 30},
             {"EndScreenDelay", -3, 1}, {"EndScreenDelay", 1000, 60},
             {"HintOpacity", -1, 0},    {"HintOpacity", 101, 100},
             {"StartupPage", -3, 0},    {"StartupPage", 7, 7},
             {"ActivePage", 99, 99},    {"ActivePage", -2, -2},
         }) {
        // A new window for every case, so a value set by one case cannot be what the next case
        // reads back.
        auto form = newMainWindow();
        // The stream holds a main form with this one property and no children.
        readInto(*form, mainForm({prop(c.property, Value::ofInt(c.stored))}));
        EXPECT_EQ(readBack(*form, c.property), Scalar(c.expected)) << c.property << " = " << c.stored;
    }
}

// Direct children tagged with their page, and one control inside a container,
// which never takes part in page switching.
class Pages : public ::testing::Test {
protected:
    // The page names make pages 0, 1 and 2 "Home", "Second" and "Third"; "Menu" is the caption the
    // page caption replaces; "Inside" sits in the container "Hidden" with tag 5, a page that no
    // direct child uses.
    void SetUp() override {
        readInto(*form, mainForm({prop("Caption", str("Menu")),
                                  prop("Pages.Strings", listOf({str("Home"), str("Second"), str("Third")}))},
                                 {object("TOrbButton", "Common", {prop("Tag", Value::ofInt(0))}),
                                  object("TOrbButton", "One", {prop("Tag", Value::ofInt(1))}),
                                  object("TOrbShape", "Two", {prop("Tag", Value::ofInt(2))}),
                                  object("TOrbTextBox", "Hidden", {prop("Tag", Value::ofInt(-1))},
                                         {object("TOrbButton", "Inside", {prop("Tag", Value::ofInt(5))})})}));
    }
    // "Inside" is checked visible yet appears in no expected set, so controls() lists only the
    // direct children.
    std::set<std::string> visible() const {
        std::set<std::string> names;
        for (Control* c : form->controls())
            if (c->visible()) names.insert(c->name());
        return names;
    }
    // Built when the fixture is constructed, before SetUp streams into it.
    std::unique_ptr<TfrmMain> form = newMainWindow();
};

TEST_F(Pages, EachPageShowsItsOwnControlsAndPageZeroWhenAsked) {
    struct Case {
        bool alwaysShowPageZero;
        int32_t page;
        std::set<std::string> shown;
    };
    // Page-zero controls ("Common") join every page when alwaysShowPageZero is set and show only
    // on page 0 otherwise; pages 7 and -1 own no control, so without the flag nothing shows, and
    // "Hidden", tagged -1, stays hidden even on page -1.
    for (const auto& c : std::vector<Case>{{true, 1, {"Common", "One"}},
                                           {true, 2, {"Common", "Two"}},
                                           {true, 0, {"Common"}},
                                           {true, 7, {"Common"}},
                                           {true, -1, {"Common"}},
                                           {false, 1, {"One"}},
                                           {false, 2, {"Two"}},
                                           {false, 0, {"Common"}},
                                           {false, 7, {}},
                                           {false, -1, {}}}) {
        // The flag is set before the page, so each case sees its page applied under its own flag,
        // whatever the previous case left.
        form->setAlwaysShowPageZero(c.alwaysShowPageZero);
        form->setActivePage(c.page);
        EXPECT_EQ(visible(), c.shown) << "page " << c.page << (c.alwaysShowPageZero ? " with" : " without")
                                      << " page zero";
        // The active page reads back as set, even when no page holds it.
        EXPECT_EQ(form->activePage(), c.page);
        // The nested control stays visible on every page, because only direct children are
        // switched.
        EXPECT_TRUE(dynamic_cast<Control&>(*form->findComponent("Inside")).visible());
    }
}

// Toggling the flag alone must re-run the page switch: page 1 stays active while "Common" appears
// and disappears.
TEST_F(Pages, ChangingAlwaysShowPageZeroReappliesThePage) {
    form->setActivePage(1);
    EXPECT_EQ(visible(), (std::set<std::string>{"One"}));
    form->setAlwaysShowPageZero(true);
    EXPECT_EQ(visible(), (std::set<std::string>{"Common", "One"}));
    form->setAlwaysShowPageZero(false);
    EXPECT_EQ(visible(), (std::set<std::string>{"One"}));
}

// Page 5 has no entry in Pages.Strings, so turning the page caption on keeps "Menu"; page 1 takes
// "Second" by zero-based index; -1, 3 and 100 name no page and leave the last caption in place.
TEST_F(Pages, PageCaptionFollowsOnlyPagesThatHaveNames) {
    form->setActivePage(5);
    form->setUsePageCaption(true);
    EXPECT_EQ(form->caption(), L"Menu");
    form->setActivePage(1);
    EXPECT_EQ(form->caption(), L"Second");
    for (int32_t outside : {-1, 3, 100}) {
        form->setActivePage(outside);
        EXPECT_EQ(form->caption(), L"Second") << outside;
    }
    // Setting it again re-applies the caption even though it did not change.
    form->setActivePage(2);
    // The caption is overwritten by hand, then the flag, already true, is set again and must
    // restore the name of page 2.
    form->setCaption(L"Changed");
    form->setUsePageCaption(true);
    EXPECT_EQ(form->caption(), L"Third");
}

// Here the page caption was never turned on, so switching to a named page leaves the streamed
// caption.
TEST_F(Pages, WithoutPageCaptionTheCaptionStays) {
    form->setActivePage(1);
    EXPECT_EQ(form->caption(), L"Menu");
}

// ---- embedded music ------------------------------------------------------------------

std::string audio(size_t size, std::vector<std::pair<size_t, std::string>> marks) {
    // A filler byte that starts no recognised signature; the 1083-byte case shows that a file made
    // only of it is Unknown.
    std::string bytes(size, '\x5A');
    // Each mark overwrites bytes at its offset and keeps the size; every mark in the cases lies
    // inside the buffer.
    for (const auto& [at, text] : marks) bytes.replace(at, text.size(), text);
    return bytes;
}

// Limits shown by the cases: a RIFF wave needs at least 49 bytes; RMID inside RIFF counts as MIDI;
// FF FB, FD and FF are MPEG but FF FA is not; a module tag at offset 1080 needs 1084 bytes and
// must match case exactly; anything of 1084 bytes or more that matches nothing is taken as MPEG;
// Ogg at offset 0 wins over a tag at 1080.
TEST(AudioData, DetectFormatByContent) {
    using std::string_literals::operator""s;
    struct Case {
        const char* label;
        std::string bytes;
        AudioKind kind;
    };
    for (const auto& c : std::vector<Case>{
             {"empty", "", AudioKind::Unknown},
             {"wave of 48 bytes is too short", audio(48, {{0, "RIFF"}, {8, "WAVE"}}), AudioKind::Unknown},
             {"wave", audio(49, {{0, "RIFF"}, {8, "WAVE"}}), AudioKind::Wave},
             {"riff midi", audio(49, {{0, "RIFF"}, {8, "RMID"}}), AudioKind::Midi},
             {"riff of another kind", audio(49, {{0, "RIFF"}, {8, "AVI "}}), AudioKind::Unknown},
             {"standard midi", audio(100, {{0, "MThd"}}), AudioKind::Midi},
             {"ogg", audio(100, {{0, "OggS"}}), AudioKind::OggVorbis},
             {"mpeg FF FB", audio(100, {{0, "\xFF\xFB"}}), AudioKind::MpegAudio},
             {"mpeg FF FD", audio(100, {{0, "\xFF\xFD"}}), AudioKind::MpegAudio},
             {"mpeg FF FF", audio(100, {{0, "\xFF\xFF"}}), AudioKind::MpegAudio},
             {"FF FA is not taken as mpeg", audio(100, {{0, "\xFF\xFA"}}), AudioKind::Unknown},
             {"extended module", audio(100, {{0, "Extended Module:"}}), AudioKind::TrackerModule},
             {"scream tracker", audio(100, {{44, "SCRM"}}), AudioKind::TrackerModule},
             {"impulse tracker", audio(100, {{0, "IMPM"}}), AudioKind::TrackerModule},
             {"1083 bytes unrecognised", audio(1083, {}), AudioKind::Unknown},
             {"protracker", audio(1084, {{1080, "M.K."}}), AudioKind::TrackerModule},
             {"four spaces", audio(1084, {{1080, "    "}}), AudioKind::TrackerModule},
             {"32 channels", audio(2000, {{1080, "32CN"}}), AudioKind::TrackerModule},
             {"lower-case tag is not one", audio(1084, {{1080, "m.k."}}), AudioKind::MpegAudio},
             {"long and unrecognised is mpeg", audio(1084, {}), AudioKind::MpegAudio},
             {"first match wins", audio(1084, {{0, "OggS"}, {1080, "M.K."}}), AudioKind::OggVorbis},
         }) {
        TAudioData data;
        // The bytes go in by pointer and length, so the empty string gives a zero-length buffer.
        data.setData(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(data.detectFormat(), c.kind) << c.label;
    }
}

// A wave file from its chunks; riffSize 0 means the true size.
std::string wave(std::vector<std::pair<std::string, std::string>> chunks, uint32_t riffSize = 0,
                 std::vector<std::pair<size_t, uint32_t>> sizeOverrides = {}) {
    // The RIFF body starts with its form type; each chunk follows as id, little-endian size and
    // data.
    std::string body = "WAVE";
    for (size_t i = 0; i < chunks.size(); ++i) {
        const auto& [id, data] = chunks[i];
        uint32_t size = uint32_t(data.size());
        // An override replaces only the size written for chunk i and leaves its data as it is, so
        // a chunk can claim more than it holds.
        for (auto [which, claimed] : sizeOverrides)
            if (which == i) size = claimed;
        // Odd-length data gets one zero pad byte that its size does not count: "abc" takes 4 bytes
        // after its header.
        body += id + le32(size) + data + (data.size() & 1 ? std::string(1, '\0') : std::string());
    }
    // The RIFF size counts everything after its own field: "WAVE" plus the chunks, 4 + 24 + 108 =
    // 136 for a 16-byte fmt and 100 samples.
    return "RIFF" + le32(riffSize ? riffSize : uint32_t(body.size())) + body;
}

uint32_t sizeAt(const std::vector<uint8_t>& b, size_t at) {
    // Reads a little-endian 32-bit value; the top byte is widened first, so that a byte of 0x80 or
    // more does not shift into the sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// AsIs when every declared size fits, Clipped when the RIFF or data size runs past the end,
// Refused when there is no data chunk, data precedes fmt, fmt is under 16 bytes or cut by the end,
// the form is not WAVE, or there is less than a header.
TEST(WaveData, TheSystemPlayerGetsOnlyHeadersThatStayInsideTheBytes) {
    const std::string fmt(16, '\1'), samples(100, '\2');
    struct Case {
        const char* label;
        std::string bytes;
        WaveFit fit;
    };
    for (const Case& c : std::vector<Case>{
             {"whole", wave({{"fmt ", fmt}, {"data", samples}}), WaveFit::AsIs},
             {"other chunks around", wave({{"LIST", "abc"}, {"fmt ", fmt}, {"data", samples}, {"fact", "1234"}}),
              WaveFit::AsIs},
             {"RIFF size past the end", wave({{"fmt ", fmt}, {"data", samples}}, 1000000), WaveFit::Clipped},
             {"data size past the end", wave({{"fmt ", fmt}, {"data", samples}}, 0, {{1, 0x7FFFFFF0u}}),
              WaveFit::Clipped},
             {"huge RIFF and data sizes", wave({{"fmt ", fmt}, {"data", samples}}, 0xFFFFFFFFu, {{1, 0xFFFFFFFFu}}),
              WaveFit::Clipped},
             {"no data chunk", wave({{"fmt ", fmt}}), WaveFit::Refused},
             {"data before format", wave({{"data", samples}, {"fmt ", fmt}}), WaveFit::Refused},
             {"format chunk too short", wave({{"fmt ", "1234"}, {"data", samples}}), WaveFit::Refused},
             {"format chunk cut by the end", wave({{"fmt ", fmt}}, 0, {{0, 0x10000u}}), WaveFit::Refused},
             {"no wave file", audio(200, {{0, "RIFF"}, {8, "AVI "}}), WaveFit::Refused},
             {"shorter than a header", "RIFF", WaveFit::Refused},
         }) {
        std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(fitWave(bytes), c.fit) << c.label;
        // Only clipped cases have a copy to check.
        if (c.fit != WaveFit::Clipped) continue;
        // The copy's sizes end where the bytes do, and it then fits as it is.
        std::vector<uint8_t> clipped = clipWave(bytes);
        // Clipping rewrites size fields in place and never adds or drops bytes.
        ASSERT_EQ(clipped.size(), bytes.size()) << c.label;
        // The RIFF size becomes the total less its 8-byte head: 144 - 8 = 136 for these files.
        EXPECT_EQ(sizeAt(clipped, 4), bytes.size() - 8) << c.label;
        // Offset of the data chunk's size field: 12 bytes of RIFF head and "WAVE", 8 of fmt head,
        // 16 of format, 4 of the data id, 40 in all; this holds because every clipped case has fmt
        // then data first.
        const size_t dataSize = 12 + 8 + fmt.size() + 4;
        EXPECT_EQ(sizeAt(clipped, dataSize), samples.size()) << c.label;
        EXPECT_EQ(fitWave(clipped), WaveFit::AsIs) << c.label;
        // From byte 44, where the samples begin, the copy matches the input byte for byte.
        EXPECT_TRUE(std::equal(clipped.begin() + 44, clipped.end(), bytes.begin() + 44)) << c.label;
    }
}

}  // namespace
}  // namespace orbtest
