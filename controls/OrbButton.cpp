/*
 * Builds the plain button control: the constructor gives it a 121×33 bold Arial look and wires
 * change callbacks, glyphStored moves a legacy Glyph bitmap into ImgIcon the first time it fills,
 * and staticClass publishes the streamed properties. The property table is built once; after
 * building, every other setter in it is wrapped so that storing a changed value also repaints,
 * while Opacity clamps and repaints through setOpacity itself. The callbacks capture this, so the
 * destructor clears them.
 */
#include "controls/OrbButton.h"

#include "core/Errors.h"

namespace orb {

TOrbButton::TOrbButton(Component* owner) : TOrbActionControl(owner) {
    setBounds(left(), top(), 121, 33);
    font().name = "Arial";
    font().setSize(9);
    font().style = 1u << 0;  // fsBold
    font().color = 0;
    parentFont = false;
    // A new icon drops the transparent colour back to kClNone before repainting.
    imgIcon.onChange = [this] {
        transparentColor = kClNone;
        repaint();
    };
    // glyph_ stays null when the registry cannot create a "TBitmap"; every later use checks it.
    glyph_ = GraphicRegistry::instance().create("TBitmap");
    if (glyph_) glyph_->onChange = [this] { glyphStored(); };
}

TOrbButton::~TOrbButton() {
    // Both callbacks capture this; clearing them keeps any later change notification from calling
    // into a button being destroyed.
    imgIcon.onChange = nullptr;
    if (glyph_) glyph_->onChange = nullptr;
}

// Runs on every change of glyph_ but acts once, the first time it holds bytes. When ImgIcon
// already has a picture, the glyph's bytes are discarded without being copied.
void TOrbButton::glyphStored() {
    if (glyphRetired_ || !glyph_ || glyph_->empty()) return;
    // Set before the bytes are cleared below, so the onChange that clearing fires returns at the
    // first check.
    glyphRetired_ = true;
    if (imgIcon.empty()) {
        auto copy = GraphicRegistry::instance().create("TBitmap");
        if (copy) {
            copy->setFileBytes(glyph_->fileBytes());
            imgIcon.setGraphic(std::move(copy));
        }
    }
    // Only the bytes go: the graphic is in the middle of telling us about them.
    glyph_->setFileBytes({});
}

void TOrbButton::setOpacity(int32_t v) {
    // Clamped to 0..100 before the comparison, so 150 and 100 count as the same value and cause no
    // repaint.
    v = v < 0 ? 0 : v > 100 ? 100 : v;
    if (v == opacity_) return;
    opacity_ = v;
    repaint();
}

bool TOrbButton::showsFrame() const {
    using enum TOrbButtonStyle;
    // Normal, SemiTransparent and Flat always show a frame, Solid and Transparent only while
    // pressed or hovered; every other style, including the default absWindows, never does.
    switch (style) {
        case absNormal:
        case absSemiTransparent:
        case absFlat: return true;
        case absSolid:
        case absTransparent: return pressed || mouseInside;
        default: return false;
    }
}

const ClassInfo& TOrbButton::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbButton;
        ClassBuilder<C> b("TOrbButton", &TOrbActionControl::staticClass());
        b.integer("BorderColor", &C::borderColor, 0x008396A0, &colorIdents());
        b.integer("OverColor", &C::overColor, 0x00E1EAEB, &colorIdents());
        b.integer("DownColor", &C::downColor, 0x00C5D6D9, &colorIdents());
        b.integer("OverFontColor", &C::overFontColor, 0, &colorIdents());
        b.integer("DownFontColor", &C::downFontColor, 0, &colorIdents());
        b.object("ImgIcon", &C::imgIcon, Picture::staticClass());
        b.objectPtr("Glyph", &C::glyph_, bitmapClass());
        b.enumeration("Layout", &C::layout, glyphLayoutType());
        b.enumeration("Style", &C::style, buttonStyleType());
        b.integer("TransparentColor", &C::transparentColor, 0, &colorIdents());
        b.integer("ShadowColor", &C::shadowColor, 0x00FFFFFF, &colorIdents());
        b.enumeration("TextStyle", &C::textStyle, coolButtonTextStyleType());
        b.boolean("XPThemesSupport", &C::xpThemesSupport);
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.enumeration("TextMode", &C::textMode, textRenderModeType());
        b.enumeration("HorizontalAlignment", &C::horizontalAlignment, horizontalAlignmentType(),
                      TOrbHorizontalAlignment::ahaCenter);
        b.enumeration("VerticalAlignment", &C::verticalAlignment, verticalAlignmentType(),
                      TOrbVerticalAlignment::avaMiddle);
        b.integer("HorizontalMargin", &C::horizontalMargin, 8);
        b.integer("VerticalMargin", &C::verticalMargin, 8);
        b.integer("GlyphMargin", &C::glyphMargin, 6);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        ClassInfo built = b.build();
        // Every setter repaints; the look changes with any of them. The plain
        // accessors stay here, found by their property's index.
        static std::vector<std::pair<PropFn<Scalar(const Persistent&)>, PropFn<void(Persistent&, const Scalar&)>>>
            plain;
        for (PropInfo& p : built.properties) {
            // Opacity is skipped because setOpacity already compares and repaints.
            if (!p.set || p.name == "Opacity") continue;
            const size_t index = plain.size();
            plain.emplace_back(p.get, p.set);
            p.set = [index](Persistent& o, const Scalar& v) {
                const auto& [get, set] = plain[index];
                // With a getter, an unchanged value neither stores nor repaints; a property
                // without a getter always stores and repaints.
                if (get && get(o) == v) return;
                set(o, v);
                static_cast<C&>(o).repaint();
            };
        }
        return built;
    }();
    return info;
}

}  // namespace orb
