#pragma once
// A filled figure (rectangle, rounded, ellipse, triangle, diamond, polygon or
// star) with optional border, drop shadow and caption. Being a static action
// control, a shape can be a clickable area of any outline without a hover look.
#include <cstdint>

#include "actions/OrbStaticActionControl.h"
#include "core/Picture.h"
#include "graphics/OrbTypes.h"

namespace orb {

enum class TOrbShapeStyle : int32_t {
    assRectangle,
    assSquare,
    assRoundRect,
    assRoundSquare,
    assEllipse,
    assCircle,
    assTriangleLeft,
    assTriangleRight,
    assTriangleUp,
    assTriangleDown,
    assDiamond,
    assPolygon
};
enum class TOrbShapeShadowStyle : int32_t { astSolid, astSemiTransparent };

const EnumType& shapeStyleType();
const EnumType& shapeShadowStyleType();

class TOrbShape : public TOrbStaticActionControl {
public:
    explicit TOrbShape(Component* owner);
    ~TOrbShape() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // Only the figure and its border take the mouse, not the corners of the
    // rectangle around it nor the shadow.
    bool hitTest(int32_t x, int32_t y) const override;
    // With WMHandle on the main window, the left button drags the window.
    void mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) override;
    // Square figures cut their larger side to the smaller one, before each drawing.
    void fitSquare();

    // The fill colour is the control's own Color.
    TOrbShapeStyle shape() const { return shape_; }
    void setShape(TOrbShapeStyle v);
    TOrbFillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(TOrbFillStyle v);
    Color gradBeginColor() const { return gradBeginColor_; }
    void setGradBeginColor(Color v);
    Color gradEndColor() const { return gradEndColor_; }
    void setGradEndColor(Color v);
    TOrbGradFillStyle gradStyle() const { return gradStyle_; }
    void setGradStyle(TOrbGradFillStyle v);
    bool transparent() const { return transparent_; }
    void setTransparent(bool v);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color v);
    int32_t borderWidth() const { return borderWidth_; }
    void setBorderWidth(int32_t v);
    int32_t roundRadius() const { return roundRadius_; }
    void setRoundRadius(int32_t v);
    int32_t vectors() const { return vectors_; }
    void setVectors(int32_t v);
    int32_t startAngle() const { return startAngle_; }
    void setStartAngle(int32_t v);
    int32_t indentPersent() const { return indentPersent_; }
    void setIndentPersent(int32_t v);
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color v);
    int32_t shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(int32_t v);
    TOrbPosition shadowPosition() const { return shadowPosition_; }
    void setShadowPosition(TOrbPosition v);
    TOrbShapeShadowStyle shadowStyle() const { return shadowStyle_; }
    void setShadowStyle(TOrbShapeShadowStyle v);
    bool antiAlias() const { return antiAlias_; }
    void setAntiAlias(bool v);
    TOrbTextRenderMode textMode() const { return textMode_; }
    void setTextMode(TOrbTextRenderMode v);
    TOrbHorizontalAlignment horizontalAlignment() const { return horizontalAlignment_; }
    void setHorizontalAlignment(TOrbHorizontalAlignment v);
    TOrbVerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(TOrbVerticalAlignment v);
    int32_t horizontalMargin() const { return horizontalMargin_; }
    void setHorizontalMargin(int32_t v);
    int32_t verticalMargin() const { return verticalMargin_; }
    void setVerticalMargin(int32_t v);
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);

    // The tile picture of afsGlyph.
    Picture glyph;
    // Dragging the shape drags the main window.
    bool wmHandle = false;

private:
    bool hasShadow() const { return shadowOffset_ > 0; }
    bool isPolygon() const { return shape_ == TOrbShapeStyle::assPolygon; }
    bool isRounded() const {
        return shape_ == TOrbShapeStyle::assRoundRect || shape_ == TOrbShapeStyle::assRoundSquare;
    }
    bool showsGradient() const { return !transparent_ && fillStyle_ == TOrbFillStyle::afsGradient; }

    TOrbShapeStyle shape_ = TOrbShapeStyle::assRectangle;
    TOrbFillStyle fillStyle_ = TOrbFillStyle::afsNormal;
    Color gradBeginColor_ = 0x0000FFFF, gradEndColor_ = 0x000000FF;
    TOrbGradFillStyle gradStyle_ = TOrbGradFillStyle::agsLinearH;
    bool transparent_ = false;
    Color borderColor_ = 0;
    int32_t borderWidth_ = 1, roundRadius_ = 8;
    int32_t vectors_ = 10, startAngle_ = 90, indentPersent_ = 50;
    Color shadowColor_ = 0x00808080;
    int32_t shadowOffset_ = 0;
    TOrbPosition shadowPosition_ = TOrbPosition::apsRightBottom;
    TOrbShapeShadowStyle shadowStyle_ = TOrbShapeShadowStyle::astSolid;
    bool antiAlias_ = true;
    TOrbTextRenderMode textMode_ = TOrbTextRenderMode::atmSystemDefault;
    TOrbHorizontalAlignment horizontalAlignment_ = TOrbHorizontalAlignment::ahaCenter;
    TOrbVerticalAlignment verticalAlignment_ = TOrbVerticalAlignment::avaMiddle;
    int32_t horizontalMargin_ = 8, verticalMargin_ = 8;
    int32_t opacity_ = 100;
};

}  // namespace orb
