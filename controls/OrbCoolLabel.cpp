/*
 * Shared machinery for the cool label and the cool text. The setters store effect settings and
 * repaint only when the change can show. layout turns a measured caption into a box, effect
 * margins and an origin; fitTo resizes an autosized control to that layout, and effectCopies lists
 * the offset, coloured copies drawn beneath the fill. The caption must be measured before layout
 * is called, and fitTo and the drawing both take its result. The two classes differ in initial
 * values, fonts and extra properties, and each builds its published class table once, sharing the
 * effect rows through publishEffects and publishOpacity.
 */
#include "controls/OrbCoolLabel.h"

#include <algorithm>
#include <cmath>

#include "app/OrbForm.h"

namespace orb {

// These names are what withEnum attaches to the ShadowStyle and Style rows, listed in the order of
// the enum's values.
const EnumType& coolLabelShadowStyleType() {
    static const EnumType t{"TOrbCoolLabelShadowStyle", {"acsNormal", "acsExtrude", "acsSoft"}};
    return t;
}
const EnumType& coolLabelStyleType() {
    static const EnumType t{"TOrbCoolLabelStyle", {"aclNormal", "aclHighLight", "aclOutLine"}};
    return t;
}

namespace {

// These feed both the constructors and the published defaults, so a new control and its table
// agree: the label starts autosized with a gradient fill, the text unsized with a plain fill.
constexpr CoolTextControl::Initial kLabelInitial{true, TOrbFillStyle::afsGradient, 0x0000FF00};
constexpr CoolTextControl::Initial kTextInitial{false, TOrbFillStyle::afsNormal, 0x0000FFFF};

}  // namespace

CoolTextControl::CoolTextControl(Component* owner, const Initial& initial)
    : TOrbStaticActionControl(owner),
      autoSize_(initial.autoSize),
      fillStyle_(initial.fillStyle),
      outLineColor_(initial.outLineColor) {
    // Keeps the current position and gives the 80 x 20 starting size.
    setBounds(left(), top(), 80, 20);
    parentFont = false;
    // The glyph picture only matters while it fills the glyphs, so under other fill styles a
    // change of it skips the repaint.
    glyph.onChange = [this] {
        if (fillStyle_ == TOrbFillStyle::afsGlyph) repaint();
    };
}

// The callback captures this, so it is cleared before the control goes away.
CoolTextControl::~CoolTextControl() { glyph.onChange = nullptr; }

// Passing v as shows repaints only when AutoSize turns on; turning it off leaves the size as it
// is.
void CoolTextControl::setAutoSize(bool v) { store(autoSize_, v, v); }
void CoolTextControl::setFillStyle(TOrbFillStyle v) { store(fillStyle_, v, true); }
void CoolTextControl::setGradBeginColor(Color v) {
    store(gradBeginColor_, v, fillStyle_ == TOrbFillStyle::afsGradient);
}
void CoolTextControl::setGradEndColor(Color v) { store(gradEndColor_, v, fillStyle_ == TOrbFillStyle::afsGradient); }
void CoolTextControl::setGradStyle(TOrbGradFillStyle v) {
    store(gradStyle_, v, fillStyle_ == TOrbFillStyle::afsGradient);
}
void CoolTextControl::setHighLightColor(Color v) {
    store(highLightColor_, v, style_ == TOrbCoolLabelStyle::aclHighLight);
}
void CoolTextControl::setHighLightOffset(int32_t v) {
    store(highLightOffset_, v < 0 ? 0 : v, style_ == TOrbCoolLabelStyle::aclHighLight);
}
void CoolTextControl::setHighLightPosition(TOrbPosition v) {
    store(highLightPosition_, v, style_ == TOrbCoolLabelStyle::aclHighLight);
}
void CoolTextControl::setOutLineColor(Color v) { store(outLineColor_, v, style_ == TOrbCoolLabelStyle::aclOutLine); }
void CoolTextControl::setOutLineWidth(int32_t v) {
    store(outLineWidth_, v < 0 ? 0 : v, style_ == TOrbCoolLabelStyle::aclOutLine);
}
void CoolTextControl::setShadowColor(Color v) { store(shadowColor_, v, shadowOffset_ > 0); }
// This always shows, since moving the offset to or from 0 adds or removes the whole shadow.
void CoolTextControl::setShadowOffset(int32_t v) { store(shadowOffset_, v < 0 ? 0 : v, true); }
void CoolTextControl::setShadowPosition(TOrbPosition v) { store(shadowPosition_, v, shadowOffset_ > 0); }
void CoolTextControl::setShadowStyle(TOrbCoolLabelShadowStyle v) { store(shadowStyle_, v, shadowOffset_ > 0); }
void CoolTextControl::setStyle(TOrbCoolLabelStyle v) { store(style_, v, true); }
// Clamped, so 150 is stored as 100 and -5 as 0.
void CoolTextControl::setOpacity(int32_t v) { store(opacity_, v < 0 ? 0 : v > 100 ? 100 : v, true); }

namespace {

// The two margins on the side a copy at distance d in direction p takes.
void raiseMargins(CoolTextLayout& l, TOrbPosition p, int32_t d) {
    // The two left positions raise the left margin and the two top positions the top one. max
    // keeps the larger need, so a highlight of 1 and a shadow of 3 on the same side leave 3, not
    // 4.
    const bool leftSide = p == TOrbPosition::apsLeftTop || p == TOrbPosition::apsLeftBottom;
    const bool topSide = p == TOrbPosition::apsLeftTop || p == TOrbPosition::apsRightTop;
    int32_t& horizontal = leftSide ? l.left : l.right;
    int32_t& vertical = topSide ? l.top : l.bottom;
    horizontal = std::max(horizontal, d);
    vertical = std::max(vertical, d);
}

// Offsets are negative toward the left and top: apsLeftTop at 2 gives (-2, -2), apsRightBottom at
// 2 gives (2, 2).
EffectCopy copyAt(TOrbPosition p, int32_t d, Rgb color) {
    const bool leftSide = p == TOrbPosition::apsLeftTop || p == TOrbPosition::apsLeftBottom;
    const bool topSide = p == TOrbPosition::apsLeftTop || p == TOrbPosition::apsRightTop;
    return {leftSide ? -d : d, topSide ? -d : d, color};
}

// Rounds to the nearest integer, halves to even.
int32_t roundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

CoolTextLayout CoolTextControl::layout(int32_t tw, int32_t th) const {
    CoolTextLayout l;
    const int32_t angle = textAngle();
    if (angle == 0) {
        l.boxWidth = tw;
        l.boxHeight = th;
    } else {
        constexpr double kPi = 3.141592653589793;
        const double radians = angle * kPi / 180;
        // Absolute values keep every part of the turned box non-negative in every quadrant.
        const double s = std::fabs(std::sin(radians)), c = std::fabs(std::cos(radians));
        // Up to a quarter turn the caption's top-left corner stays on the box's left edge, tw
        // times s below the top. At 90 degrees with tw 100 and th 20, s is 1 and c is about 0, so
        // the box is 20 x 100 and the origin is (0, 100).
        if (angle <= 90) {
            l.boxWidth = roundEven(tw * c + th * s);
            l.boxHeight = roundEven(th * c + tw * s);
            l.originY = roundEven(tw * s);
        } else {
            // Past a quarter turn the box is the sum of the rounded parts.
            const int32_t twC = roundEven(tw * c), thS = roundEven(th * s);
            const int32_t thC = roundEven(th * c), twS = roundEven(tw * s);
            // The same rounded parts also place the origin below, so box and origin cannot
            // disagree by a rounding.
            l.boxWidth = twC + thS;
            l.boxHeight = thC + twS;
            // At 180 degrees with tw 100 and th 20, twC is 100, thC is 20 and the sine parts are
            // about 0, so the box is 100 x 20 and the origin is (100, 20): the corner has moved to
            // the bottom right.
            if (angle <= 180) {
                l.originX = twC;
                l.originY = thC + twS;
            } else if (angle <= 270) {
                l.originX = twC + thS;
                l.originY = thC;
            } else {
                // Past three quarters the corner lies on the top edge, thS from the left, and
                // originY stays 0.
                l.originX = thS;
            }
        }
    }
    // A highlight needs room only on the side it is offset to.
    if (style_ == TOrbCoolLabelStyle::aclHighLight) raiseMargins(l, highLightPosition_, highLightOffset_);
    // The outline surrounds the text, so it needs its width on all four sides.
    if (style_ == TOrbCoolLabelStyle::aclOutLine) {
        l.left = std::max(l.left, outLineWidth_);
        l.top = std::max(l.top, outLineWidth_);
        l.right = std::max(l.right, outLineWidth_);
        l.bottom = std::max(l.bottom, outLineWidth_);
    }
    // Applied whatever the style; with offset 0 the max leaves the margins as they are.
    raiseMargins(l, shadowPosition_, shadowOffset_);
    // The origin moves past the left and top margins into the control. For example, tw 50, th 10,
    // angle 0, a highlight of 1 at apsLeftTop and a shadow of 3 at apsRightBottom give margins 1,
    // 1, 3 and 3, a 54 x 14 control and an origin of (1, 1).
    l.originX += l.left;
    l.originY += l.top;
    return l;
}

void CoolTextControl::fitTo(const CoolTextLayout& l) {
    // Without AutoSize the control keeps its size, and an equal size skips setBounds; either way
    // the position is kept.
    if (!autoSize_ || (width() == l.width() && height() == l.height())) return;
    setBounds(left(), top(), l.width(), l.height());
}

std::vector<EffectCopy> CoolTextControl::effectCopies(const SystemColorLookup& systemColor) const {
    std::vector<EffectCopy> copies;
    const int32_t d = shadowOffset_;
    if (d > 0) {
        const Rgb shadow = resolveColor(shadowColor_, systemColor);
        // A plain shadow is one copy at the full offset.
        if (shadowStyle_ == TOrbCoolLabelShadowStyle::acsNormal) {
            copies.push_back(copyAt(shadowPosition_, d, shadow));
        } else {
            // Farthest first, so nearer copies cover it; soft copies fade toward
            // white with distance.
            for (int32_t k = d; k >= 1; --k) {
                const Rgb color = shadowStyle_ == TOrbCoolLabelShadowStyle::acsSoft
                                      ? BlendColor(shadow, 0x00FFFFFF, k - 1, d)
                                      : shadow;
                copies.push_back(copyAt(shadowPosition_, k, color));
            }
        }
    }
    // An offset of 0 would put the highlight exactly under the text, so it is left out.
    if (style_ == TOrbCoolLabelStyle::aclHighLight && highLightOffset_ > 0)
        copies.push_back(copyAt(highLightPosition_, highLightOffset_, resolveColor(highLightColor_, systemColor)));
    if (style_ == TOrbCoolLabelStyle::aclOutLine) {
        const int32_t w = outLineWidth_;
        const Rgb outline = resolveColor(outLineColor_, systemColor);
        // Every offset in the square of side 2w + 1 gets a copy, the centre included: width 1
        // gives 9 copies, width 0 a single copy at (0, 0).
        for (int32_t dx = -w; dx <= w; ++dx)
            for (int32_t dy = -w; dy <= w; ++dy) copies.push_back({dx, dy, outline});
    }
    return copies;
}

bool CoolTextControl::filledGlyphs() const {
    // A glyph fill with an empty picture counts as unfilled, so the font's colour is used.
    return fillStyle_ == TOrbFillStyle::afsGradient || (fillStyle_ == TOrbFillStyle::afsGlyph && !glyph.empty());
}

TOrbCoolLabel::TOrbCoolLabel(Component* owner) : CoolTextControl(owner, kLabelInitial) {
    // The label starts with a large bold Times New Roman of its own.
    font().name = "Times New Roman";
    font().setSize(20);
    font().style = 1u << 0;  // fsBold
}

void TOrbCoolLabel::setAngle(int32_t degrees) {
    // % keeps the sign of degrees, so negatives are brought back up: -90 stays -90 and then
    // becomes 270, and 450 becomes 90.
    degrees %= 360;
    if (degrees < 0) degrees += 360;
    store(angle_, degrees, true);
}

void TOrbCoolLabel::mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) {
    // The base handling runs first. The drag then needs the left button, WMHandle, and a direct
    // parent that is a TOrbForm.
    CoolTextControl::mouseDown(button, state, x, y);
    if (button != MouseButton::Left || !wmHandle) return;
    if (auto* form = dynamic_cast<TOrbForm*>(parent())) form->dragWindow();
}

TOrbCoolText::TOrbCoolText(Component* owner) : CoolTextControl(owner, kTextInitial) {
    font().name = "Arial";
    font().setSize(8);
    acceleratorEnabled = false;
}

void TOrbCoolText::setAlignment(TAlignment v) { store(alignment_, v, true); }
void TOrbCoolText::setWordWrap(bool v) { store(wordWrap_, v, true); }

namespace {

// The effects both classes publish, between their own first and last rows.
// The getters and setters belong to the shared base, so their types are named
// for the builder of the derived class.
template <class C>
void publishEffects(ClassBuilder<C>& b, const CoolTextControl::Initial& initial) {
    using B = CoolTextControl;
    // Each default here matches a member initialiser or the Initial values, so the published
    // default is what a new control holds.
    b.template accessor<bool, bool>("AutoSize", PropKind::Bool, &B::autoSize, &B::setAutoSize, initial.autoSize);
    b.template accessor<TOrbFillStyle, TOrbFillStyle>("FillStyle", PropKind::Enum, &B::fillStyle, &B::setFillStyle,
                                                      initial.fillStyle);
    b.withEnum(fillStyleType());
    // The static_cast turns the base's member pointer into one of C, the type the builder's object
    // row expects.
    b.object("Glyph", static_cast<Picture C::*>(&B::glyph), Picture::staticClass());
    b.template accessor<Color, Color>("GradBeginColor", PropKind::Integer, &B::gradBeginColor, &B::setGradBeginColor,
                                      0x0000FFFF);
    b.withIdents(colorIdents());
    b.template accessor<Color, Color>("GradEndColor", PropKind::Integer, &B::gradEndColor, &B::setGradEndColor,
                                      0x000000FF);
    b.withIdents(colorIdents());
    b.template accessor<TOrbGradFillStyle, TOrbGradFillStyle>("GradStyle", PropKind::Enum, &B::gradStyle,
                                                              &B::setGradStyle);
    b.withEnum(gradFillStyleType());
    b.template accessor<Color, Color>("HighLightColor", PropKind::Integer, &B::highLightColor, &B::setHighLightColor,
                                      0x00FFFFFF);
    b.withIdents(colorIdents());
    b.template accessor<int32_t, int32_t>("HighLightOffset", PropKind::Integer, &B::highLightOffset,
                                          &B::setHighLightOffset, 1);
    b.template accessor<TOrbPosition, TOrbPosition>("HighLightPosition", PropKind::Enum, &B::highLightPosition,
                                                    &B::setHighLightPosition);
    b.withEnum(positionStyleType());
    b.template accessor<Color, Color>("OutLineColor", PropKind::Integer, &B::outLineColor, &B::setOutLineColor,
                                      initial.outLineColor);
    b.withIdents(colorIdents());
    b.template accessor<int32_t, int32_t>("OutLineWidth", PropKind::Integer, &B::outLineWidth, &B::setOutLineWidth, 1);
    b.template accessor<Color, Color>("ShadowColor", PropKind::Integer, &B::shadowColor, &B::setShadowColor,
                                      0x00808080);
    b.withIdents(colorIdents());
    b.template accessor<int32_t, int32_t>("ShadowOffset", PropKind::Integer, &B::shadowOffset, &B::setShadowOffset);
    b.template accessor<TOrbPosition, TOrbPosition>("ShadowPosition", PropKind::Enum, &B::shadowPosition,
                                                    &B::setShadowPosition, TOrbPosition::apsRightBottom);
    b.withEnum(positionStyleType());
    b.template accessor<TOrbCoolLabelShadowStyle, TOrbCoolLabelShadowStyle>("ShadowStyle", PropKind::Enum,
                                                                            &B::shadowStyle, &B::setShadowStyle);
    b.withEnum(coolLabelShadowStyleType());
    b.template accessor<TOrbCoolLabelStyle, TOrbCoolLabelStyle>("Style", PropKind::Enum, &B::style, &B::setStyle,
                                                                TOrbCoolLabelStyle::aclHighLight);
    b.withEnum(coolLabelStyleType());
}

// Kept apart from publishEffects so the label can place WMHandle between the effects and Opacity.
template <class C>
void publishOpacity(ClassBuilder<C>& b) {
    using B = CoolTextControl;
    b.template accessor<int32_t, int32_t>("Opacity", PropKind::Integer, &B::opacity, &B::setOpacity, 100);
}

}  // namespace

const ClassInfo& TOrbCoolLabel::staticClass() {
    // Built once, on the first call, and returned by reference after that. Angle comes before the
    // shared effects, and WMHandle and Opacity come after them.
    static const ClassInfo info = [] {
        using C = TOrbCoolLabel;
        ClassBuilder<C> b("TOrbCoolLabel", &TOrbStaticActionControl::staticClass());
        // The row writes through setAngle, so values set through the table are normalised into
        // 0..359 as well.
        b.accessor("Angle", PropKind::Integer, &C::angle, &C::setAngle);
        publishEffects(b, kLabelInitial);
        b.boolean("WMHandle", &C::wmHandle);
        publishOpacity(b);
        // The factory lets the class table create a label for a given owner.
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

const ClassInfo& TOrbCoolText::staticClass() {
    // Same shape as the label's table, with Alignment and WordWrap in front and no WMHandle.
    static const ClassInfo info = [] {
        using C = TOrbCoolText;
        ClassBuilder<C> b("TOrbCoolText", &TOrbStaticActionControl::staticClass());
        b.accessor("Alignment", PropKind::Enum, &C::alignment, &C::setAlignment);
        b.withEnum(alignmentType());
        // The default true matches the initialiser of wordWrap_.
        b.accessor("WordWrap", PropKind::Bool, &C::wordWrap, &C::setWordWrap, true);
        publishEffects(b, kTextInitial);
        publishOpacity(b);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
