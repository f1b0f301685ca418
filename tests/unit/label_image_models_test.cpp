/*
 * Checks the cool label and cool text, the image, the hot label and the two comment showers: which
 * rows each class table publishes, with what initial values and enumeration types, how values are
 * clamped or wrapped, which settings ask the peer for a repaint, and how each control reads from a
 * project's text. setProp writes through a class's property table by name. expectRepaints builds a
 * fresh control per case, runs its optional preparation, and only then installs a RepaintProbe
 * peer, so only the change itself is counted. bmpOfSize, bitmapGraphic and pictureData build small
 * grey BMPs, either as live graphics or as the hex literal a picture's Data row takes in
 * readProject's text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeActionSystem.h"
#include "TestSupport.h"
#include "actions/OrbStaticActionControl.h"
#include "controls/OrbCommentShower.h"
#include "controls/OrbCoolLabel.h"
#include "controls/OrbHotLabel.h"
#include "controls/OrbImage.h"

using namespace orb;
using namespace orbtest;

namespace {

// std::get throws std::bad_variant_access if the value read back is not an int64_t, so this suits
// integer-valued rows only.
int64_t readInt(Persistent& object, std::string_view path) { return std::get<int64_t>(readBack(object, path)); }

void setProp(Persistent& object, std::string_view name, Scalar value) {
    const PropInfo* p = object.classInfo().findProperty(name);
    // A missing or read-only property throws instead of being skipped, so a mistyped name fails
    // its test rather than passing as a change that did nothing.
    if (!p || !p->set) throw std::logic_error("no settable " + std::string(name));
    p->set(object, value);
}

// The enumeration each property reads its identifiers from.
void expectEnumTypes(const ClassInfo& info, const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& [property, type] : rows) {
        const PropInfo* p = info.findProperty(property);
        // An ASSERT inside this helper returns only from the helper, so the loop stops at the
        // first missing property or enumeration type while the calling test goes on.
        ASSERT_NE(p, nullptr) << property;
        ASSERT_NE(p->enumType, nullptr) << property;
        EXPECT_EQ(p->enumType->name, type) << property;
    }
}

void expectAbsent(const ClassInfo& info, const std::vector<std::string>& names) {
    // Fails once for each name the class's table still finds, naming class and property in the
    // message.
    for (const std::string& name : names) EXPECT_EQ(info.findProperty(name), nullptr) << info.name << "." << name;
}

// Tells the test of every repaint a control asks its peer for.
class RepaintProbe final : public ControlPeer {
public:
    explicit RepaintProbe(std::function<void()> seen) : seen_(std::move(seen)) {}
    void changed(ControlChange what) override {
        // Every other kind of change is ignored, so the callback counts repaint requests only.
        if (what == ControlChange::Repaint) seen_();
    }

private:
    std::function<void()> seen_;
};

// One setting and whether it must ask for a repaint; `before` prepares the
// state it depends on and is not counted.
struct RepaintCase {
    std::string label;
    // May be null; when set it runs before the probe is installed.
    std::function<void(Persistent&)> before;
    std::function<void(Persistent&)> change;
    // Whether at least one repaint is expected; how many repaints come is not checked.
    bool repaints;
};

template <class C>
void expectRepaints(const std::vector<RepaintCase>& cases) {
    for (const RepaintCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh control for each case, so one case's settings never carry into the next.
        C control(nullptr);
        int count = 0;
        if (c.before) c.before(control);
        // The probe is installed only after `before`, so repaints caused by preparing the state
        // are not counted.
        control.setPeer(std::make_unique<RepaintProbe>([&count] { ++count; }));
        c.change(control);
        // count > 0 folds any number of repaints into a single yes.
        EXPECT_EQ(count > 0, c.repaints);
    }
}

std::function<void(Persistent&)> setting(std::string name, Scalar value) {
    // Name and value are moved into the lambda, so it stays usable after the caller's arguments
    // are gone.
    return [name = std::move(name), value = std::move(value)](Persistent& o) { setProp(o, name, value); };
}
std::function<void(Persistent&)> setAll(std::vector<std::pair<std::string, Scalar>> settings) {
    return [settings = std::move(settings)](Persistent& o) {
        // Applies the settings in the listed order within one change, so a case counts their
        // repaints together.
        for (const auto& [name, value] : settings) setProp(o, name, value);
    };
}

// A 24-bit bottom-up BMP of the given size, every pixel grey.
std::string bmpOfSize(int w, int h) {
    // Rows are padded to a multiple of four bytes: a width of 30 needs 90 bytes and is stored in
    // 92, so bmpOfSize(30, 10) is 54 + 92 * 10 = 974 bytes.
    const int stride = (w * 3 + 3) & ~3;
    // The whole buffer starts as pixel bytes of 0x80; the 54-byte header is then zeroed and filled
    // below.
    std::string f(54 + static_cast<size_t>(stride) * static_cast<size_t>(h), '\x80');
    // Writes v as four little-endian bytes starting at the given offset.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
    };
    std::fill(f.begin(), f.begin() + 54, '\0');
    f[0] = 'B', f[1] = 'M';
    // The header follows the BMP layout: file size, pixel data at offset 54, a 40-byte info
    // header, the width and a positive height, which makes the rows bottom-up, then one plane and
    // 24 bits a pixel at offsets 26 and 28.
    put32(2, static_cast<uint32_t>(f.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    f[26] = 1, f[28] = 24;
    return f;
}

std::unique_ptr<Graphic> bitmapGraphic(int w, int h) {
    auto g = GraphicRegistry::instance().create("TBitmap");
    std::string bmp = bmpOfSize(w, h);
    g->setFileBytes({bmp.begin(), bmp.end()});
    return g;
}

// The text form's binary literal of a picture property's data.
std::string pictureData(const std::string& bmp) {
    // The data is the graphic's class name as a short string, then the BMP's length as four
    // little-endian bytes, then the BMP itself, the form the Pic.Data and Glyph.Data rows below
    // are given in.
    std::string bytes = shortString("TBitmap") + le32(static_cast<uint32_t>(bmp.size())) + bmp;
    std::string out = "{";
    char buf[3];
    for (unsigned char c : bytes) {
        // Each byte becomes two upper-case hex digits; the buffer holds those two plus the
        // terminator.
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out + "}";
}

// Bit 0 of a font's style set, used as the bold flag in the checks of initial fonts.
constexpr uint32_t kBold = 1u << 0;

}  // namespace

// ---------------------------------------------------------------- cool label and cool text

TEST(CoolLabelModel, BothTablesWithTheirOwnInitialLooks) {
    TOrbCoolLabel label(nullptr);
    TOrbCoolText text(nullptr);
    // Rows whose initial value the two share.
    const std::vector<Published> shared = {
        {"Glyph", PropKind::Object, {}, "TPicture"},
        {"GradBeginColor", PropKind::Integer, Scalar{int64_t{0x0000FFFF}}},
        {"GradEndColor", PropKind::Integer, Scalar{int64_t{0x000000FF}}},
        {"GradStyle", PropKind::Enum, Scalar{int64_t{0}}},
        {"HighLightColor", PropKind::Integer, Scalar{int64_t{0x00FFFFFF}}},
        {"HighLightOffset", PropKind::Integer, Scalar{int64_t{1}}},
        {"HighLightPosition", PropKind::Enum, Scalar{int64_t{0}}},
        {"OutLineWidth", PropKind::Integer, Scalar{int64_t{1}}},
        {"ShadowColor", PropKind::Integer, Scalar{int64_t{0x00808080}}},
        {"ShadowOffset", PropKind::Integer, Scalar{int64_t{0}}},
        {"ShadowPosition", PropKind::Enum, Scalar{int64_t{3}}},
        {"ShadowStyle", PropKind::Enum, Scalar{int64_t{0}}},
        {"Style", PropKind::Enum, Scalar{int64_t{1}}},
        {"Opacity", PropKind::Integer, Scalar{int64_t{100}}},
        // The action control's settings come along.
        {"ActionType", PropKind::Enum, Scalar{int64_t{0}}},
        {"PopupMenuItems", PropKind::Object, {}, "TTntStrings"},
    };
    // Both classes must publish each shared row with the same kind and initial value; the rows
    // checked next are where their first looks differ.
    expectPublished(label, shared);
    expectPublished(text, shared);
    // By the identifier lists checked below, the label starts with Style 1, aclHighLight, and
    // ShadowPosition 3, apsRightBottom; its FillStyle 1 is the gradient fill as the repaint test
    // numbers it, while the text starts at 0, the plain fill.
    expectPublished(label, {{"Angle", PropKind::Integer, Scalar{int64_t{0}}},
                            {"AutoSize", PropKind::Bool, Scalar{int64_t{1}}},
                            {"FillStyle", PropKind::Enum, Scalar{int64_t{1}}},
                            {"OutLineColor", PropKind::Integer, Scalar{int64_t{0x0000FF00}}},
                            {"WMHandle", PropKind::Bool, Scalar{int64_t{0}}}});
    expectPublished(text, {{"Alignment", PropKind::Enum, Scalar{int64_t{0}}},
                           {"WordWrap", PropKind::Bool, Scalar{int64_t{1}}},
                           {"AutoSize", PropKind::Bool, Scalar{int64_t{0}}},
                           {"FillStyle", PropKind::Enum, Scalar{int64_t{0}}},
                           {"OutLineColor", PropKind::Integer, Scalar{int64_t{0x0000FFFF}}}});
    // Each class lacks the other's own rows, and neither has TextMode.
    expectAbsent(TOrbCoolLabel::staticClass(), {"Alignment", "WordWrap", "TextMode"});
    expectAbsent(TOrbCoolText::staticClass(), {"Angle", "WMHandle", "TextMode"});
    for (const ClassInfo* info : {&TOrbCoolLabel::staticClass(), &TOrbCoolText::staticClass()}) {
        // Both tables hang directly under the static action control, and both have a create entry.
        EXPECT_EQ(info->parent, &TOrbStaticActionControl::staticClass()) << info->name;
        ASSERT_TRUE(info->create) << info->name;
        expectEnumTypes(*info, {{"FillStyle", "TOrbFillStyle"},
                                {"GradStyle", "TOrbGradFillStyle"},
                                {"HighLightPosition", "TOrbPosition"},
                                {"ShadowPosition", "TOrbPosition"},
                                {"ShadowStyle", "TOrbCoolLabelShadowStyle"},
                                {"Style", "TOrbCoolLabelStyle"}});
    }
    expectEnumTypes(TOrbCoolText::staticClass(), {{"Alignment", "TAlignment"}});
    // The identifier lists fix each enumeration's order, so an identifier's position is the number
    // stored for it.
    expectIdentifiers(coolLabelShadowStyleType(), {"acsNormal", "acsExtrude", "acsSoft"});
    expectIdentifiers(coolLabelStyleType(), {"aclNormal", "aclHighLight", "aclOutLine"});
    expectIdentifiers(alignmentType(), {"taLeftJustify", "taRightJustify", "taCenter"});
    expectIdentifiers(positionStyleType(), {"apsLeftTop", "apsLeftBottom", "apsRightTop", "apsRightBottom"});

    // Both start at 80 x 20, but the label's font is bold at size 20 and the text's plain at size
    // 8.
    EXPECT_EQ(label.width(), 80);
    EXPECT_EQ(label.height(), 20);
    EXPECT_EQ(label.font().name, "Times New Roman");
    EXPECT_EQ(label.font().size(), 20);
    EXPECT_EQ(label.font().style, kBold);
    EXPECT_TRUE(label.acceleratorEnabled);
    EXPECT_EQ(text.width(), 80);
    EXPECT_EQ(text.height(), 20);
    EXPECT_EQ(text.font().name, "Arial");
    EXPECT_EQ(text.font().size(), 8);
    EXPECT_EQ(text.font().style, 0u);
    // A cool text shows "&" as written, so Alt and a letter must not click it.
    EXPECT_FALSE(text.acceleratorEnabled);
}

TEST(CoolLabelModel, AnglesWrapIntoOneTurnAndDistancesStayNonNegative) {
    TOrbCoolLabel label(nullptr);
    // Angles wrap into 0..359 by their remainder, negatives counting back from 360: 450 gives 90,
    // -30 gives 330, -720 gives 0 and 725 gives 5.
    expectClamped(label, "Angle", {{450, 90}, {-30, 330}, {360, 0}, {359, 359}, {-720, 0}, {725, 5}, {0, 0}});
    TOrbCoolText text(nullptr);
    for (Persistent* control : {static_cast<Persistent*>(&label), static_cast<Persistent*>(&text)}) {
        // Opacity is clamped to 0..100, while the three distances are clamped only from below, at
        // 0.
        expectClamped(*control, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
        for (const char* distance : {"HighLightOffset", "OutLineWidth", "ShadowOffset"})
            expectClamped(*control, distance, {{-3, 0}, {4, 4}, {0, 0}});
    }
}

TEST(CoolLabelModel, ASettingRepaintsOnlyWhenItShowsInThePresentLook) {
    // Ordinals in the order the FillStyle and Style identifier lists number them.
    const Scalar afsNormal{int64_t{0}}, afsGradient{int64_t{1}}, afsGlyph{int64_t{2}};
    const Scalar aclNormal{int64_t{0}}, aclHighLight{int64_t{1}}, aclOutLine{int64_t{2}};
    const Scalar blue{int64_t{0xFF0000}};  // no colour of the first look
    // Each case sets up a look in `before` and then changes one setting; the setting repaints only
    // when it shows in that look and its stored value changed. A ShadowOffset of -5 clamps to the
    // initial 0 and the highlight colour 0xFFFFFF equals its initial value, so neither repaints; a
    // glyph picture shows only while FillStyle is afsGlyph.
    const std::vector<RepaintCase> shared = {
        {"gradient colour while gradient-filled", setting("FillStyle", afsGradient), setting("GradBeginColor", blue),
         true},
        {"gradient colour while plain", setting("FillStyle", afsNormal), setting("GradEndColor", blue), false},
        {"gradient style while glyph-filled", setting("FillStyle", afsGlyph), setting("GradStyle", Scalar{int64_t{13}}),
         false},
        {"highlight colour with the highlight", setting("Style", aclHighLight), setting("HighLightColor", blue), true},
        {"highlight offset with the outline", setting("Style", aclOutLine),
         setting("HighLightOffset", Scalar{int64_t{4}}), false},
        {"highlight direction without effects", setting("Style", aclNormal),
         setting("HighLightPosition", Scalar{int64_t{2}}), false},
        {"outline width with the outline", setting("Style", aclOutLine), setting("OutLineWidth", Scalar{int64_t{3}}),
         true},
        {"outline colour with the highlight", setting("Style", aclHighLight), setting("OutLineColor", blue), false},
        {"shadow colour with a shadow", setting("ShadowOffset", Scalar{int64_t{2}}), setting("ShadowColor", blue),
         true},
        {"shadow colour without one", setting("ShadowOffset", Scalar{int64_t{0}}), setting("ShadowColor", blue), false},
        {"shadow direction without one", nullptr, setting("ShadowPosition", Scalar{int64_t{0}}), false},
        {"shadow style with a shadow", setting("ShadowOffset", Scalar{int64_t{1}}),
         setting("ShadowStyle", Scalar{int64_t{2}}), true},
        {"shadow offset always", nullptr, setting("ShadowOffset", Scalar{int64_t{5}}), true},
        {"a negative shadow offset where there is none", nullptr, setting("ShadowOffset", Scalar{int64_t{-5}}), false},
        {"fill style always", nullptr, setting("FillStyle", afsGlyph), true},
        {"style always", nullptr, setting("Style", aclOutLine), true},
        {"opacity always", nullptr, setting("Opacity", Scalar{int64_t{50}}), true},
        {"opacity already clamped to its value", nullptr, setting("Opacity", Scalar{int64_t{300}}), false},
        {"the same highlight colour", setting("Style", aclHighLight),
         setting("HighLightColor", Scalar{int64_t{0xFFFFFF}}), false},
        {"auto size turned on", setting("AutoSize", Scalar{int64_t{0}}), setting("AutoSize", Scalar{int64_t{1}}), true},
        {"auto size turned off", setting("AutoSize", Scalar{int64_t{1}}), setting("AutoSize", Scalar{int64_t{0}}),
         false},
        {"a new glyph picture while glyph-filled", setting("FillStyle", afsGlyph),
         [](Persistent& o) { static_cast<CoolTextControl&>(o).glyph.setGraphic(bitmapGraphic(2, 2)); }, true},
        {"a new glyph picture while gradient-filled", setting("FillStyle", afsGradient),
         [](Persistent& o) { static_cast<CoolTextControl&>(o).glyph.setGraphic(bitmapGraphic(2, 2)); }, false},
    };
    // The same table runs on both classes; its glyph cases cast the control to CoolTextControl to
    // reach the glyph picture.
    expectRepaints<TOrbCoolLabel>(shared);
    expectRepaints<TOrbCoolText>(shared);
    // Angle 360 wraps to the initial 0 and so changes nothing; WMHandle affects only dragging and
    // never repaints.
    expectRepaints<TOrbCoolLabel>({
        {"angle", nullptr, setting("Angle", Scalar{int64_t{45}}), true},
        {"a full turn is no change", nullptr, setting("Angle", Scalar{int64_t{360}}), false},
        {"window dragging", nullptr, setting("WMHandle", Scalar{int64_t{1}}), false},
    });
    // Alignment 0 is the text's initial value, so writing it again is no change.
    expectRepaints<TOrbCoolText>({
        {"alignment", nullptr, setting("Alignment", Scalar{int64_t{2}}), true},
        {"the same alignment", nullptr, setting("Alignment", Scalar{int64_t{0}}), false},
        {"word wrap", nullptr, setting("WordWrap", Scalar{int64_t{0}}), true},
    });
}

TEST(CoolLabelModel, ReadFromAProject) {
    // The Glyph.Data row is built from a 4 x 4 BMP and spliced into the text; the caption's
    // ampersand is kept as written.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Title: TOrbCoolLabel\n"
        "    Caption = '&Next'\n"
        "    Angle = 450\n"
        "    AutoSize = False\n"
        "    FillStyle = afsGlyph\n"
        "    Glyph.Data = " +
        pictureData(bmpOfSize(4, 4)) +
        "\n"
        "    GradBeginColor = clWhite\n"
        "    GradStyle = agsRadialC\n"
        "    HighLightOffset = -2\n"
        "    HighLightPosition = apsRightBottom\n"
        "    ShadowColor = $00112233\n"
        "    ShadowOffset = 3\n"
        "    ShadowPosition = apsLeftTop\n"
        "    ShadowStyle = acsSoft\n"
        "    Style = aclOutLine\n"
        "    OutLineWidth = 2\n"
        "    WMHandle = True\n"
        "    Opacity = 60\n"
        "    ActionType = aatJumpToPage\n"
        "    Parameter = 'Two'\n"
        "  end\n"
        "  object Body: TOrbCoolText\n"
        "    Alignment = taCenter\n"
        "    WordWrap = False\n"
        "    AutoSize = True\n"
        "    OutLineColor = clRed\n"
        "    Opacity = -20\n"
        "  end\n"
        "end\n");
    auto& title = component<TOrbCoolLabel>(*form, "Title");
    // 450 wraps to 90 when read, as it does when set.
    EXPECT_EQ(title.angle(), 90);
    EXPECT_FALSE(title.autoSize());
    EXPECT_EQ(title.fillStyle(), TOrbFillStyle::afsGlyph);
    ASSERT_FALSE(title.glyph.empty());
    EXPECT_EQ(title.glyph.graphicClassName(), "TBitmap");
    // clWhite reads as 0xFFFFFF.
    EXPECT_EQ(title.gradBeginColor(), 0xFFFFFF);
    EXPECT_EQ(title.gradStyle(), TOrbGradFillStyle::agsRadialC);
    // -2 is clamped to 0 when read.
    EXPECT_EQ(title.highLightOffset(), 0);
    EXPECT_EQ(title.highLightPosition(), TOrbPosition::apsRightBottom);
    EXPECT_EQ(title.shadowColor(), 0x00112233);
    EXPECT_EQ(title.shadowOffset(), 3);
    EXPECT_EQ(title.shadowPosition(), TOrbPosition::apsLeftTop);
    EXPECT_EQ(title.shadowStyle(), TOrbCoolLabelShadowStyle::acsSoft);
    EXPECT_EQ(title.style(), TOrbCoolLabelStyle::aclOutLine);
    EXPECT_EQ(title.outLineWidth(), 2);
    EXPECT_TRUE(title.wmHandle);
    EXPECT_EQ(title.opacity(), 60);
    EXPECT_EQ(title.actionType, TOrbActionType::aatJumpToPage);
    EXPECT_EQ(title.parameter, L"Two");
    EXPECT_EQ(title.caption(), L"&Next");

    auto& body = component<TOrbCoolText>(*form, "Body");
    EXPECT_EQ(body.alignment(), TAlignment::taCenter);
    EXPECT_FALSE(body.wordWrap());
    EXPECT_TRUE(body.autoSize());
    // clRed is stored as 0x0000FF, with red in the low byte.
    EXPECT_EQ(body.outLineColor(), 0x0000FF);
    // -20 is clamped to 0.
    EXPECT_EQ(body.opacity(), 0);
    // Untouched rows keep the text's own first look.
    EXPECT_EQ(body.fillStyle(), TOrbFillStyle::afsNormal);
    // Style is read back through the table as its ordinal, and 1 is the text's initial look.
    EXPECT_EQ(readInt(body, "Style"), 1);
}

// ---------------------------------------------------------------- image

TEST(ImageModel, TheImageAndItsBaseWithTheirTables) {
    // TOrbImageControl has no create entry yet carries Opacity, and TOrbImage's table names it as
    // parent, so the image's Opacity row comes through that chain.
    const ClassInfo& base = TOrbImageControl::staticClass();
    EXPECT_EQ(base.parent, &TOrbStaticActionControl::staticClass());
    EXPECT_FALSE(base.create) << "the base has no content of its own to show";
    ASSERT_NE(base.findProperty("Opacity"), nullptr);
    EXPECT_EQ(TOrbImage::staticClass().parent, &base);

    TOrbImage image(nullptr);
    expectPublished(image, {{"Opacity", PropKind::Integer, Scalar{int64_t{100}}},
                            {"Pic", PropKind::Object, {}, "TPicture"},
                            {"AutoSize", PropKind::Bool, Scalar{int64_t{1}}},
                            {"Tile", PropKind::Bool, Scalar{int64_t{0}}},
                            {"Center", PropKind::Bool, Scalar{int64_t{0}}},
                            {"Stretch", PropKind::Bool, Scalar{int64_t{0}}},
                            {"KeepAspectRatio", PropKind::Bool, Scalar{int64_t{0}}},
                            {"Transparent", PropKind::Bool, Scalar{int64_t{0}}},
                            {"ShowChessBoard", PropKind::Bool, Scalar{int64_t{0}}},
                            {"Margin", PropKind::Integer, Scalar{int64_t{0}}},
                            {"WMHandle", PropKind::Bool, Scalar{int64_t{0}}},
                            {"DesignMode", PropKind::Bool, Scalar{int64_t{0}}},
                            {"IAName", PropKind::WideString, Scalar{std::wstring()}},
                            {"OnChange", PropKind::Event},
                            {"OnAnimate", PropKind::Event},
                            // The framework's settings an authoring tool writes for every image.
                            {"PopupMenu", PropKind::ComponentRef, Scalar{static_cast<Component*>(nullptr)}},
                            {"OnDragOver", PropKind::Event},
                            {"OnDragDrop", PropKind::Event},
                            {"OnEndDrag", PropKind::Event},
                            {"OnStartDrag", PropKind::Event},
                            {"OnContextPopup", PropKind::Event},
                            {"OnEndDock", PropKind::Event},
                            {"OnStartDock", PropKind::Event},
                            {"DragCursor", PropKind::Integer, Scalar{int64_t{-12}}},
                            {"Constraints", PropKind::Object, {}, "TSizeConstraints"},
                            {"ActionType", PropKind::Enum, Scalar{int64_t{0}}}});
    // An image starts at 105 x 105 and takes its parent's colour.
    EXPECT_EQ(image.width(), 105);
    EXPECT_EQ(image.height(), 105);
    EXPECT_TRUE(image.parentColor);
    expectClamped(image, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
}

TEST(ImageModel, AutoSizeFitsThePictureAndTwiceTheMargin) {
    TOrbImage image(nullptr);
    image.setBounds(30, 40, 105, 105);
    image.setMargin(10);
    image.pic.setGraphic(bitmapGraphic(200, 100));
    EXPECT_EQ(image.pictureWidth(), 200);
    EXPECT_EQ(image.pictureHeight(), 100);
    // AutoSize makes the size the picture plus twice the margin, 200 + 2 * 10 = 220 by 100 + 2 *
    // 10 = 120, while left and top stay at 30 and 40.
    EXPECT_EQ((std::vector<int>{image.left(), image.top(), image.width(), image.height()}),
              (std::vector<int>{30, 40, 220, 120}));
    image.setMargin(0);
    EXPECT_EQ(image.width(), 200);
    EXPECT_EQ(image.height(), 100);
    // The size follows the picture, not the one asked for.
    image.setBounds(30, 40, 50, 50);
    EXPECT_EQ(image.width(), 200);
    EXPECT_EQ(image.height(), 100);

    // With AutoSize off the bounds are kept and a new margin leaves the size alone; turning it
    // back on recomputes 200 + 2 * 5 = 210 by 100 + 2 * 5 = 110.
    image.setAutoSize(false);
    image.setBounds(0, 0, 50, 60);
    EXPECT_EQ(image.width(), 50);
    EXPECT_EQ(image.height(), 60);
    image.setMargin(5);
    EXPECT_EQ(image.width(), 50);
    image.setAutoSize(true);
    EXPECT_EQ(image.width(), 210);
    EXPECT_EQ(image.height(), 110);

    // A cleared picture leaves the last size.
    image.pic.setGraphic(nullptr);
    EXPECT_EQ(image.pictureWidth(), 0);
    EXPECT_EQ(image.width(), 210);
    // With no picture the bounds asked for are kept, even though AutoSize is still on.
    image.setBounds(0, 0, 70, 80);
    EXPECT_EQ(image.width(), 70);
    EXPECT_EQ(image.height(), 80);

    // Bytes that are no picture have no size, and neither does the control take one from them.
    auto broken = GraphicRegistry::instance().create("TBitmap");
    // Only five bytes, the two signature letters and no header after them, so there is no size to
    // take.
    broken->setFileBytes({'B', 'M', 1, 2, 3});
    image.pic.setGraphic(std::move(broken));
    EXPECT_EQ(image.width(), 70);
}

TEST(ImageModel, SettersIgnoreTheirValueAndTheAspectRatioShowsOnlyWhenStretching) {
    // A setting repaints only when its value changes, except KeepAspectRatio, which repaints only
    // while Stretch is on; Opacity 101 clamps to the initial 100 and so repaints nothing.
    expectRepaints<TOrbImage>({
        {"tile", nullptr, setting("Tile", Scalar{int64_t{1}}), true},
        {"the same tile", nullptr, setting("Tile", Scalar{int64_t{0}}), false},
        {"centre", nullptr, setting("Center", Scalar{int64_t{1}}), true},
        {"stretch", nullptr, setting("Stretch", Scalar{int64_t{1}}), true},
        {"transparent", nullptr, setting("Transparent", Scalar{int64_t{1}}), true},
        {"chess board", nullptr, setting("ShowChessBoard", Scalar{int64_t{1}}), true},
        {"margin", nullptr, setting("Margin", Scalar{int64_t{4}}), true},
        {"the same margin", nullptr, setting("Margin", Scalar{int64_t{0}}), false},
        {"opacity", nullptr, setting("Opacity", Scalar{int64_t{30}}), true},
        {"opacity already clamped to its value", nullptr, setting("Opacity", Scalar{int64_t{101}}), false},
        {"aspect ratio while stretching", setting("Stretch", Scalar{int64_t{1}}),
         setting("KeepAspectRatio", Scalar{int64_t{1}}), true},
        {"aspect ratio without stretching", nullptr, setting("KeepAspectRatio", Scalar{int64_t{1}}), false},
        {"design mode", nullptr, setting("DesignMode", Scalar{int64_t{1}}), true},
        {"a new picture", nullptr,
         [](Persistent& o) { static_cast<TOrbImage&>(o).pic.setGraphic(bitmapGraphic(3, 3)); }, true},
    });
}

TEST(ImageModel, ReadFromAProject) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Logo: TOrbImage\n"
        "    Left = 8\n"
        "    Top = 9\n"
        "    Width = 20\n"
        "    Height = 20\n"
        "    Pic.Data = " +
        pictureData(bmpOfSize(30, 10)) +
        "\n"
        "    Margin = 2\n"
        "    Stretch = True\n"
        "    KeepAspectRatio = True\n"
        "    Center = True\n"
        "    Tile = True\n"
        "    Transparent = True\n"
        "    ShowChessBoard = True\n"
        "    WMHandle = True\n"
        "    IAName = 'Gallery'\n"
        "    Opacity = 150\n"
        "    ActionType = aatShowPicture\n"
        "  end\n"
        "  object Fixed: TOrbImage\n"
        "    AutoSize = False\n"
        "    Width = 64\n"
        "    Height = 48\n"
        "    Pic.Data = " +
        pictureData(bmpOfSize(30, 10)) +
        "\n"
        "  end\n"
        "end\n");
    auto& logo = component<TOrbImage>(*form, "Logo");
    EXPECT_EQ(logo.pic.graphicClassName(), "TBitmap");
    EXPECT_EQ(logo.margin(), 2);
    EXPECT_TRUE(logo.stretch());
    EXPECT_TRUE(logo.keepAspectRatio());
    EXPECT_TRUE(logo.center());
    EXPECT_TRUE(logo.tile());
    EXPECT_TRUE(logo.transparent());
    EXPECT_TRUE(logo.showChessBoard());
    EXPECT_TRUE(logo.wmHandle);
    EXPECT_EQ(logo.iaName, L"Gallery");
    EXPECT_EQ(logo.opacity(), 100);
    EXPECT_EQ(logo.actionType, TOrbActionType::aatShowPicture);
    // Width and Height 20 give way to AutoSize, on by default: the 30 x 10 picture plus twice the
    // margin of 2 makes 34 x 14, with Left and Top kept as written; Opacity 150 was clamped to
    // 100.
    EXPECT_EQ((std::vector<int>{logo.left(), logo.top(), logo.width(), logo.height()}),
              (std::vector<int>{8, 9, 34, 14}));
    // With AutoSize off, Fixed keeps its written 64 x 48 despite its 30 x 10 picture.
    auto& fixed = component<TOrbImage>(*form, "Fixed");
    EXPECT_FALSE(fixed.autoSize());
    EXPECT_EQ(fixed.width(), 64);
    EXPECT_EQ(fixed.height(), 48);
}

// ---------------------------------------------------------------- hot label

TEST(HotLabelModel, TableStyleIdentifiersAndFirstLook) {
    TOrbHotLabel label(nullptr);
    // The hot label's table hangs under the action control itself, not under the static one the
    // cool labels use.
    EXPECT_EQ(TOrbHotLabel::staticClass().parent, &TOrbActionControl::staticClass());
    // By the identifier list checked below, the initial Style 1 is aalOutLine.
    expectPublished(label, {{"AutoSize", PropKind::Bool, Scalar{int64_t{1}}},
                            {"DownColor", PropKind::Integer, Scalar{int64_t{0x000000FF}}},
                            {"OutLineColor", PropKind::Integer, Scalar{int64_t{0x0000FFFF}}},
                            {"OverColor", PropKind::Integer, Scalar{int64_t{0x00FF0000}}},
                            {"VisitedColor", PropKind::Integer, Scalar{int64_t{0}}},
                            {"Style", PropKind::Enum, Scalar{int64_t{1}}},
                            {"BGColor1", PropKind::Integer, Scalar{int64_t{0x00FFFF00}}},
                            {"BGColor2", PropKind::Integer, Scalar{int64_t{0x00FFFFFF}}},
                            {"BGColor3", PropKind::Integer, Scalar{int64_t{0x00FFFF7F}}},
                            {"Opacity", PropKind::Integer, Scalar{int64_t{100}}},
                            {"TextMode", PropKind::Enum, Scalar{int64_t{0}}},
                            {"MouseEnterSound", PropKind::Object, {}, "TWaveData"}});
    expectEnumTypes(TOrbHotLabel::staticClass(), {{"Style", "TOrbHotLabelStyle"}, {"TextMode", "TOrbTextRenderMode"}});
    expectIdentifiers(hotLabelStyleType(),
                      {"aalNormal", "aalOutLine", "aalUnderLine", "aalFrame", "aalBackground", "aalGradBackground"});
    expectClamped(label, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
    EXPECT_EQ(label.width(), 67);
    EXPECT_EQ(label.height(), 16);
    EXPECT_EQ(label.font().name, "Arial");
    EXPECT_EQ(label.font().size(), 8);
    EXPECT_EQ(label.font().style, kBold);
    // The label keeps a font colour of 0 and its own font rather than its parent's.
    EXPECT_EQ(label.font().color, 0);
    EXPECT_FALSE(label.parentFont);
}

TEST(HotLabelModel, TextColourPrefersPressedThenHoveredThenVisited) {
    struct Case {
        bool pressed, inside, visited;
        Color expected;
    };
    TOrbHotLabel label(nullptr);
    label.font().color = 0x00123456;
    label.setDownColor(0x11);
    label.setOverColor(0x22);
    label.setVisitedColor(0x33);
    // Distinct colours make each winner visible: pressed gives DownColor, else the pointer inside
    // gives OverColor, else visited gives VisitedColor, else the font colour; pressed with the
    // pointer outside and not visited still gives 0x11.
    for (const Case& c : std::vector<Case>{{false, false, false, 0x00123456},
                                           {false, false, true, 0x33},
                                           {false, true, true, 0x22},
                                           {true, true, true, 0x11},
                                           {true, false, false, 0x11},
                                           {false, true, false, 0x22}}) {
        label.pressed = c.pressed;
        label.mouseInside = c.inside;
        label.visited = c.visited;
        EXPECT_EQ(label.stateColor(), c.expected) << c.pressed << c.inside << c.visited;
    }
}

TEST(HotLabelModel, AfterItsActionItRepaintsInTheVisitedColour) {
    auto form = newMainWindow();
    FakeActionSystem system{*form};
    auto& label = static_cast<TOrbHotLabel&>(form->insertComponent(std::make_unique<TOrbHotLabel>(form.get())));
    label.setParent(form.get());
    label.setVisitedColor(0x00ABCDEF);
    std::vector<Color> painted;
    // The probe reads the state colour at each repaint, so the last entry is the colour the final
    // repaint drew with.
    label.setPeer(std::make_unique<RepaintProbe>([&] { painted.push_back(label.stateColor()); }));
    // The click runs the label's action and leaves it visited by its last repaint, which therefore
    // already uses the visited colour.
    label.Click();
    EXPECT_TRUE(label.visited);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), 0x00ABCDEF);
}

TEST(HotLabelModel, LookSettingsRepaintEvenUnchangedTheVisitedColourOnlyOnceVisited) {
    // 0x000000FF is DownColor's initial value, so its case shows that look settings repaint even
    // when unchanged.
    const Scalar same{int64_t{0x000000FF}};
    // DownColor, OutLineColor, OverColor, Style and the three background colours repaint on any
    // write; Opacity and TextMode only when they change, AutoSize only when turned on, and
    // VisitedColor only once the label was visited.
    expectRepaints<TOrbHotLabel>({
        {"the same down colour", nullptr, setting("DownColor", same), true},
        {"outline colour", nullptr, setting("OutLineColor", Scalar{int64_t{1}}), true},
        {"over colour", nullptr, setting("OverColor", Scalar{int64_t{1}}), true},
        {"the same style", nullptr, setting("Style", Scalar{int64_t{1}}), true},
        {"first background", nullptr, setting("BGColor1", Scalar{int64_t{1}}), true},
        {"second background", nullptr, setting("BGColor2", Scalar{int64_t{1}}), true},
        {"third background", nullptr, setting("BGColor3", Scalar{int64_t{1}}), true},
        {"visited colour before the action ran", nullptr, setting("VisitedColor", Scalar{int64_t{5}}), false},
        {"visited colour once visited", [](Persistent& o) { static_cast<TOrbHotLabel&>(o).visited = true; },
         setting("VisitedColor", Scalar{int64_t{5}}), true},
        {"opacity", nullptr, setting("Opacity", Scalar{int64_t{40}}), true},
        {"the same opacity", nullptr, setting("Opacity", Scalar{int64_t{100}}), false},
        {"text mode", nullptr, setting("TextMode", Scalar{int64_t{1}}), true},
        {"the same text mode", nullptr, setting("TextMode", Scalar{int64_t{0}}), false},
        {"auto size on", nullptr, setting("AutoSize", Scalar{int64_t{1}}), true},
        {"auto size off", nullptr, setting("AutoSize", Scalar{int64_t{0}}), false},
    });
}

TEST(HotLabelModel, ReadFromAProjectAndShowsItsCaptionUnescaped) {
    // The Caption in this text holds a backslash followed by n, two characters; the stored caption
    // keeps them, while displayedCaption turns them into a line break.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Link: TOrbHotLabel\n"
        "    Caption = 'Read\\nme'\n"
        "    AutoSize = False\n"
        "    DownColor = clYellow\n"
        "    OutLineColor = $00010203\n"
        "    OverColor = clRed\n"
        "    VisitedColor = clWhite\n"
        "    Style = aalGradBackground\n"
        "    BGColor1 = 1\n"
        "    BGColor2 = 2\n"
        "    BGColor3 = 3\n"
        "    Opacity = 75\n"
        "    TextMode = atmAntiAlias\n"
        "    ActionType = aatGotoWeb\n"
        "  end\n"
        "end\n");
    auto& link = component<TOrbHotLabel>(*form, "Link");
    EXPECT_FALSE(link.autoSize());
    // clYellow reads as 0x00FFFF and clRed as 0x0000FF, with red in the low byte.
    EXPECT_EQ(link.downColor(), 0x00FFFF);
    EXPECT_EQ(link.outLineColor(), 0x00010203);
    EXPECT_EQ(link.overColor(), 0x0000FF);
    EXPECT_EQ(link.visitedColor(), 0xFFFFFF);
    EXPECT_EQ(link.style(), TOrbHotLabelStyle::aalGradBackground);
    EXPECT_EQ((std::vector<Color>{link.bgColor1(), link.bgColor2(), link.bgColor3()}), (std::vector<Color>{1, 2, 3}));
    EXPECT_EQ(link.opacity(), 75);
    EXPECT_EQ(link.textMode(), TOrbTextRenderMode::atmAntiAlias);
    EXPECT_EQ(link.actionType, TOrbActionType::aatGotoWeb);
    EXPECT_EQ(link.caption(), L"Read\\nme");
    EXPECT_EQ(link.displayedCaption(), L"Read\nme");
}

// ---------------------------------------------------------------- comment showers

TEST(CommentShowerModel, TheTextShowerIsAPlainControlTheGraphicOneAnImage) {
    TOrbCommentShower text(nullptr);
    // The text shower sits under GraphicControl rather than an action control, and its rows
    // include the plain mouse events and Font.
    EXPECT_EQ(TOrbCommentShower::staticClass().parent, &GraphicControl::staticClass());
    expectPublished(text, {{"Alignment", PropKind::Enum, Scalar{int64_t{0}}},
                           {"WordWrap", PropKind::Bool, Scalar{int64_t{0}}},
                           {"DesignMode", PropKind::Bool, Scalar{int64_t{0}}},
                           {"Locked", PropKind::Bool, Scalar{int64_t{0}}},
                           {"GroupIndex", PropKind::Integer, Scalar{int64_t{0}}},
                           {"Opacity", PropKind::Integer, Scalar{int64_t{100}}},
                           {"TextMode", PropKind::Enum, Scalar{int64_t{0}}},
                           {"OnClick", PropKind::Event},
                           {"OnDblClick", PropKind::Event},
                           {"OnMouseDown", PropKind::Event},
                           {"OnMouseMove", PropKind::Event},
                           {"OnMouseUp", PropKind::Event},
                           {"Align", PropKind::Enum, Scalar{int64_t{0}}},
                           {"Font", PropKind::Object, {}, "TFont"}});
    expectEnumTypes(TOrbCommentShower::staticClass(),
                    {{"Alignment", "TAlignment"}, {"TextMode", "TOrbTextRenderMode"}});
    // Not an action control: a hint panel carries no action.
    expectAbsent(TOrbCommentShower::staticClass(), {"ActionType", "GraphicComment"});
    expectClamped(text, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
    // It starts at 201 x 105 with a plain 9-point font.
    EXPECT_EQ(text.width(), 201);
    EXPECT_EQ(text.height(), 105);
    EXPECT_EQ(text.font().name, "Arial");
    EXPECT_EQ(text.font().size(), 9);
    EXPECT_EQ(text.font().style, 0u);

    TOrbGraphicCommentShower graphic(nullptr);
    // The graphic shower adds no rows of its own: Pic, AutoSize and Opacity come from TOrbImage,
    // though its initial 201 x 105 differs from the image's 105 x 105.
    EXPECT_EQ(TOrbGraphicCommentShower::staticClass().parent, &TOrbImage::staticClass());
    EXPECT_TRUE(TOrbGraphicCommentShower::staticClass().properties.empty());
    expectPublished(graphic, {{"Pic", PropKind::Object, {}, "TPicture"},
                              {"AutoSize", PropKind::Bool, Scalar{int64_t{1}}},
                              {"Opacity", PropKind::Integer, Scalar{int64_t{100}}}});
    EXPECT_EQ(graphic.width(), 201);
    EXPECT_EQ(graphic.height(), 105);
}

TEST(CommentShowerModel, TheTextShowersSettingsRepaintWhenTheyChange) {
    // Text settings and design mode repaint only when they change; Locked and GroupIndex, written
    // together, never repaint.
    expectRepaints<TOrbCommentShower>({
        {"alignment", nullptr, setting("Alignment", Scalar{int64_t{1}}), true},
        {"the same alignment", nullptr, setting("Alignment", Scalar{int64_t{0}}), false},
        {"word wrap", nullptr, setting("WordWrap", Scalar{int64_t{1}}), true},
        {"text mode", nullptr, setting("TextMode", Scalar{int64_t{1}}), true},
        {"opacity", nullptr, setting("Opacity", Scalar{int64_t{10}}), true},
        {"the main window's design mode", nullptr, [](Persistent& o) { static_cast<Control&>(o).setDesignMode(true); },
         true},
        {"design mode it already has", nullptr, [](Persistent& o) { static_cast<Control&>(o).setDesignMode(false); },
         false},
        {"authoring data", nullptr, setAll({{"Locked", Scalar{int64_t{1}}}, {"GroupIndex", Scalar{int64_t{4}}}}),
         false},
    });
}

TEST(CommentShowerModel, ReadFromAProject) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Notes: TOrbCommentShower\n"
        "    Left = 300\n"
        "    Alignment = taRightJustify\n"
        "    WordWrap = True\n"
        "    DesignMode = True\n"
        "    Locked = True\n"
        "    GroupIndex = 7\n"
        "    Opacity = 80\n"
        "    TextMode = atmAntiAlias\n"
        "  end\n"
        "  object Preview: TOrbGraphicCommentShower\n"
        "    Stretch = True\n"
        "    KeepAspectRatio = True\n"
        "    AutoSize = False\n"
        "    Opacity = 40\n"
        "  end\n"
        "end\n");
    auto& notes = component<TOrbCommentShower>(*form, "Notes");
    EXPECT_EQ(notes.left(), 300);
    EXPECT_EQ(notes.alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(notes.wordWrap());
    EXPECT_TRUE(notes.designMode());
    EXPECT_TRUE(notes.locked);
    // GroupIndex is held unsigned, hence the comparison with 7u.
    EXPECT_EQ(notes.groupIndex, 7u);
    EXPECT_EQ(notes.opacity(), 80);
    EXPECT_EQ(notes.textMode(), TOrbTextRenderMode::atmAntiAlias);
    auto& preview = component<TOrbGraphicCommentShower>(*form, "Preview");
    EXPECT_TRUE(preview.stretch());
    EXPECT_TRUE(preview.keepAspectRatio());
    EXPECT_FALSE(preview.autoSize());
    EXPECT_EQ(preview.opacity(), 40);
    // Preview has no picture and AutoSize off, so it keeps its initial width of 201.
    EXPECT_EQ(preview.width(), 201);
}
