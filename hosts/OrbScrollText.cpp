/*
 * Runs a panel that scrolls its lines of text, optionally beside a picture, with a gradient, glyph
 * or plain background. The constructor wires change callbacks so that text or font changes mark
 * the extent unmeasured, and text, size or picture changes restart the scroll. The display reports
 * the measured text size through `setTextExtent`. `restart` and `step` derive the offset from that
 * extent and from the viewport left after the frame and the picture area. A Glyph loaded from
 * storage is moved into Picture when Picture is empty. The destructor drops the peer before
 * unhooking the callbacks.
 */
#include "hosts/OrbScrollText.h"

#include "graphics/PictureDecode.h"

namespace orb {

const EnumType& scrollTextDirectionType() {
    static const EnumType t{"TOrbScrollTextDirection",
                            {"asdBottomToTop", "asdTopToBottom", "asdRightToLeft", "asdLeftToRight"}};
    return t;
}
const EnumType& panelBevelType() {
    static const EnumType t{"TPanelBevel", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
    return t;
}

TOrbScrollText::TOrbScrollText(Component* owner) : WinControl(owner) {
    // Keeps the position and sets the default 201 by 137 size.
    setBounds(left(), top(), 201, 137);
    font().name = "Arial";
    font().setSize(8);
    // The control keeps its own Arial 8 font instead of following its parent's.
    parentFont = false;
    strings.onChange = [this] {
        // The old extent is stale until the display measures the new text.
        textMeasured_ = false;
        restart();
        repaint();
    };
    bgGlyph.onChange = [this] {
        // The background glyph is only drawn when opaque with glyph fill; otherwise its changes
        // need no repaint.
        if (!transparent_ && fillStyle_ == TOrbFillStyle::afsGlyph) repaint();
    };
    picture.onChange = [this] { pictureChanged(); };
    font().onChange = [this] {
        textMeasured_ = false;
        notify(ControlChange::Font);
    };
    // Creation may give null; every later use of `glyph_` checks for it.
    glyph_ = GraphicRegistry::instance().create("TBitmap");
    if (glyph_) glyph_->onChange = [this] { glyphStored(); };
}

TOrbScrollText::~TOrbScrollText() {
    // Stops the timer with the peer before the text it draws goes.
    setPeer(nullptr);
    // The callbacks capture `this`, so they are cleared before the members they reach are
    // destroyed.
    strings.onChange = nullptr;
    bgGlyph.onChange = nullptr;
    picture.onChange = nullptr;
    font().onChange = nullptr;
    if (glyph_) glyph_->onChange = nullptr;
}

void TOrbScrollText::loaded() {
    WinControl::loaded();
    restart();
}

void TOrbScrollText::setBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Compared before the base call updates the size, so a plain move does not restart the scroll.
    const bool resized = width != this->width() || height != this->height();
    WinControl::setBounds(left, top, width, height);
    if (resized) restart();
}

std::wstring TOrbScrollText::text() const {
    std::wstring all;
    for (size_t i = 0; i < strings.lines.size(); ++i) {
        // Lines are joined by CR LF with no break after the last one.
        if (i) all += L"\r\n";
        all += strings.lines[i];
    }
    return all;
}

void TOrbScrollText::setTextExtent(int width, int height) {
    // Marked measured even when unchanged; only a different extent restarts the scroll.
    textMeasured_ = true;
    if (width == textWidth_ && height == textHeight_) return;
    textWidth_ = width;
    textHeight_ = height;
    restart();
}

IntRect TOrbScrollText::viewport() const {
    return scrollViewport(width(), height(), frameWidth(), pictureWidth_, pictureHeight_, glyphLayout_);
}

void TOrbScrollText::restart() {
    const IntRect v = viewport();
    // Puts the offset at the starting point for the direction and alignment within the viewport's
    // width and height.
    offset_ = scrollStart(scrollDirection_, alignment_, v.right - v.left, v.bottom - v.top, textWidth_, textHeight_);
}

void TOrbScrollText::step() {
    const IntRect v = viewport();
    // Advances the offset by one step in the same geometry that `restart` uses.
    offset_ =
        scrollStep(offset_, scrollDirection_, alignment_, v.right - v.left, v.bottom - v.top, textWidth_, textHeight_);
}

void TOrbScrollText::pictureChanged() {
    int w = 0, h = 0;
    // A picture whose size cannot be read counts as 0 by 0, so the viewport ignores it.
    if (!picture.empty() && !graphicSize(*picture.graphic(), w, h)) w = h = 0;
    pictureWidth_ = w;
    pictureHeight_ = h;
    restart();
    repaint();
}

void TOrbScrollText::glyphStored() {
    // Called with empty bytes too, including by its own clearing below, which returns here.
    if (!glyph_ || glyph_->empty()) return;
    if (picture.empty()) {
        auto copy = GraphicRegistry::instance().create("TBitmap");
        if (copy) {
            // The bytes are copied into a new bitmap because `glyph_` is emptied right after.
            copy->setFileBytes(glyph_->fileBytes());
            picture.setGraphic(std::move(copy));
        }
    }
    // Only the bytes go: the graphic is in the middle of telling us about them.
    glyph_->setFileBytes({});
}

const ClassInfo& TOrbScrollText::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbScrollText;
        ClassBuilder<C> b("TOrbScrollText", &WinControl::staticClass());
        b.object("Strings", &C::strings, WideStringList::staticClass());
        b.accessor("Active", PropKind::Bool, &C::active, &C::setActive, true);
        b.accessor("Speed", PropKind::Integer, &C::speed, &C::setSpeed, 60);
        b.accessor("ScrollDirection", PropKind::Enum, &C::scrollDirection, &C::setScrollDirection);
        b.withEnum(scrollTextDirectionType());
        b.accessor("Alignment", PropKind::Enum, &C::alignment, &C::setAlignment);
        b.withEnum(alignmentType());
        b.accessor("TextStyle", PropKind::Enum, &C::textStyle, &C::setTextStyle);
        b.withEnum(coolButtonTextStyleType());
        b.accessor("TextShadowColor", PropKind::Integer, &C::textShadowColor, &C::setTextShadowColor, 0xFFFFFF);
        b.withIdents(colorIdents());
        b.accessor("TextMode", PropKind::Enum, &C::textMode, &C::setTextMode);
        b.withEnum(textRenderModeType());
        b.accessor("FillStyle", PropKind::Enum, &C::fillStyle, &C::setFillStyle);
        b.withEnum(fillStyleType());
        b.accessor("GradBeginColor", PropKind::Integer, &C::gradBeginColor, &C::setGradBeginColor, 0x00FFFF);
        b.withIdents(colorIdents());
        b.accessor("GradEndColor", PropKind::Integer, &C::gradEndColor, &C::setGradEndColor, 0x0000FF);
        b.withIdents(colorIdents());
        b.accessor("GradStyle", PropKind::Enum, &C::gradStyle, &C::setGradStyle);
        b.withEnum(gradFillStyleType());
        b.object("BGGlyph", &C::bgGlyph, Picture::staticClass());
        b.accessor("Transparent", PropKind::Bool, &C::transparent, &C::setTransparent);
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.object("Picture", &C::picture, Picture::staticClass());
        b.accessor("GlyphLayout", PropKind::Enum, &C::glyphLayout, &C::setGlyphLayout);
        b.withEnum(glyphLayoutType());
        // Stored as an object pointer, so a loaded Glyph fires `glyphStored` through its change
        // callback.
        b.objectPtr("Glyph", &C::glyph_, bitmapClass());
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        // The panel's own, with its declared defaults.
        b.accessor("BevelInner", PropKind::Enum, &C::bevelInner, &C::setBevelInner);
        b.withEnum(panelBevelType());
        b.accessor("BevelOuter", PropKind::Enum, &C::bevelOuter, &C::setBevelOuter, TPanelBevel::bvRaised);
        b.withEnum(panelBevelType());
        b.accessor("BevelWidth", PropKind::Integer, &C::bevelWidth, &C::setBevelWidth, 1);
        b.accessor("BorderWidth", PropKind::Integer, &C::borderWidth, &C::setBorderWidth);
        b.boolean("FullRepaint", &C::fullRepaint, true);
        b.boolean("DockSite", &C::dockSite);
        publishPopupMenu(b);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
