#pragma once
// A picture on a page: plain, centred, stretched (keeping its proportions or
// not) or tiled inside a margin, optionally colour-keyed, over the page or a
// chess board, with an opacity. As an action control a picture can be a
// clickable area; control-interaction actions find it by IAName and load new
// pictures into it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "actions/InteractionTarget.h"
#include "actions/OrbStaticActionControl.h"
#include "core/Picture.h"
#include "graphics/PictureDecode.h"
#include "graphics/PixelRoutines.h"

namespace orb {

// What pictures drawn with an opacity have in common; the picture and how it
// fits the control come with the descendant.
class TOrbImageControl : public TOrbStaticActionControl {
public:
    explicit TOrbImageControl(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);  // 0..100

    // Brings the control's size in line with its content.
    virtual void adjustSize() = 0;

private:
    int32_t opacity_ = 100;
};

class TOrbImage : public TOrbImageControl, public InteractionTarget {
public:
    explicit TOrbImage(Component* owner);
    ~TOrbImage() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // With AutoSize and a picture of known size: the picture plus Margin on every side.
    void adjustSize() override;
    void setBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // With WMHandle on the main window, the left button drags the window.
    void mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) override;
    // "open": the picture file (macros expanded); a missing file empties the
    // image, a file that is no picture leaves the old one.
    void interact(std::wstring_view verb, const std::wstring& parameter) override;

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool tile() const { return tile_; }
    void setTile(bool v);
    bool center() const { return center_; }
    void setCenter(bool v);
    bool stretch() const { return stretch_; }
    void setStretch(bool v);
    bool keepAspectRatio() const { return keepAspectRatio_; }
    void setKeepAspectRatio(bool v);
    bool transparent() const { return transparent_; }
    void setTransparent(bool v);
    bool showChessBoard() const { return showChessBoard_; }
    void setShowChessBoard(bool v);
    int32_t margin() const { return margin_; }
    void setMargin(int32_t v);

    // The picture's size as decoded when it last changed; 0 x 0 when empty or not decodable here.
    int32_t pictureWidth() const { return picWidth_; }
    int32_t pictureHeight() const { return picHeight_; }
    // The picture decoded; null when empty or not decodable here (metafiles,
    // which the system draws). Decoded when first asked for, usually at the
    // first paint: pictures on pages not shown yet cost nothing at start-up.
    const DecodedPicture* decoded() const;

    // Where a picture of w x h goes inside the margin: stretched (keeping its
    // proportions or not), centred, or at the top-left.
    IntRect pictureRect(int w, int h) const;

    // An animated GIF: more than one frame.
    bool animated() const {
        const DecodedPicture* d = decoded();
        return d && d->format == PictureFormat::Gif && d->frames.size() > 1;
    }
    int frameIndex() const { return frame_; }
    // How long frame i shows: its own delay clamped to 50..10000 ms; 0 when
    // not animated or out of range.
    int frameDelay(int index) const;
    // The frame after the current one, the first after the last; shows it at once.
    void advanceFrame();

    Picture pic;
    bool wmHandle = false;
    std::wstring iaName;
    std::string onChangeName, onAnimateName;
    // After the picture changed, and with each animation frame before it is drawn.
    std::function<void(TOrbImage&)> onChange;
    std::function<void(TOrbImage&, const Bitmap32& frame)> onAnimate;

private:
    void pictureChanged();
    // Store a changed value, fit the size to it and show it.
    void storeAndFit(bool& member, bool value);

    bool autoSize_ = true, tile_ = false, center_ = false, stretch_ = false, keepAspectRatio_ = false;
    bool transparent_ = false, showChessBoard_ = false;
    int32_t margin_ = 0;
    int32_t picWidth_ = 0, picHeight_ = 0;
    mutable std::shared_ptr<const DecodedPicture> decoded_;
    mutable bool decodeTried_ = false;
    int frame_ = 0;
};

}  // namespace orb
