/*
 * A skinned button: Picture holds a strip of up to three state images stacked vertically,
 * GlyphNumber says how many, and the button sizes itself to one state's slice. Two legacy bitmaps,
 * Glyph and Image, are moved once into Picture and ImgIcon when a stream first fills them. Loading
 * a new Picture resets GlyphNumber and TransparentColor, so the property table must keep Picture
 * ahead of them for a project's stored values to win. Setters clamp or compare before repainting,
 * and the callbacks set in the constructor capture this, so the destructor clears them.
 */
#include "controls/OrbCoolButton.h"

#include <algorithm>

#include "graphics/PictureDecode.h"

namespace orb {

TOrbCoolButton::TOrbCoolButton(Component* owner) : TOrbActionControl(owner) {
    setBounds(left(), top(), 121, 33);
    font().name = "Arial";
    font().setSize(9);
    font().style = 1u << 0;  // fsBold
    font().color = kClBlack;
    parentFont = false;
    // Any new skin, loaded or assigned, runs pictureChanged.
    picture.onChange = [this] { pictureChanged(); };
    imgIcon.onChange = [this] {
        // A key colour chosen for the old icon means nothing for a new one.
        imageTransColor = kClNone;
        repaint();
    };
    glyph_ = GraphicRegistry::instance().create("TBitmap");
    // Glyph feeds Picture and Image feeds ImgIcon; each pair has its own retired flag, so one
    // moving over does not stop the other.
    if (glyph_) glyph_->onChange = [this] { retireOldForm(glyph_, glyphRetired_, picture); };
    image_ = GraphicRegistry::instance().create("TBitmap");
    if (image_) image_->onChange = [this] { retireOldForm(image_, imageRetired_, imgIcon); };
}

TOrbCoolButton::~TOrbCoolButton() {
    picture.onChange = nullptr;
    imgIcon.onChange = nullptr;
    if (glyph_) glyph_->onChange = nullptr;
    if (image_) image_->onChange = nullptr;
}

// Every new skin starts as three states, is given a new skinVersion_, is refitted and loses its
// key colour, all before the repaint.
void TOrbCoolButton::pictureChanged() {
    // A project stores GlyphNumber and TransparentColor after Picture, so its
    // own values of them survive these resets.
    glyphNumber_ = 3;
    ++skinVersion_;
    fitToSkin();
    transparentColor = kClNone;
    repaint();
}

// With three states the index is 0 normal, 1 hovered, 2 pressed; with two, pressed gives 1 and
// hover shares 0; with one, always 0. Pressed wins over hover.
int TOrbCoolButton::stateImage() const {
    if (glyphNumber_ == 3) return pressed ? 2 : mouseInside ? 1 : 0;
    if (glyphNumber_ == 2) return pressed ? 1 : 0;
    return 0;
}

// Resizes the button to one state of the skin: a 100×90 skin with three states gives 100×30, with
// two 100×45.
void TOrbCoolButton::fitToSkin() {
    // While a project loads, its stored bounds win over the skin's size.
    if (loading() || picture.empty()) return;
    int w = 0, h = 0;
    // A skin whose size cannot be read leaves the bounds unchanged.
    if (!graphicSize(*picture.graphic(), w, h)) return;
    const int stateHeight = h / glyphNumber_;
    // Slices of 3 pixels or less are ignored: a 60×9 skin with three states (height 3) keeps the
    // current bounds.
    if (w > 3 && stateHeight > 3) setBounds(left(), top(), w, stateHeight);
}

// Runs on every change of an old form but acts once, the first time it holds bytes. Because
// Picture and ImgIcon stream before Glyph and Image, a project carrying both keeps its newer
// picture and the old bytes are simply dropped. The retired flag is set before the bytes are
// cleared, so the onChange that clearing fires returns at once.
void TOrbCoolButton::retireOldForm(std::unique_ptr<Graphic>& oldForm, bool& retired, Picture& into) {
    if (retired || !oldForm || oldForm->empty()) return;
    retired = true;
    if (into.empty()) {
        auto copy = GraphicRegistry::instance().create("TBitmap");
        if (copy) {
            copy->setFileBytes(oldForm->fileBytes());
            into.setGraphic(std::move(copy));
        }
    }
    // Only the bytes go: the graphic is in the middle of telling us about them.
    oldForm->setFileBytes({});
}

void TOrbCoolButton::setGlyphNumber(int32_t v) {
    // Clamped to 1..3, which keeps fitToSkin's divisor above zero: 0 becomes 1, 5 becomes 3. It
    // refits and repaints even when the value is unchanged.
    glyphNumber_ = std::clamp(v, 1, 3);
    fitToSkin();
    repaint();
}

void TOrbCoolButton::setStretchMargin(int32_t v) {
    // Negative values become 0, so −4 and 0 count as the same value and do not repaint.
    v = std::max(v, 0);
    if (v == stretchMargin_) return;
    stretchMargin_ = v;
    repaint();
}

void TOrbCoolButton::setMargin(int32_t v) {
    // Unlike the other setters there is no equality check; every call repaints.
    margin_ = std::max(v, 0);
    repaint();
}

void TOrbCoolButton::setOpacity(int32_t v) {
    // 150 becomes 100 and −5 becomes 0 before the comparison.
    v = std::clamp(v, 0, 100);
    if (v == opacity_) return;
    opacity_ = v;
    repaint();
}

void TOrbCoolButton::setTextMode(TOrbTextRenderMode v) {
    if (v == textMode_) return;
    textMode_ = v;
    repaint();
}

void TOrbCoolButton::setHorizontalAlignment(TOrbHorizontalAlignment v) {
    if (v == horizontalAlignment_) return;
    horizontalAlignment_ = v;
    repaint();
}

void TOrbCoolButton::setVerticalAlignment(TOrbVerticalAlignment v) {
    if (v == verticalAlignment_) return;
    verticalAlignment_ = v;
    repaint();
}

// The three margin setters take any value, negative included, and repaint only on a change.
void TOrbCoolButton::setHorizontalMargin(int32_t v) {
    if (v == horizontalMargin_) return;
    horizontalMargin_ = v;
    repaint();
}

void TOrbCoolButton::setVerticalMargin(int32_t v) {
    if (v == verticalMargin_) return;
    verticalMargin_ = v;
    repaint();
}

void TOrbCoolButton::setGlyphMargin(int32_t v) {
    if (v == glyphMargin_) return;
    glyphMargin_ = v;
    repaint();
}

const ClassInfo& TOrbCoolButton::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbCoolButton;
        ClassBuilder<C> b("TOrbCoolButton", &TOrbActionControl::staticClass());
        // Picture comes before GlyphNumber and TransparentColor: streams keep this order.
        b.object("Picture", &C::picture, Picture::staticClass());
        b.accessor("GlyphNumber", PropKind::Integer, &C::glyphNumber, &C::setGlyphNumber, 3);
        b.accessor("StretchMargin", PropKind::Integer, &C::stretchMargin, &C::setStretchMargin, 8);
        b.accessor("TransparentColor", PropKind::Integer, &C::plain<&C::transparentColor>,
                   &C::setPlain<&C::transparentColor>)
            .withIdents(colorIdents());
        // Read after Picture, so retireOldForm finds Picture already filled when a project carries
        // both.
        b.objectPtr("Glyph", &C::glyph_, bitmapClass());
        b.object("ImgIcon", &C::imgIcon, Picture::staticClass());
        b.accessor("ImageTransColor", PropKind::Integer, &C::plain<&C::imageTransColor>,
                   &C::setPlain<&C::imageTransColor>)
            .withIdents(colorIdents());
        // Read after ImgIcon for the same reason, so a stored ImgIcon is never replaced by the old
        // Image.
        b.objectPtr("Image", &C::image_, bitmapClass());
        b.accessor("Layout", PropKind::Enum, &C::plain<&C::layout>, &C::setPlain<&C::layout>)
            .withEnum(glyphLayoutType());
        b.accessor("DownFontColor", PropKind::Integer, &C::plain<&C::downFontColor>, &C::setPlain<&C::downFontColor>)
            .withIdents(colorIdents());
        b.accessor("OverFontColor", PropKind::Integer, &C::plain<&C::overFontColor>, &C::setPlain<&C::overFontColor>)
            .withIdents(colorIdents());
        b.accessor("ShadowColor", PropKind::Integer, &C::plain<&C::shadowColor>, &C::setPlain<&C::shadowColor>,
                   0x00FFFFFF)
            .withIdents(colorIdents());
        b.accessor("TextStyle", PropKind::Enum, &C::plain<&C::textStyle>, &C::setPlain<&C::textStyle>,
                   TOrbCoolButtonTextStyle::abtRaised)
            .withEnum(coolButtonTextStyleType());
        b.accessor("TextMode", PropKind::Enum, &C::textMode, &C::setTextMode).withEnum(textRenderModeType());
        b.accessor("HorizontalAlignment", PropKind::Enum, &C::horizontalAlignment, &C::setHorizontalAlignment,
                   TOrbHorizontalAlignment::ahaCenter)
            .withEnum(horizontalAlignmentType());
        b.accessor("VerticalAlignment", PropKind::Enum, &C::verticalAlignment, &C::setVerticalAlignment,
                   TOrbVerticalAlignment::avaMiddle)
            .withEnum(verticalAlignmentType());
        b.accessor("HorizontalMargin", PropKind::Integer, &C::horizontalMargin, &C::setHorizontalMargin, 8);
        b.accessor("VerticalMargin", PropKind::Integer, &C::verticalMargin, &C::setVerticalMargin, 8);
        b.accessor("GlyphMargin", PropKind::Integer, &C::glyphMargin, &C::setGlyphMargin, 6);
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.accessor("Alignment", PropKind::Enum, &C::plain<&C::alignment>, &C::setPlain<&C::alignment>, 2)
            .withEnum(alignmentType());
        b.accessor("Margin", PropKind::Integer, &C::margin, &C::setMargin, 5);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
