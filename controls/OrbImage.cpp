/*
 * Keeps a picture's size, decoding and fit for the image control. A change of pic fires
 * pictureChanged, which drops the old decode, reads the size from a still picture's header or by
 * decoding, takes a GIF's transparency from its first frame, then fits the bounds and repaints.
 * Otherwise decoding waits for decoded(), which tries at most once per picture and caches the
 * result. adjustSize, called from the setters and from setBounds, makes the control the picture
 * plus the margin on each side while AutoSize is on. Animation is a frame index that advanceFrame
 * moves on, with the delays frameDelay gives.
 */
#include "controls/OrbImage.h"

#include <algorithm>

#include "actions/OrbMacros.h"
#include "app/OrbForm.h"
#include "core/FileBytes.h"
#include "graphics/PictureRoutines.h"
#include "graphics/Bitmap32.h"
#include "graphics/PictureDecode.h"

namespace orb {

TOrbImageControl::TOrbImageControl(Component* owner) : TOrbStaticActionControl(owner) {
    setBounds(left(), top(), 105, 105);
}

void TOrbImageControl::setOpacity(int32_t v) {
    // Clamped before comparing, so 150 over a stored 100 counts as no change.
    v = v < 0 ? 0 : v > 100 ? 100 : v;
    if (v == opacity_) return;
    opacity_ = v;
    adjustSize();
    repaint();
}

const ClassInfo& TOrbImageControl::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbImageControl;
        ClassBuilder<C> b("TOrbImageControl", &TOrbStaticActionControl::staticClass());
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        return b.build();
    }();
    return info;
}

TOrbImage::TOrbImage(Component* owner) : TOrbImageControl(owner) {
    // Every change of pic comes back through pictureChanged.
    pic.onChange = [this] { pictureChanged(); };
}

TOrbImage::~TOrbImage() { pic.onChange = nullptr; }

const DecodedPicture* TOrbImage::decoded() const {
    // decodeTried_ also records a failed decode, so broken data is decoded once, not at every
    // paint; pictureChanged clears both.
    if (!decodeTried_) {
        decodeTried_ = true;
        if (!pic.empty()) {
            auto d = std::make_shared<DecodedPicture>(decodeGraphic(*pic.graphic()));
            // A failed decode leaves decoded_ null, and callers then see no picture.
            if (d->ok()) decoded_ = std::move(d);
        }
    }
    return decoded_.get();
}

void TOrbImage::pictureChanged() {
    int w = 0, h = 0;
    // Reset before anything reads the new picture, so decoded() decodes afresh and the new picture
    // starts at its first frame.
    decoded_.reset();
    decodeTried_ = false;
    frame_ = 0;
    if (!pic.empty()) {
        // A still picture's header gives its size; an animation's frames and
        // transparency are wanted now.
        const DecodedPicture* d = stillPictureSize(*pic.graphic(), w, h) ? nullptr : decoded();
        // Broken data has no size; the control then keeps its own.
        if (d) {
            w = d->width();
            h = d->height();
        }
    }
    // 0 x 0 for an empty or undecodable picture, which adjustSize then ignores.
    picWidth_ = w;
    picHeight_ = h;
    // A GIF brings its own transparency: whether its first frame leaves any pixel out.
    if (decoded_ && decoded_->format == PictureFormat::Gif) {
        // decoded_ is only set here when decoded() ran above, because the header gave no still
        // size; any other picture leaves transparent_ as it was set.
        const auto& px = decoded_->frames[0].image.pixels();
        transparent_ = std::any_of(px.begin(), px.end(), [](uint32_t p) { return alphaOf(p) == 0; });
    }
    adjustSize();
    repaint();
    // Fires after the size and repaint, so the handler sees the new size.
    if (onChange) onChange(*this);
}

IntRect TOrbImage::pictureRect(int w, int h) const {
    // For a 105 x 105 control with Margin 4 its four values are 4, 4, 101, 101.
    const IntRect inside{margin_, margin_, width() - margin_, height() - margin_};
    // Stretch wins over Center, and KeepAspectRatio counts only while stretching; with neither the
    // picture sits at the top-left.
    const int fit = stretch_ ? kFitStretch | (keepAspectRatio_ ? kFitKeepAspect : 0) : center_ ? kFitCentre : 0;
    return fitImage(inside, w, h, fit);
}

int TOrbImage::frameDelay(int index) const {
    if (!animated() || index < 0 || index >= static_cast<int>(decoded_->frames.size())) return 0;
    // A frame delay of 0 shows for 50 ms, and one of a minute for 10 s.
    return std::clamp(decoded_->frames[static_cast<size_t>(index)].delayMs, 50, 10000);
}

void TOrbImage::advanceFrame() {
    if (!animated()) return;
    // Wraps around: with 3 frames, index 2 goes to 0.
    frame_ = (frame_ + 1) % static_cast<int>(decoded_->frames.size());
    repaint();
}

void TOrbImage::adjustSize() {
    // Returns before touching the bounds when AutoSize is off or the size is unknown, so the
    // bounds that were set stay.
    if (!autoSize_ || picWidth_ <= 0 || picHeight_ <= 0) return;
    // The base's setBounds: this class's own would come back here.
    TOrbImageControl::setBounds(left(), top(), picWidth_ + 2 * margin_, picHeight_ + 2 * margin_);
}

void TOrbImage::setBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TOrbImageControl::setBounds(left, top, width, height);
    // The base applies the bounds first; with AutoSize the picture's size then replaces width and
    // height, so an autosized image set to another size takes the picture's size again.
    adjustSize();
}

void TOrbImage::mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) {
    TOrbImageControl::mouseDown(button, state, x, y);
    // The base handling runs first, so the action control still gets the press; only a form parent
    // can be dragged.
    if (button != MouseButton::Left || !wmHandle) return;
    if (auto* form = dynamic_cast<TOrbForm*>(parent())) form->dragWindow();
}

void TOrbImage::storeAndFit(bool& member, bool value) {
    if (member == value) return;
    member = value;
    adjustSize();
    repaint();
}

void TOrbImage::setAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    adjustSize();
}
void TOrbImage::setTile(bool v) { storeAndFit(tile_, v); }
void TOrbImage::setCenter(bool v) { storeAndFit(center_, v); }
void TOrbImage::setStretch(bool v) { storeAndFit(stretch_, v); }
void TOrbImage::setKeepAspectRatio(bool v) {
    // Stored without a change check, and shown only while stretching, since pictureRect ignores it
    // otherwise.
    keepAspectRatio_ = v;
    if (stretch_) repaint();
}
void TOrbImage::setTransparent(bool v) { storeAndFit(transparent_, v); }
void TOrbImage::setShowChessBoard(bool v) { storeAndFit(showChessBoard_, v); }
void TOrbImage::setMargin(int32_t v) {
    if (v == margin_) return;
    margin_ = v;
    adjustSize();
    repaint();
}

void TOrbImage::interact(std::wstring_view verb, const std::wstring& parameter) {
    // Any other verb is ignored.
    if (verb != L"open") return;
    const std::wstring path = ExpandMacros(parameter);
    if (!fileReadable(path)) {
        // A path that cannot be read empties the picture, which goes through pictureChanged like
        // any other change.
        pic.setGraphic(nullptr);
        return;
    }
    try {
        LoadPictureFromFile(pic, path);
    } catch (const std::exception&) {
        // Not a picture this program reads: the image keeps what it showed.
    }
}

const ClassInfo& TOrbImage::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbImage;
        // Adds to the base's Opacity; AutoSize is published as true by default, matching
        // autoSize_.
        ClassBuilder<C> b("TOrbImage", &TOrbImageControl::staticClass());
        b.object("Pic", &C::pic, Picture::staticClass());
        b.accessor("AutoSize", PropKind::Bool, &C::autoSize, &C::setAutoSize, true);
        b.accessor("Tile", PropKind::Bool, &C::tile, &C::setTile);
        b.accessor("Center", PropKind::Bool, &C::center, &C::setCenter);
        b.accessor("Stretch", PropKind::Bool, &C::stretch, &C::setStretch);
        b.accessor("KeepAspectRatio", PropKind::Bool, &C::keepAspectRatio, &C::setKeepAspectRatio);
        b.accessor("Transparent", PropKind::Bool, &C::transparent, &C::setTransparent);
        b.accessor("ShowChessBoard", PropKind::Bool, &C::showChessBoard, &C::setShowChessBoard);
        b.accessor("Margin", PropKind::Integer, &C::margin, &C::setMargin);
        b.boolean("WMHandle", &C::wmHandle);
        b.wide("IAName", &C::iaName);
        b.event("OnChange", &C::onChangeName);
        b.event("OnAnimate", &C::onAnimateName);
        publishPopupMenu(b);
        publishDragEvents(b);
        publishDockEvents(b);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
