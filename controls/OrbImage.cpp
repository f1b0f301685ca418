#include "controls/OrbImage.h"

#include "graphics/PictureDecode.h"

namespace orb {

TOrbImageControl::TOrbImageControl(Component* owner) : TOrbStaticActionControl(owner) {
    setBounds(left(), top(), 105, 105);
}

void TOrbImageControl::setOpacity(int32_t v) {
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
    pic.onChange = [this] { pictureChanged(); };
}

TOrbImage::~TOrbImage() { pic.onChange = nullptr; }

void TOrbImage::pictureChanged() {
    int w = 0, h = 0;
    // Metafiles and broken data have no size here; the control then keeps its own.
    if (pic.empty() || !graphicSize(*pic.graphic(), w, h)) w = h = 0;
    picWidth_ = w;
    picHeight_ = h;
    adjustSize();
    repaint();
}

void TOrbImage::adjustSize() {
    if (!autoSize_ || picWidth_ <= 0 || picHeight_ <= 0) return;
    // The base's setBounds: this class's own would come back here.
    TOrbImageControl::setBounds(left(), top(), picWidth_ + 2 * margin_, picHeight_ + 2 * margin_);
}

void TOrbImage::setBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TOrbImageControl::setBounds(left, top, width, height);
    adjustSize();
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

const ClassInfo& TOrbImage::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbImage;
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
