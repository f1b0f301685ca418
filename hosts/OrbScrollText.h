#pragma once
// A panel through which a block of text scrolls without end, like credits or a
// news ticker, in one of four directions over a colour, gradient, tiled or
// see-through background, with an optional picture beside the text.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Control.h"
#include "core/Identifiers.h"
#include "core/Picture.h"
#include "core/StringList.h"
#include "graphics/OrbTypes.h"
#include "hosts/ScrollTextMotion.h"

namespace orb {

const EnumType& scrollTextDirectionType();

// The framework's panel bevels, in their stored order.
enum class TPanelBevel : int32_t { bvNone, bvLowered, bvRaised, bvSpace };
const EnumType& panelBevelType();

class TOrbScrollText : public WinControl {
public:
    explicit TOrbScrollText(Component* owner);
    ~TOrbScrollText() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    void loaded() override;
    void setBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    bool active() const { return active_; }
    void setActive(bool v) { store(active_, v, true); }
    // One pixel per tick, every 101 - Speed milliseconds.
    int32_t speed() const { return speed_; }
    void setSpeed(int32_t v) { store(speed_, v < 1 ? 1 : v > 100 ? 100 : v, true); }
    TOrbScrollTextDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(TOrbScrollTextDirection v) { storeAndRestart(scrollDirection_, v); }
    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment v) { storeAndRestart(alignment_, v); }
    TOrbCoolButtonTextStyle textStyle() const { return textStyle_; }
    void setTextStyle(TOrbCoolButtonTextStyle v) { store(textStyle_, v, true); }
    Color textShadowColor() const { return textShadowColor_; }
    void setTextShadowColor(Color v) { store(textShadowColor_, v, true); }
    TOrbTextRenderMode textMode() const { return textMode_; }
    void setTextMode(TOrbTextRenderMode v) {
        if (v != textMode_) textMeasured_ = false;
        store(textMode_, v, true);
    }
    TOrbFillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(TOrbFillStyle v) { store(fillStyle_, v, !transparent_); }
    Color gradBeginColor() const { return gradBeginColor_; }
    void setGradBeginColor(Color v) { store(gradBeginColor_, v, gradientShows()); }
    Color gradEndColor() const { return gradEndColor_; }
    void setGradEndColor(Color v) { store(gradEndColor_, v, gradientShows()); }
    TOrbGradFillStyle gradStyle() const { return gradStyle_; }
    // A style of two equal colours is one flat colour whatever the style.
    void setGradStyle(TOrbGradFillStyle v) {
        store(gradStyle_, v, gradientShows() && gradBeginColor_ != gradEndColor_);
    }
    bool transparent() const { return transparent_; }
    void setTransparent(bool v) { store(transparent_, v, true); }
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v) { store(opacity_, v < 0 ? 0 : v > 100 ? 100 : v, !transparent_); }
    TOrbGlyphLayout glyphLayout() const { return glyphLayout_; }
    void setGlyphLayout(TOrbGlyphLayout v) { storeAndRestart(glyphLayout_, v); }

    // The panel's frame: outer bevel, border in Color, inner bevel.
    TPanelBevel bevelInner() const { return bevelInner_; }
    void setBevelInner(TPanelBevel v) { store(bevelInner_, v, true); }
    TPanelBevel bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TPanelBevel v) { store(bevelOuter_, v, true); }
    int32_t bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int32_t v) { storeAndRestart(bevelWidth_, v); }
    int32_t borderWidth() const { return borderWidth_; }
    void setBorderWidth(int32_t v) { storeAndRestart(borderWidth_, v); }

    WideStringList strings;
    // The tile of afsGlyph.
    Picture bgGlyph;
    // Drawn beside the text area, on the side GlyphLayout names.
    Picture picture;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

    // The panel's own settings.
    bool fullRepaint = true, dockSite = false;

    // What runs the motion: a timer that ticks while this holds, every timerInterval() ms.
    bool scrolls() const { return active_ && !strings.lines.empty(); }
    uint32_t timerInterval() const { return static_cast<uint32_t>(101 - speed_); }
    // The text as one block, its lines joined with line breaks.
    std::wstring text() const;
    // The block's size in the control's font, which only the platform can
    // measure: asked for again after the text, font or text mode changed.
    bool textMeasured() const { return textMeasured_; }
    void setTextExtent(int width, int height);
    int textWidth() const { return textWidth_; }
    int textHeight() const { return textHeight_; }
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    int frameWidth() const { return scrollFrameWidth(bevelWidth_, borderWidth_); }
    IntRect viewport() const;
    // Where the block stands relative to the viewport's top-left corner.
    ScrollOffset offset() const { return offset_; }
    // Back to just outside the viewport.
    void restart();
    // One tick of the timer: one pixel on, or the start again.
    void step();

private:
    void repaint() { notify(ControlChange::Repaint); }
    template <class T>
    void storeAndRestart(T& member, T value) {
        if (member == value) return;
        member = value;
        restart();
        repaint();
    }
    void pictureChanged();
    // Stores a changed value; repaints when the change shows in the present look.
    template <class T>
    void store(T& member, T value, bool shows) {
        if (member == value) return;
        member = value;
        if (shows) repaint();
    }
    bool gradientShows() const { return !transparent_ && fillStyle_ == TOrbFillStyle::afsGradient; }
    void glyphStored();

    bool active_ = true;
    int32_t speed_ = 60;
    TOrbScrollTextDirection scrollDirection_ = TOrbScrollTextDirection::asdBottomToTop;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TOrbCoolButtonTextStyle textStyle_ = TOrbCoolButtonTextStyle::abtNormal;
    Color textShadowColor_ = 0xFFFFFF;
    TOrbTextRenderMode textMode_ = TOrbTextRenderMode::atmSystemDefault;
    TOrbFillStyle fillStyle_ = TOrbFillStyle::afsNormal;
    Color gradBeginColor_ = 0x00FFFF, gradEndColor_ = 0x0000FF;
    TOrbGradFillStyle gradStyle_ = TOrbGradFillStyle::agsLinearH;
    bool transparent_ = false;
    int32_t opacity_ = 100;
    TOrbGlyphLayout glyphLayout_ = TOrbGlyphLayout::aglGlyphLeft;
    TPanelBevel bevelInner_ = TPanelBevel::bvLowered, bevelOuter_ = TPanelBevel::bvRaised;
    int32_t bevelWidth_ = 1, borderWidth_ = 0;
    // Older projects' picture: handed over to Picture, then emptied again.
    std::unique_ptr<Graphic> glyph_;
    bool textMeasured_ = false;
    int textWidth_ = 0, textHeight_ = 0, pictureWidth_ = 0, pictureHeight_ = 0;
    ScrollOffset offset_;
};

}  // namespace orb
