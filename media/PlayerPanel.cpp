#include "media/PlayerPanel.h"

namespace orb {

namespace {
SheetSource g_builtIn;
}  // namespace

void SetBuiltInSkinSource(SheetSource source) { g_builtIn = std::move(source); }
const SheetSource* BuiltInSkinSource() { return g_builtIn ? &g_builtIn : nullptr; }

TWA2BasicControl::TWA2BasicControl(TWA2SkinUI& panel, int left, int top, int width, int height)
    : Control(nullptr), panel_(panel) {
    setBounds(left, top, width, height);
    setParent(&panel);
}

const Bitmap32& TWA2Button::image() const { return panel_.skin().*image_; }

void TWA2Button::setPressed(bool v) {
    if (v == pressed_) return;
    pressed_ = v;
    repaint();
}

void TWA2Button::mouseEnter(bool leftHeldHere) {
    if (leftHeldHere) setPressed(true);
}

void TWA2Button::mouseLeave(bool leftHeldHere) {
    if (leftHeldHere) setPressed(false);
}

void TWA2Button::mouseDown(MouseButton button, const MouseState&, int32_t, int32_t) {
    if (button == MouseButton::Left) setPressed(true);
}

void TWA2Button::mouseUp(MouseButton button, const MouseState&, int32_t, int32_t) {
    if (button == MouseButton::Left) setPressed(false);
}

void TWA2Button::click() {
    setPressed(false);
    if (onClick) onClick();
}

void TWA2Switch::setValue(bool v) {
    if (v == value_) return;
    value_ = v;
    repaint();
}

void TWA2Switch::click() {
    setPressed(false);
    setValue(!value_);
    if (onClick) onClick();
}

const Bitmap32& TWA2Indicator::image() const { return panel_.skin().*image_; }

void TWA2Indicator::setLit(bool v) {
    if (v == lit_) return;
    lit_ = v;
    repaint();
}

void TWA2InfoBar::setText(const std::wstring& text, int textWidth) {
    unicode_ = needsSystemFont(text);
    scrolls_ = textWidth > width();
    text_ = scrolls_ ? text + kMarqueeSeparator : text;
    repaint();
}

void TWA2InfoBar::scroll() {
    if (!scrolls_) return;
    text_ = marqueeStep(text_);
    repaint();
}

void TWA2PanelFace::mouseDown(MouseButton button, const MouseState&, int32_t, int32_t) { panel_.panelPressed(button); }

TWA2SkinUI::TWA2SkinUI(Component* owner) : WinControl(owner) {
    WinControl::setBounds(left(), top(), kWidth, kHeight);
    if (const SheetSource* builtIn = BuiltInSkinSource()) loadSkin(*builtIn);
}

TWA2SkinUI::~TWA2SkinUI() = default;

void TWA2SkinUI::setBounds(int32_t left, int32_t top, int32_t, int32_t) {
    WinControl::setBounds(left, top, kWidth, kHeight);
}

void TWA2SkinUI::loadSkin(const SheetSource& sheets) {
    skin_.load(sheets);
    textColor_ = skin_.textColor();
    face.repaint();
    for (Control* c : controls()) c->parentBackgroundChanged();
}

void TWA2SkinUI::SetPlayState(uint8_t state) { store(playState_, state); }
void TWA2SkinUI::SetTime(int32_t seconds) { store(time_, seconds); }
void TWA2SkinUI::SetKbps(int32_t n) { store(kbps_, n); }
void TWA2SkinUI::SetKhz(int32_t n) { store(khz_, n); }

void TWA2SkinUI::SetTitle(const std::wstring& text) {
    const std::wstring shown = withEllipses(text);
    // Text the system's font draws is measured at about a bitmap glyph's width per character.
    title.setText(text, needsSystemFont(text) ? static_cast<int>(text.size()) * 5 : bitmapTextWidth(shown));
}

void TWA2SkinUI::SetChannels(int32_t n) {
    mono.setLit(n == 1);
    stereo.setLit(n > 1);
}

}  // namespace orb
