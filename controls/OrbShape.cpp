/*
 * Implements the shape's setters, hit testing and registration. Most setters clamp or normalise
 * the value, store it through store and repaint only when the value changed and the change can
 * show under the current settings, such as a gradient colour only while a visible gradient fill is
 * chosen. Hit testing rebuilds the figure's outline from the shape passes for the size and shadow,
 * then tests the point against the border's stroke and the figure itself. The enum tables name
 * each style for the property system.
 */
#include "controls/OrbShape.h"

#include <algorithm>

#include "app/OrbForm.h"
#include "controls/ShapeGeometry.h"

namespace orb {

namespace {

// True when the value changed; each setter repaints only for changes it can see.
template <class T>
bool store(T& field, T v) {
    // Plain equality decides, so a value that clamps to the stored one counts as unchanged:
    // setVectors(200) over 100 does not repaint.
    if (field == v) return false;
    field = v;
    return true;
}

}  // namespace

const EnumType& shapeStyleType() {
    // Listed in the same order as TOrbShapeStyle's enumerators.
    static const EnumType t{
        "TOrbShapeStyle",
        {"assRectangle", "assSquare", "assRoundRect", "assRoundSquare", "assEllipse", "assCircle", "assTriangleLeft",
         "assTriangleRight", "assTriangleUp", "assTriangleDown", "assDiamond", "assPolygon"}};
    return t;
}

const EnumType& shapeShadowStyleType() {
    static const EnumType t{"TOrbShapeShadowStyle", {"astSolid", "astSemiTransparent"}};
    return t;
}

TOrbShape::TOrbShape(Component* owner) : TOrbStaticActionControl(owner) {
    // Defaults: 33 x 33, white fill and an 8-point black Arial caption, with parentFont cleared so
    // the font set here is the one used.
    setBounds(left(), top(), 33, 33);
    setColor(kClWhite);
    font().name = "Arial";
    font().setSize(8);
    font().color = kClBlack;
    parentFont = false;
    glyph.onChange = [this] {
        // A new glyph picture shows only with the glyph fill style.
        if (fillStyle_ == TOrbFillStyle::afsGlyph) repaint();
    };
}

TOrbShape::~TOrbShape() { glyph.onChange = nullptr; }

bool TOrbShape::hitTest(int32_t x, int32_t y) const {
    // Built from the same passes as the figure, so the hit area follows the size and the shadow
    // offset; the shadow itself is not part of it.
    const ShapePasses passes = shapePasses(width(), height(), shadowOffset_, shadowPosition_);
    // Some figures always use the plain outline, whatever AntiAlias says.
    const bool smooth = antiAlias_ && !alwaysPlain(shape_);
    Contour outline = smooth ? antiAliasedContour(*this, passes.figure, borderWidth_)
                             : plainContour(shapeOutline(*this, passes.figure, borderWidth_));
    // The border's stroke is at least 1 pixel wide even with BorderWidth 0, so pixels on the edge
    // still hit.
    std::vector<Contour> area = strokeContour(outline, static_cast<float>(std::max(borderWidth_, 1)));
    // Adding the outline itself makes the inside count, not only the stroke.
    area.push_back(std::move(outline));
    // Tested at the pixel's centre: pixel (3, 4) is tested at 3.5, 4.5.
    return contoursContain(area, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

void TOrbShape::mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) {
    TOrbStaticActionControl::mouseDown(button, state, x, y);
    // The base handling runs first, so the action control still gets the press; only a form parent
    // can be dragged.
    if (button != MouseButton::Left || !wmHandle) return;
    if (auto* form = dynamic_cast<TOrbForm*>(parent())) form->dragWindow();
}

void TOrbShape::fitSquare() {
    // Only square figures are fitted, at the same top-left: 40 x 30 becomes 30 x 30, and an
    // already square control is left as it is.
    if (!isSquareFigure(shape_) || width() == height()) return;
    const int side = std::min(width(), height());
    setBounds(left(), top(), side, side);
}

void TOrbShape::setShape(TOrbShapeStyle v) {
    if (store(shape_, v)) repaint();
}

void TOrbShape::setFillStyle(TOrbFillStyle v) {
    if (store(fillStyle_, v)) repaint();
}

void TOrbShape::setGradBeginColor(Color v) {
    // A gradient colour that cannot show is stored without a repaint.
    if (store(gradBeginColor_, v) && showsGradient()) repaint();
}

void TOrbShape::setGradEndColor(Color v) {
    if (store(gradEndColor_, v) && showsGradient()) repaint();
}

void TOrbShape::setGradStyle(TOrbGradFillStyle v) {
    // A gradient between equal colours looks the same in every style.
    if (store(gradStyle_, v) && !transparent_ && gradBeginColor_ != gradEndColor_) repaint();
}

void TOrbShape::setTransparent(bool v) {
    if (store(transparent_, v)) repaint();
}

void TOrbShape::setBorderColor(Color v) {
    // A border colour shows only with a border at least 1 pixel wide.
    if (store(borderColor_, v) && borderWidth_ > 0) repaint();
}

void TOrbShape::setBorderWidth(int32_t v) {
    // Negative widths become 0; this setter repaints even when the width is unchanged.
    borderWidth_ = std::max(v, 0);
    repaint();
}

void TOrbShape::setRoundRadius(int32_t v) {
    // Negative radii become 0, and only rounded figures use the radius.
    if (store(roundRadius_, std::max(v, 0)) && isRounded()) repaint();
}

void TOrbShape::setVectors(int32_t v) {
    // Polygon points, kept to 3..100.
    if (store(vectors_, std::clamp(v, 3, 100)) && isPolygon()) repaint();
}

void TOrbShape::setStartAngle(int32_t v) {
    // Any number of whole turns away lands on the same direction.
    if (store(startAngle_, (v % 360 + 360) % 360) && isPolygon()) repaint();
}

void TOrbShape::setIndentPersent(int32_t v) {
    // Kept to 0..100, and used only by the polygon.
    if (store(indentPersent_, std::clamp(v, 0, 100)) && isPolygon()) repaint();
}

void TOrbShape::setShadowColor(Color v) {
    // Shadow colour, position and style show only with a positive offset.
    if (store(shadowColor_, v) && hasShadow()) repaint();
}

void TOrbShape::setShadowOffset(int32_t v) {
    // Repaints on any change, since the offset decides whether a shadow shows at all; negative
    // offsets become 0.
    if (store(shadowOffset_, std::max(v, 0))) repaint();
}

void TOrbShape::setShadowPosition(TOrbPosition v) {
    if (store(shadowPosition_, v) && hasShadow()) repaint();
}

void TOrbShape::setShadowStyle(TOrbShapeShadowStyle v) {
    if (store(shadowStyle_, v) && hasShadow()) repaint();
}

void TOrbShape::setAntiAlias(bool v) {
    if (store(antiAlias_, v)) repaint();
}

void TOrbShape::setTextMode(TOrbTextRenderMode v) {
    if (store(textMode_, v)) repaint();
}

void TOrbShape::setHorizontalAlignment(TOrbHorizontalAlignment v) {
    if (store(horizontalAlignment_, v)) repaint();
}

void TOrbShape::setVerticalAlignment(TOrbVerticalAlignment v) {
    if (store(verticalAlignment_, v)) repaint();
}

void TOrbShape::setHorizontalMargin(int32_t v) {
    if (store(horizontalMargin_, v)) repaint();
}

void TOrbShape::setVerticalMargin(int32_t v) {
    if (store(verticalMargin_, v)) repaint();
}

void TOrbShape::setOpacity(int32_t v) {
    // Clamped to 0..100 before the comparison.
    if (store(opacity_, std::clamp(v, 0, 100))) repaint();
}

const ClassInfo& TOrbShape::staticClass() {
    // The defaults given match the member initialisers, such as RoundRadius 8, Vectors 10 and
    // StartAngle 90.
    static const ClassInfo info = [] {
        using C = TOrbShape;
        ClassBuilder<C> b("TOrbShape", &TOrbStaticActionControl::staticClass());
        b.accessor("Shape", PropKind::Enum, &C::shape, &C::setShape).withEnum(shapeStyleType());
        b.accessor("FillStyle", PropKind::Enum, &C::fillStyle, &C::setFillStyle).withEnum(fillStyleType());
        b.object("Glyph", &C::glyph, Picture::staticClass());
        b.accessor("GradBeginColor", PropKind::Integer, &C::gradBeginColor, &C::setGradBeginColor, 0x0000FFFF)
            .withIdents(colorIdents());
        b.accessor("GradEndColor", PropKind::Integer, &C::gradEndColor, &C::setGradEndColor, 0x000000FF)
            .withIdents(colorIdents());
        b.accessor("GradStyle", PropKind::Enum, &C::gradStyle, &C::setGradStyle).withEnum(gradFillStyleType());
        b.accessor("Transparent", PropKind::Bool, &C::transparent, &C::setTransparent);
        b.accessor("BorderColor", PropKind::Integer, &C::borderColor, &C::setBorderColor).withIdents(colorIdents());
        b.accessor("BorderWidth", PropKind::Integer, &C::borderWidth, &C::setBorderWidth, 1);
        b.accessor("RoundRadius", PropKind::Integer, &C::roundRadius, &C::setRoundRadius, 8);
        b.accessor("Vectors", PropKind::Integer, &C::vectors, &C::setVectors, 10);
        b.accessor("StartAngle", PropKind::Integer, &C::startAngle, &C::setStartAngle, 90);
        b.accessor("IndentPersent", PropKind::Integer, &C::indentPersent, &C::setIndentPersent, 50);
        b.accessor("ShadowColor", PropKind::Integer, &C::shadowColor, &C::setShadowColor, 0x00808080)
            .withIdents(colorIdents());
        b.accessor("ShadowOffset", PropKind::Integer, &C::shadowOffset, &C::setShadowOffset);
        b.accessor("ShadowPosition", PropKind::Enum, &C::shadowPosition, &C::setShadowPosition,
                   TOrbPosition::apsRightBottom)
            .withEnum(positionStyleType());
        b.accessor("ShadowStyle", PropKind::Enum, &C::shadowStyle, &C::setShadowStyle).withEnum(shapeShadowStyleType());
        b.accessor("AntiAlias", PropKind::Bool, &C::antiAlias, &C::setAntiAlias, true);
        b.accessor("TextMode", PropKind::Enum, &C::textMode, &C::setTextMode).withEnum(textRenderModeType());
        b.accessor("HorizontalAlignment", PropKind::Enum, &C::horizontalAlignment, &C::setHorizontalAlignment,
                   TOrbHorizontalAlignment::ahaCenter)
            .withEnum(horizontalAlignmentType());
        b.accessor("VerticalAlignment", PropKind::Enum, &C::verticalAlignment, &C::setVerticalAlignment,
                   TOrbVerticalAlignment::avaMiddle)
            .withEnum(verticalAlignmentType());
        b.accessor("HorizontalMargin", PropKind::Integer, &C::horizontalMargin, &C::setHorizontalMargin, 8);
        b.accessor("VerticalMargin", PropKind::Integer, &C::verticalMargin, &C::setVerticalMargin, 8);
        b.boolean("WMHandle", &C::wmHandle);
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
