// The published models of the shape, the cool button, the HTML label and the
// text animator: what a new one holds, what their setters store and when they
// ask for a repaint, and what a project written in the text form sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "actions/OrbActionControl.h"
#include "app/ControlClasses.h"
#include "app/OrbForm.h"
#include "controls/OrbCoolButton.h"
#include "controls/OrbHtmlLabel.h"
#include "controls/OrbShape.h"
#include "core/TextForm.h"
#include "hosts/OrbTextAnimator.h"

using namespace orb;
using namespace orbtest;

namespace {

// Counts the repaints a control asks its peer for.
struct RepaintCounter : ControlPeer {
    explicit RepaintCounter(int& count) : count(count) {}
    void changed(ControlChange what) override {
        if (what == ControlChange::Repaint) ++count;
    }
    int& count;
};

int64_t i64(int64_t v) { return v; }

void setByName(Persistent& object, std::string_view name, int64_t value) {
    const PropInfo* p = object.classInfo().findProperty(name);
    ASSERT_NE(p, nullptr) << name;
    ASSERT_TRUE(p->set) << name;
    p->set(object, Scalar{value});
}

int64_t readInt(Persistent& object, std::string_view path) { return std::get<int64_t>(readBack(object, path)); }

// A 24-bit bottom-up BMP of the given size, every pixel grey.
std::string bmpOfSize(int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    std::string f(54 + static_cast<size_t>(stride) * static_cast<size_t>(h), '\x80');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
    };
    std::fill(f.begin(), f.begin() + 54, '\0');
    f[0] = 'B', f[1] = 'M';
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

// The text form's binary literal of a picture or bitmap property's data.
std::string hexBlock(const std::string& bytes) {
    std::string out = "{";
    char buf[3];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out + "}";
}
std::string pictureData(const std::string& bmp) { return hexBlock(shortString("TBitmap") + le32(bmp.size()) + bmp); }
std::string bitmapData(const std::string& bmp) { return hexBlock(le32(bmp.size()) + bmp); }

// Every enumeration property names the type it reads its identifiers from.
void expectEnumTypes(const ClassInfo& info, const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& [property, type] : rows) {
        const PropInfo* p = info.findProperty(property);
        ASSERT_NE(p, nullptr) << property;
        ASSERT_NE(p->enumType, nullptr) << property;
        EXPECT_EQ(p->enumType->name, type) << property;
    }
}

// One setter call and whether it must ask for a repaint; `before` sets up the
// state it depends on, the call itself is counted alone.
struct RepaintCase {
    std::string label;
    std::function<void(Persistent&)> before;
    std::function<void(Persistent&)> change;
    bool repaints;
};

template <class T>
void expectRepaints(const std::vector<RepaintCase>& cases) {
    for (const RepaintCase& c : cases) {
        SCOPED_TRACE(c.label);
        T control(nullptr);
        if (c.before) c.before(control);
        int count = 0;
        control.setPeer(std::make_unique<RepaintCounter>(count));
        c.change(control);
        EXPECT_EQ(count > 0, c.repaints);
    }
}

std::function<void(Persistent&)> setting(std::vector<std::pair<std::string, int64_t>> values) {
    return [values](Persistent& o) {
        for (const auto& [name, value] : values) setByName(o, name, value);
    };
}

}  // namespace

// ---- shape ---------------------------------------------------------------------

TEST(ShapeModel, ANewShapePublishesItsTableWithTheInitialValues) {
    TOrbShape shape(nullptr);
    expectPublished(shape, {{"Shape", PropKind::Enum, Scalar{i64(0)}},
                            {"Color", PropKind::Integer, Scalar{i64(0x00FFFFFF)}},
                            {"FillStyle", PropKind::Enum, Scalar{i64(0)}},
                            {"Glyph", PropKind::Object, {}, "TPicture"},
                            {"GradBeginColor", PropKind::Integer, Scalar{i64(0x0000FFFF)}},
                            {"GradEndColor", PropKind::Integer, Scalar{i64(0x000000FF)}},
                            {"GradStyle", PropKind::Enum, Scalar{i64(0)}},
                            {"Transparent", PropKind::Bool, Scalar{i64(0)}},
                            {"BorderColor", PropKind::Integer, Scalar{i64(0)}},
                            {"BorderWidth", PropKind::Integer, Scalar{i64(1)}},
                            {"RoundRadius", PropKind::Integer, Scalar{i64(8)}},
                            {"Vectors", PropKind::Integer, Scalar{i64(10)}},
                            {"StartAngle", PropKind::Integer, Scalar{i64(90)}},
                            {"IndentPersent", PropKind::Integer, Scalar{i64(50)}},
                            {"ShadowColor", PropKind::Integer, Scalar{i64(0x00808080)}},
                            {"ShadowOffset", PropKind::Integer, Scalar{i64(0)}},
                            {"ShadowPosition", PropKind::Enum, Scalar{i64(3)}},
                            {"ShadowStyle", PropKind::Enum, Scalar{i64(0)}},
                            {"AntiAlias", PropKind::Bool, Scalar{i64(1)}},
                            {"TextMode", PropKind::Enum, Scalar{i64(0)}},
                            {"HorizontalAlignment", PropKind::Enum, Scalar{i64(1)}},
                            {"VerticalAlignment", PropKind::Enum, Scalar{i64(1)}},
                            {"HorizontalMargin", PropKind::Integer, Scalar{i64(8)}},
                            {"VerticalMargin", PropKind::Integer, Scalar{i64(8)}},
                            {"WMHandle", PropKind::Bool, Scalar{i64(0)}},
                            {"Opacity", PropKind::Integer, Scalar{i64(100)}},
                            // Republished from the bases.
                            {"Caption", PropKind::WideString, Scalar{std::wstring()}},
                            {"Font", PropKind::Object, {}, "TFont"},
                            {"Anchors", PropKind::Set, Scalar{i64(0b0011)}},
                            {"ParentFont", PropKind::Bool, Scalar{i64(0)}},
                            {"DesignMode", PropKind::Bool, Scalar{i64(0)}},
                            {"ActionType", PropKind::Enum, Scalar{i64(0)}},
                            {"OnClick", PropKind::Event}});
    expectEnumTypes(TOrbShape::staticClass(), {{"Shape", "TOrbShapeStyle"},
                                               {"FillStyle", "TOrbFillStyle"},
                                               {"GradStyle", "TOrbGradFillStyle"},
                                               {"ShadowPosition", "TOrbPosition"},
                                               {"ShadowStyle", "TOrbShapeShadowStyle"},
                                               {"TextMode", "TOrbTextRenderMode"},
                                               {"HorizontalAlignment", "TOrbHorizontalAlignment"},
                                               {"VerticalAlignment", "TOrbVerticalAlignment"}});
    expectIdentifiers(shapeStyleType(), {"assRectangle", "assSquare", "assRoundRect", "assRoundSquare", "assEllipse",
                                         "assCircle", "assTriangleLeft", "assTriangleRight", "assTriangleUp",
                                         "assTriangleDown", "assDiamond", "assPolygon"});
    expectIdentifiers(shapeShadowStyleType(), {"astSolid", "astSemiTransparent"});
    EXPECT_TRUE(TOrbShape::staticClass().inheritsFrom(TOrbStaticActionControl::staticClass()));
    EXPECT_EQ(shape.width(), 33);
    EXPECT_EQ(shape.height(), 33);
    EXPECT_EQ(shape.font().name, "Arial");
    EXPECT_EQ(shape.font().size(), 8);
    EXPECT_EQ(shape.font().color, kClBlack);
}

TEST(ShapeModel, SettersClampAndWrapTheirValues) {
    TOrbShape shape(nullptr);
    expectClamped(shape, "Vectors", {{2, 3}, {500, 100}, {7, 7}, {3, 3}, {100, 100}});
    expectClamped(shape, "StartAngle", {{-90, 270}, {360, 0}, {725, 5}, {359, 359}, {-720, 0}, {-1, 359}});
    expectClamped(shape, "IndentPersent", {{150, 100}, {-1, 0}, {30, 30}});
    expectClamped(shape, "BorderWidth", {{-3, 0}, {4, 4}});
    expectClamped(shape, "RoundRadius", {{-1, 0}, {12, 12}});
    expectClamped(shape, "ShadowOffset", {{-2, 0}, {5, 5}});
    expectClamped(shape, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
    // Unclamped: margins may be negative to push the caption past an edge.
    expectClamped(shape, "HorizontalMargin", {{-4, -4}, {500, 500}});
}

TEST(ShapeModel, RepaintsOnlyForChangesThatShow) {
    const int64_t polygon = static_cast<int64_t>(TOrbShapeStyle::assPolygon);
    const int64_t gradient = static_cast<int64_t>(TOrbFillStyle::afsGradient);
    const int64_t glyphFill = static_cast<int64_t>(TOrbFillStyle::afsGlyph);
    expectRepaints<TOrbShape>({
        {"same figure again", {}, setting({{"Shape", 0}}), false},
        {"another figure", {}, setting({{"Shape", 5}}), true},
        {"border width, even unchanged", {}, setting({{"BorderWidth", 1}}), true},
        {"border colour with a border", {}, setting({{"BorderColor", 0xFF}}), true},
        {"border colour without a border", setting({{"BorderWidth", 0}}), setting({{"BorderColor", 0xFF}}), false},
        {"gradient colour on a plain fill", {}, setting({{"GradBeginColor", 0xFF00}}), false},
        {"gradient colour on a gradient", setting({{"FillStyle", gradient}}), setting({{"GradEndColor", 0xFF00}}),
         true},
        {"gradient colour on a transparent gradient", setting({{"FillStyle", gradient}, {"Transparent", 1}}),
         setting({{"GradBeginColor", 0xFF00}}), false},
        {"gradient style between two colours", {}, setting({{"GradStyle", 13}}), true},
        {"gradient style between equal colours", setting({{"GradEndColor", 0x0000FFFF}}), setting({{"GradStyle", 13}}),
         false},
        {"gradient style when transparent", setting({{"Transparent", 1}}), setting({{"GradStyle", 13}}), false},
        {"corner radius of a rectangle", {}, setting({{"RoundRadius", 12}}), false},
        {"corner radius of a rounded square", setting({{"Shape", 3}}), setting({{"RoundRadius", 12}}), true},
        {"vertices of a rectangle", {}, setting({{"Vectors", 6}}), false},
        {"vertices of a polygon", setting({{"Shape", polygon}}), setting({{"Vectors", 6}}), true},
        {"vertices clamped to the stored value", setting({{"Shape", polygon}, {"Vectors", 100}}),
         setting({{"Vectors", 500}}), false},
        {"a whole turn more", setting({{"Shape", polygon}}), setting({{"StartAngle", 450}}), false},
        {"indentation of a polygon", setting({{"Shape", polygon}}), setting({{"IndentPersent", 0}}), true},
        {"shadow colour without a shadow", {}, setting({{"ShadowColor", 0}}), false},
        {"shadow colour with a shadow", setting({{"ShadowOffset", 3}}), setting({{"ShadowColor", 0}}), true},
        {"shadow side without a shadow", {}, setting({{"ShadowPosition", 0}}), false},
        {"shadow style with a shadow", setting({{"ShadowOffset", 3}}), setting({{"ShadowStyle", 1}}), true},
        {"negative shadow offset over none", {}, setting({{"ShadowOffset", -4}}), false},
        {"opacity clamped to the stored value", {}, setting({{"Opacity", 120}}), false},
        {"opacity", {}, setting({{"Opacity", 50}}), true},
        {"caption margin", {}, setting({{"VerticalMargin", 3}}), true},
        {"new glyph on a plain fill",
         {},
         [](Persistent& o) { static_cast<TOrbShape&>(o).glyph.setGraphic(bitmapGraphic(4, 4)); },
         false},
        {"new glyph on a glyph fill", setting({{"FillStyle", glyphFill}}),
         [](Persistent& o) { static_cast<TOrbShape&>(o).glyph.setGraphic(bitmapGraphic(4, 4)); }, true},
    });
}

TEST(ShapeModel, AProjectSetsTheShapesOwnProperties) {
    const std::string tile = bmpOfSize(4, 2);
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Star: TOrbShape\n"
        "    Left = 10\n"
        "    Width = 120\n"
        "    Height = 90\n"
        "    Shape = assPolygon\n"
        "    Color = clRed\n"
        "    FillStyle = afsGlyph\n"
        "    Glyph.Data = " +
        pictureData(tile) +
        "\n"
        "    GradBeginColor = clBlue\n"
        "    GradEndColor = 65280\n"
        "    GradStyle = agsRadialC\n"
        "    Transparent = True\n"
        "    BorderColor = clNavy\n"
        "    BorderWidth = 3\n"
        "    RoundRadius = 0\n"
        "    Vectors = 6\n"
        "    StartAngle = -45\n"
        "    IndentPersent = 30\n"
        "    ShadowColor = clSilver\n"
        "    ShadowOffset = 4\n"
        "    ShadowPosition = apsLeftTop\n"
        "    ShadowStyle = astSemiTransparent\n"
        "    AntiAlias = False\n"
        "    TextMode = atmAntiAlias\n"
        "    HorizontalAlignment = ahaRight\n"
        "    VerticalAlignment = avaBottom\n"
        "    HorizontalMargin = 2\n"
        "    VerticalMargin = 0\n"
        "    WMHandle = True\n"
        "    Opacity = 60\n"
        "    Caption = 'Go'\n"
        "    ActionType = aatJumpToPage\n"
        "  end\n"
        "end\n");
    auto& star = component<TOrbShape>(*form, "Star");
    struct Expect {
        const char* name;
        int64_t value;
    };
    for (const Expect& e : std::vector<Expect>{{"Shape", 11},
                                               {"Color", 0x0000FF},
                                               {"FillStyle", 2},
                                               {"GradBeginColor", 0xFF0000},
                                               {"GradEndColor", 0x00FF00},
                                               {"GradStyle", 13},
                                               {"Transparent", 1},
                                               {"BorderColor", 0x800000},
                                               {"BorderWidth", 3},
                                               {"RoundRadius", 0},
                                               {"Vectors", 6},
                                               {"StartAngle", 315},
                                               {"IndentPersent", 30},
                                               {"ShadowColor", 0xC0C0C0},
                                               {"ShadowOffset", 4},
                                               {"ShadowPosition", 0},
                                               {"ShadowStyle", 1},
                                               {"AntiAlias", 0},
                                               {"TextMode", 1},
                                               {"HorizontalAlignment", 2},
                                               {"VerticalAlignment", 2},
                                               {"HorizontalMargin", 2},
                                               {"VerticalMargin", 0},
                                               {"WMHandle", 1},
                                               {"Opacity", 60},
                                               {"Width", 120},
                                               {"ActionType", 11}})
        EXPECT_EQ(readInt(star, e.name), e.value) << e.name;
    ASSERT_FALSE(star.glyph.empty());
    EXPECT_EQ(stringOfBytes(star.glyph.graphic()->fileBytes()), tile);
    EXPECT_EQ(star.caption(), L"Go");
}

// ---- cool button ---------------------------------------------------------------

TEST(CoolButtonModel, ANewCoolButtonPublishesItsTableWithTheInitialValues) {
    TOrbCoolButton button(nullptr);
    expectPublished(button, {{"Picture", PropKind::Object, {}, "TPicture"},
                             {"GlyphNumber", PropKind::Integer, Scalar{i64(3)}},
                             {"StretchMargin", PropKind::Integer, Scalar{i64(8)}},
                             {"TransparentColor", PropKind::Integer, Scalar{i64(0)}},
                             {"Glyph", PropKind::Object, {}, "TBitmap"},
                             {"ImgIcon", PropKind::Object, {}, "TPicture"},
                             {"ImageTransColor", PropKind::Integer, Scalar{i64(0)}},
                             {"Image", PropKind::Object, {}, "TBitmap"},
                             {"Layout", PropKind::Enum, Scalar{i64(0)}},
                             {"DownFontColor", PropKind::Integer, Scalar{i64(0)}},
                             {"OverFontColor", PropKind::Integer, Scalar{i64(0)}},
                             {"ShadowColor", PropKind::Integer, Scalar{i64(0x00FFFFFF)}},
                             {"TextStyle", PropKind::Enum, Scalar{i64(2)}},
                             {"TextMode", PropKind::Enum, Scalar{i64(0)}},
                             {"HorizontalAlignment", PropKind::Enum, Scalar{i64(1)}},
                             {"VerticalAlignment", PropKind::Enum, Scalar{i64(1)}},
                             {"HorizontalMargin", PropKind::Integer, Scalar{i64(8)}},
                             {"VerticalMargin", PropKind::Integer, Scalar{i64(8)}},
                             {"GlyphMargin", PropKind::Integer, Scalar{i64(6)}},
                             {"Opacity", PropKind::Integer, Scalar{i64(100)}},
                             {"Alignment", PropKind::Enum, Scalar{i64(2)}},
                             {"Margin", PropKind::Integer, Scalar{i64(5)}},
                             {"DesignMode", PropKind::Bool, Scalar{i64(0)}},
                             {"MouseEnterSound", PropKind::Object, {}, "TWaveData"}});
    expectEnumTypes(TOrbCoolButton::staticClass(), {{"Layout", "TOrbGlyphLayout"},
                                                    {"TextStyle", "TOrbCoolButtonTextStyle"},
                                                    {"TextMode", "TOrbTextRenderMode"},
                                                    {"HorizontalAlignment", "TOrbHorizontalAlignment"},
                                                    {"VerticalAlignment", "TOrbVerticalAlignment"},
                                                    {"Alignment", "TAlignment"}});
    expectIdentifiers(*TOrbCoolButton::staticClass().findProperty("Alignment")->enumType,
                      {"taLeftJustify", "taRightJustify", "taCenter"});
    // The skin button stands beside the plain one, not under it.
    EXPECT_TRUE(TOrbCoolButton::staticClass().inheritsFrom(TOrbActionControl::staticClass()));
    EXPECT_FALSE(TOrbCoolButton::staticClass().inheritsFrom(TOrbStaticActionControl::staticClass()));
    EXPECT_EQ(TOrbCoolButton::staticClass().findProperty("XPThemesSupport"), nullptr);
    EXPECT_EQ(button.width(), 121);
    EXPECT_EQ(button.height(), 33);
    EXPECT_EQ(button.font().name, "Arial");
    EXPECT_EQ(button.font().size(), 9);
    EXPECT_EQ(button.font().style, 1u);
    EXPECT_EQ(button.font().color, kClBlack);
}

TEST(CoolButtonModel, SettersClampTheirValues) {
    TOrbCoolButton button(nullptr);
    expectClamped(button, "GlyphNumber", {{5, 3}, {0, 1}, {2, 2}, {-7, 1}});
    expectClamped(button, "StretchMargin", {{-4, 0}, {12, 12}});
    expectClamped(button, "Margin", {{-1, 0}, {7, 7}});
    expectClamped(button, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
}

TEST(CoolButtonModel, EverySetterRepaintsAndSomeIgnoreTheirStoredValue) {
    expectRepaints<TOrbCoolButton>({
        {"caption colour, even unchanged", {}, setting({{"DownFontColor", 0}}), true},
        {"transparent colour, even unchanged", {}, setting({{"TransparentColor", 0}}), true},
        {"text style", {}, setting({{"TextStyle", 1}}), true},
        {"old alignment, kept only", {}, setting({{"Alignment", 0}}), true},
        {"margin, even unchanged", {}, setting({{"Margin", 5}}), true},
        {"state count, even unchanged", {}, setting({{"GlyphNumber", 3}}), true},
        {"text mode unchanged", {}, setting({{"TextMode", 0}}), false},
        {"text mode", {}, setting({{"TextMode", 1}}), true},
        {"alignment unchanged", {}, setting({{"VerticalAlignment", 1}}), false},
        {"margin unchanged", {}, setting({{"GlyphMargin", 6}}), false},
        {"stretch margin clamped to the stored value", setting({{"StretchMargin", 0}}),
         setting({{"StretchMargin", -3}}), false},
        {"opacity unchanged", {}, setting({{"Opacity", 100}}), false},
        {"new icon",
         {},
         [](Persistent& o) { static_cast<TOrbCoolButton&>(o).imgIcon.setGraphic(bitmapGraphic(4, 4)); },
         true},
    });
}

TEST(CoolButtonModel, ANewSkinTakesTheSizeOfOneStateImage) {
    struct Case {
        int pictureWidth, pictureHeight, glyphNumber;  // 0: leave as the new skin sets it
        int width, height;
    };
    for (const Case& c : std::vector<Case>{{100, 90, 0, 100, 30},
                                           {100, 90, 2, 100, 45},
                                           {100, 90, 1, 100, 90},
                                           {10, 12, 0, 10, 4},
                                           // Too small for three states, big enough for one.
                                           {10, 6, 1, 10, 6},
                                           // Too small to be a skin: the button keeps its size.
                                           {3, 90, 0, 121, 33},
                                           {10, 9, 0, 121, 33}}) {
        SCOPED_TRACE(std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight) + " in " +
                     std::to_string(c.glyphNumber));
        TOrbCoolButton button(nullptr);
        button.setGlyphNumber(1);
        button.transparentColor = 0x00FF00FF;
        button.picture.setGraphic(bitmapGraphic(c.pictureWidth, c.pictureHeight));
        EXPECT_EQ(button.glyphNumber(), 3);
        EXPECT_EQ(button.transparentColor, kClNone);
        if (c.glyphNumber) button.setGlyphNumber(c.glyphNumber);
        EXPECT_EQ(button.width(), c.width);
        EXPECT_EQ(button.height(), c.height);
    }
}

TEST(CoolButtonModel, ANewIconForgetsTheOldKeyColour) {
    TOrbCoolButton button(nullptr);
    button.imageTransColor = 0x00FF00FF;
    button.imgIcon.setGraphic(bitmapGraphic(4, 4));
    EXPECT_EQ(button.imageTransColor, kClNone);
    EXPECT_EQ(button.transparentColor, 0);
}

TEST(CoolButtonModel, AProjectKeepsItsBoundsAndTheValuesStoredAfterTheSkin) {
    const std::string skin = bmpOfSize(100, 90);
    const std::string icon = bmpOfSize(16, 16);
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Keyed: TOrbCoolButton\n"
        "    Width = 200\n"
        "    Height = 60\n"
        "    Picture.Data = " +
        pictureData(skin) +
        "\n"
        "    GlyphNumber = 2\n"
        "    StretchMargin = 12\n"
        "    TransparentColor = clFuchsia\n"
        "    ImgIcon.Data = " +
        pictureData(icon) +
        "\n"
        "    ImageTransColor = clLime\n"
        "    Layout = aglGlyphTop\n"
        "    DownFontColor = clRed\n"
        "    OverFontColor = clBlue\n"
        "    ShadowColor = clGray\n"
        "    TextStyle = abtLowered\n"
        "    TextMode = atmAntiAlias\n"
        "    HorizontalAlignment = ahaLeft\n"
        "    VerticalAlignment = avaTop\n"
        "    HorizontalMargin = 3\n"
        "    VerticalMargin = 4\n"
        "    GlyphMargin = 2\n"
        "    Opacity = 70\n"
        "    Alignment = taRightJustify\n"
        "    Margin = 9\n"
        "  end\n"
        "  object Unkeyed: TOrbCoolButton\n"
        "    Picture.Data = " +
        pictureData(skin) +
        "\n"
        "  end\n"
        "end\n");
    auto& keyed = component<TOrbCoolButton>(*form, "Keyed");
    struct Expect {
        const char* name;
        int64_t value;
    };
    for (const Expect& e : std::vector<Expect>{{"Width", 200},
                                               {"Height", 60},
                                               {"GlyphNumber", 2},
                                               {"StretchMargin", 12},
                                               {"TransparentColor", 0xFF00FF},
                                               {"ImageTransColor", 0x00FF00},
                                               {"Layout", 2},
                                               {"DownFontColor", 0x0000FF},
                                               {"OverFontColor", 0xFF0000},
                                               {"ShadowColor", 0x808080},
                                               {"TextStyle", 1},
                                               {"TextMode", 1},
                                               {"HorizontalAlignment", 0},
                                               {"VerticalAlignment", 0},
                                               {"HorizontalMargin", 3},
                                               {"VerticalMargin", 4},
                                               {"GlyphMargin", 2},
                                               {"Opacity", 70},
                                               {"Alignment", 1},
                                               {"Margin", 9}})
        EXPECT_EQ(readInt(keyed, e.name), e.value) << e.name;
    EXPECT_EQ(stringOfBytes(keyed.picture.graphic()->fileBytes()), skin);
    EXPECT_EQ(stringOfBytes(keyed.imgIcon.graphic()->fileBytes()), icon);

    // Without stored values the skin's resets stand, and loading does not size the button.
    auto& unkeyed = component<TOrbCoolButton>(*form, "Unkeyed");
    EXPECT_EQ(unkeyed.transparentColor, kClNone);
    EXPECT_EQ(unkeyed.glyphNumber(), 3);
    EXPECT_EQ(unkeyed.width(), 121);
    EXPECT_EQ(unkeyed.height(), 33);
}

TEST(CoolButtonModel, OldProjectsSkinAndIconMoveIntoTheirNewPlaces) {
    const std::string oldSkin = bmpOfSize(40, 30);
    const std::string oldIcon = bmpOfSize(8, 8);
    const std::string newSkin = bmpOfSize(50, 30);
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Old: TOrbCoolButton\n"
        "    Glyph.Data = " +
        bitmapData(oldSkin) +
        "\n"
        "    Image.Data = " +
        bitmapData(oldIcon) +
        "\n"
        "  end\n"
        "  object Both: TOrbCoolButton\n"
        "    Picture.Data = " +
        pictureData(newSkin) +
        "\n"
        "    Glyph.Data = " +
        bitmapData(oldSkin) +
        "\n"
        "  end\n"
        "end\n");
    auto oldForm = [](TOrbCoolButton& b, const char* name) {
        return static_cast<Graphic*>(b.classInfo().findProperty(name)->object(b));
    };
    auto& old = component<TOrbCoolButton>(*form, "Old");
    ASSERT_FALSE(old.picture.empty());
    EXPECT_EQ(stringOfBytes(old.picture.graphic()->fileBytes()), oldSkin);
    ASSERT_FALSE(old.imgIcon.empty());
    EXPECT_EQ(stringOfBytes(old.imgIcon.graphic()->fileBytes()), oldIcon);
    EXPECT_TRUE(oldForm(old, "Glyph")->empty());
    EXPECT_TRUE(oldForm(old, "Image")->empty());

    // A skin of the new form wins over the old one.
    auto& both = component<TOrbCoolButton>(*form, "Both");
    EXPECT_EQ(stringOfBytes(both.picture.graphic()->fileBytes()), newSkin);
    EXPECT_TRUE(oldForm(both, "Glyph")->empty());
}

// ---- HTML label ----------------------------------------------------------------

TEST(HtmlLabelModel, ANewLabelPublishesItsTableWithTheInitialValues) {
    TOrbHtmlLabel label(nullptr);
    expectPublished(label, {{"Html", PropKind::Object, {}, "TTntStrings"},
                            {"LinkColor", PropKind::Integer, Scalar{i64(0x00FF0000)}},
                            {"HLBackColor", PropKind::Integer, Scalar{i64(0x00FF0000)}},
                            {"HLForeColor", PropKind::Integer, Scalar{i64(0x00FFFFFF)}},
                            {"Opacity", PropKind::Integer, Scalar{i64(100)}},
                            {"Locked", PropKind::Bool, Scalar{i64(0)}},
                            {"GroupIndex", PropKind::Integer, Scalar{i64(0)}},
                            {"Visible", PropKind::Bool, Scalar{i64(1)}}});
    // Its links are its actions: none of the action control's properties.
    EXPECT_TRUE(TOrbHtmlLabel::staticClass().inheritsFrom(GraphicControl::staticClass()));
    EXPECT_FALSE(TOrbHtmlLabel::staticClass().inheritsFrom(TOrbActionControl::staticClass()));
    EXPECT_EQ(TOrbHtmlLabel::staticClass().findProperty("ActionType"), nullptr);
    EXPECT_EQ(label.width(), 201);
    EXPECT_EQ(label.height(), 121);
    EXPECT_TRUE(label.html().lines.empty());
    expectClamped(label, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
}

TEST(HtmlLabelModel, RepaintsWhenTheMarkupOrALookValueChanges) {
    auto newLines = [](Persistent& o) { static_cast<TOrbHtmlLabel&>(o).setHtml({L"<b>new</b>"}); };
    expectRepaints<TOrbHtmlLabel>({
        {"link colour unchanged", {}, setting({{"LinkColor", 0x00FF0000}}), false},
        {"link colour", {}, setting({{"LinkColor", 0x000000FF}}), true},
        {"highlight background", {}, setting({{"HLBackColor", 0}}), true},
        {"highlight text unchanged", {}, setting({{"HLForeColor", 0x00FFFFFF}}), false},
        {"opacity unchanged", setting({{"Opacity", 40}}), setting({{"Opacity", 40}}), false},
        {"opacity", {}, setting({{"Opacity", 40}}), true},
        {"new markup", {}, newLines, true},
    });
    // One colour changes, the renderer keeps the other two.
    TOrbHtmlLabel label(nullptr);
    label.setHLBackColor(0x00123456);
    EXPECT_EQ(label.colors().link, 0x00FF0000);
    EXPECT_EQ(label.colors().highlightBack, 0x00123456);
    EXPECT_EQ(label.colors().highlightText, 0x00FFFFFF);
}

TEST(HtmlLabelModel, AProjectSetsTheMarkupAndTheColours) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object News: TOrbHtmlLabel\n"
        "    Left = 4\n"
        "    Width = 300\n"
        "    Html.Strings = (\n"
        "      '<b>Welcome</b>'\n"
        "      '<a href=\"orb://page/2\">Next page</a>')\n"
        "    LinkColor = clRed\n"
        "    HLBackColor = clYellow\n"
        "    HLForeColor = clBlack\n"
        "    Opacity = 40\n"
        "    Locked = True\n"
        "    GroupIndex = 3000000000\n"
        "  end\n"
        "end\n");
    auto& news = component<TOrbHtmlLabel>(*form, "News");
    EXPECT_EQ(news.html().lines,
              (std::vector<std::wstring>{L"<b>Welcome</b>", L"<a href=\"orb://page/2\">Next page</a>"}));
    EXPECT_EQ(readInt(news, "LinkColor"), 0x0000FF);
    EXPECT_EQ(readInt(news, "HLBackColor"), 0x00FFFF);
    EXPECT_EQ(readInt(news, "HLForeColor"), 0);
    EXPECT_EQ(readInt(news, "Opacity"), 40);
    EXPECT_EQ(readInt(news, "Locked"), 1);
    // A 32-bit unsigned value beyond the signed range survives.
    EXPECT_EQ(readInt(news, "GroupIndex"), 3000000000);
    EXPECT_EQ(news.width(), 300);
    EXPECT_EQ(news.height(), 121);
}

// ---- text animator -------------------------------------------------------------

TEST(TextAnimatorModel, ANewAnimatorPublishesItsTableWithTheInitialValues) {
    TOrbTextAnimator animator(nullptr);
    expectPublished(animator, {{"Style", PropKind::Enum, Scalar{i64(1)}},
                               {"Swing", PropKind::Integer, Scalar{i64(20)}},
                               {"Speed", PropKind::Integer, Scalar{i64(50)}},
                               {"BeginColor", PropKind::Integer, Scalar{i64(0x0000FFFF)}},
                               {"EndColor", PropKind::Integer, Scalar{i64(0x000000FF)}},
                               {"Opacity", PropKind::Integer, Scalar{i64(100)}},
                               {"TextMode", PropKind::Enum, Scalar{i64(0)}},
                               // Republished from the framework and the action control.
                               {"Align", PropKind::Enum, Scalar{i64(0)}},
                               {"Caption", PropKind::WideString, Scalar{std::wstring()}},
                               {"DragCursor", PropKind::Integer, Scalar{i64(-12)}},
                               {"DragMode", PropKind::Enum, Scalar{i64(0)}},
                               {"Enabled", PropKind::Bool, Scalar{i64(1)}},
                               {"Font", PropKind::Object, {}, "TFont"},
                               {"ParentColor", PropKind::Bool, Scalar{i64(1)}},
                               {"ParentShowHint", PropKind::Bool, Scalar{i64(1)}},
                               {"PopupMenu", PropKind::ComponentRef, Scalar{static_cast<Component*>(nullptr)}},
                               {"ShowHint", PropKind::Bool, Scalar{i64(1)}},
                               {"Visible", PropKind::Bool, Scalar{i64(1)}},
                               {"OnMouseDown", PropKind::Event},
                               {"OnDragDrop", PropKind::Event},
                               {"OnDragOver", PropKind::Event},
                               {"OnEndDrag", PropKind::Event},
                               {"OnStartDrag", PropKind::Event},
                               {"ActionType", PropKind::Enum, Scalar{i64(0)}}});
    expectEnumTypes(TOrbTextAnimator::staticClass(),
                    {{"Style", "TOrbTextAnimatorStyle"}, {"TextMode", "TOrbTextRenderMode"}});
    expectIdentifiers(textAnimatorStyleType(), {"ataAll", "ataRandom", "ataWave", "ataWind"});
    EXPECT_TRUE(TOrbTextAnimator::staticClass().inheritsFrom(TOrbStaticActionControl::staticClass()));
    EXPECT_EQ(animator.font().name, "Times New Roman");
    EXPECT_EQ(animator.font().size(), 10);
    EXPECT_EQ(animator.font().style, 1u);
    EXPECT_EQ(animator.timerInterval(), 101);
}

TEST(TextAnimatorModel, SettersClampAndSpeedSetsTheInterval) {
    TOrbTextAnimator animator(nullptr);
    expectClamped(animator, "Swing", {{3, 5}, {4, 5}, {30, 30}, {5, 5}, {-10, 5}});
    expectClamped(animator, "Opacity", {{150, 100}, {-5, 0}, {42, 42}});
    struct Case {
        int64_t speed, stored, interval;
    };
    for (const Case& c : std::vector<Case>{{100, 100, 1}, {0, 1, 199}, {101, 100, 1}, {50, 50, 101}, {1, 1, 199}}) {
        setByName(animator, "Speed", c.speed);
        EXPECT_EQ(animator.speed(), c.stored) << c.speed;
        EXPECT_EQ(animator.timerInterval(), c.interval) << c.speed;
    }
}

TEST(TextAnimatorModel, AProjectSetsTheAnimationAndLeavesTheRestAtTheInitialValues) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Title: TOrbTextAnimator\n"
        "    Caption = 'Welcome'\n"
        "    Font.Name = 'Georgia'\n"
        "    Style = ataWave\n"
        "    Swing = 3\n"
        "    Speed = 80\n"
        "    BeginColor = clBlack\n"
        "    EndColor = clWhite\n"
        "    Opacity = 55\n"
        "    TextMode = atmAntiAlias\n"
        "    PopupMenu = NoSuchMenu\n"
        "    ActionType = aatExit\n"
        "  end\n"
        "  object Plain: TOrbTextAnimator\n"
        "    Caption = 'Hello'\n"
        "  end\n"
        "end\n");
    auto& title = component<TOrbTextAnimator>(*form, "Title");
    EXPECT_EQ(title.caption(), L"Welcome");
    EXPECT_EQ(title.font().name, "Georgia");
    EXPECT_EQ(title.style(), TOrbTextAnimatorStyle::ataWave);
    EXPECT_EQ(title.swing(), 5);
    EXPECT_EQ(title.speed(), 80);
    EXPECT_EQ(title.timerInterval(), 41);
    EXPECT_EQ(title.beginColor(), kClBlack);
    EXPECT_EQ(title.endColor(), kClWhite);
    EXPECT_EQ(title.opacity(), 55);
    EXPECT_EQ(title.textMode(), TOrbTextRenderMode::atmAntiAlias);
    EXPECT_EQ(title.popupMenu, nullptr);
    EXPECT_EQ(title.actionType, TOrbActionType::aatExit);

    auto& plain = component<TOrbTextAnimator>(*form, "Plain");
    EXPECT_EQ(plain.speed(), 50);
    EXPECT_EQ(plain.swing(), 20);
    EXPECT_EQ(plain.style(), TOrbTextAnimatorStyle::ataRandom);
}

TEST(TextAnimatorModel, RepaintsForWhatAFrameShowsAndNotForTimingOrTheColourCycle) {
    expectRepaints<TOrbTextAnimator>({
        {"style", {}, setting({{"Style", 2}}), true},
        {"style unchanged", {}, setting({{"Style", 1}}), false},
        {"swing", {}, setting({{"Swing", 30}}), true},
        {"text mode", {}, setting({{"TextMode", 1}}), true},
        {"opacity", {}, setting({{"Opacity", 10}}), true},
        {"speed", {}, setting({{"Speed", 10}}), false},
        {"begin colour", {}, setting({{"BeginColor", 0}}), false},
    });
}
