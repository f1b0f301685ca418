#pragma once
// The skinned button: its face is the author's picture of one to three state
// images stacked top to bottom (normal, hovered, pressed), optionally scaled as
// a nine-slice; the caption-and-icon block on top is laid out as the plain
// button's.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "actions/OrbActionControl.h"
#include "core/Picture.h"
#include "graphics/OrbTypes.h"

namespace orb {

class TOrbCoolButton : public TOrbActionControl {
public:
    explicit TOrbCoolButton(Component* owner);
    ~TOrbCoolButton() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // Whether a skin of this size holds state images of at least 4 x 4.
    bool skinUsable(int pictureWidth, int pictureHeight) const {
        return pictureWidth >= 4 && pictureHeight / glyphNumber_ >= 4;
    }
    // Which state image shows: the pressed one, the hovered one or the first,
    // as far as the skin has them.
    int stateImage() const;
    // Counts the changes of the skin, for whoever keeps it drawn.
    uint32_t skinVersion() const { return skinVersion_; }

    int32_t glyphNumber() const { return glyphNumber_; }
    void setGlyphNumber(int32_t v);
    int32_t stretchMargin() const { return stretchMargin_; }
    void setStretchMargin(int32_t v);
    int32_t margin() const { return margin_; }
    void setMargin(int32_t v);
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);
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
    int32_t glyphMargin() const { return glyphMargin_; }
    void setGlyphMargin(int32_t v);

    // The skin; a new one resets GlyphNumber and TransparentColor.
    Picture picture;
    Color transparentColor = 0;
    // The icon beside the caption; a new one resets ImageTransColor.
    Picture imgIcon;
    Color imageTransColor = 0;
    TOrbGlyphLayout layout = TOrbGlyphLayout::aglGlyphLeft;
    Color downFontColor = 0, overFontColor = 0;
    Color shadowColor = 0x00FFFFFF;
    TOrbCoolButtonTextStyle textStyle = TOrbCoolButtonTextStyle::abtRaised;
    // Kept for the authoring tool only: the caption's placement comes from the alignments.
    int32_t alignment = 2;  // taCenter

private:
    // The table's way to the plain values above: every write repaints, changed or not.
    template <auto Member>
    auto plain() const {
        return this->*Member;
    }
    template <auto Member>
    void setPlain(std::remove_cvref_t<decltype(std::declval<TOrbCoolButton&>().*Member)> v) {
        this->*Member = v;
        repaint();
    }

    void pictureChanged();
    // The button takes the size of one state image of a usable skin.
    void fitToSkin();
    // Older projects' skin and icon: taken over once, then kept empty.
    void retireOldForm(std::unique_ptr<Graphic>& oldForm, bool& retired, Picture& into);

    int32_t glyphNumber_ = 3, stretchMargin_ = 8, margin_ = 5;
    int32_t opacity_ = 100;
    TOrbTextRenderMode textMode_ = TOrbTextRenderMode::atmSystemDefault;
    TOrbHorizontalAlignment horizontalAlignment_ = TOrbHorizontalAlignment::ahaCenter;
    TOrbVerticalAlignment verticalAlignment_ = TOrbVerticalAlignment::avaMiddle;
    int32_t horizontalMargin_ = 8, verticalMargin_ = 8, glyphMargin_ = 6;
    std::unique_ptr<Graphic> glyph_, image_;
    bool glyphRetired_ = false, imageRetired_ = false;
    uint32_t skinVersion_ = 0;
};

}  // namespace orb
