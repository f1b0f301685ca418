/*
 * Implements the panel's elements and the panel itself. Buttons and switches follow the left
 * button to show a pressed image, and run onClick on a click. Sliders turn pointer positions into
 * values, call onChange, and tell the panel of each press, held move and release, so it can show
 * an overlay text in the title's place. The panel repaints only the part of the face whose field
 * changed. The text measure and the built-in skin source are shared by every panel; the source
 * must be set before a panel is built for that panel to start with the built-in skin.
 */
#include "media/PlayerPanel.h"

#include <algorithm>

namespace orb {

namespace {
// Empty until set; BuiltInSkinSource then answers null and a new panel loads no skin.
SheetSource g_builtIn;
SystemTextMeasure g_measure;
}  // namespace

void SetSystemTextMeasure(SystemTextMeasure measure) { g_measure = std::move(measure); }

int measureSystemText(const std::wstring& text) {
    // Without the system's measure, about a bitmap glyph's width per character.
    return g_measure ? g_measure(text) : static_cast<int>(text.size()) * kGlyphWidth;
}

void SetBuiltInSkinSource(SheetSource source) { g_builtIn = std::move(source); }
const SheetSource* BuiltInSkinSource() { return g_builtIn ? &g_builtIn : nullptr; }

// Elements are members of the panel, built while the panel is still being constructed, so this
// only stores the reference and hands the panel to setParent.
TWA2BasicControl::TWA2BasicControl(TWA2SkinUI& panel, int left, int top, int width, int height)
    : Control(nullptr), panel_(panel) {
    setBounds(left, top, width, height);
    setParent(&panel);
}

// The member pointer is read against the current skin each time, so a newly loaded skin shows
// without rewiring the element.
const Bitmap32& TWA2Button::image() const { return panel_.skin().*image_; }

void TWA2Button::setPressed(bool v) {
    if (v == pressed_) return;
    pressed_ = v;
    repaint();
}

// Only a press that began on this button makes it look pressed again when the pointer comes back;
// leaving un-presses it without a click.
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

// The value flips before onClick, so the handler reads the new state; on and not pressed, imageRow
// picks the third row, at 2 * height.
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

// A 200-pixel title in the 155-pixel bar scrolls and gets the separator once; a text that fits is
// stored as given.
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

void TWA2PanelFace::repaintArea(int left, int top, int right, int bottom) {
    // Taken by the peer within the notice; none left over for a later whole repaint.
    area_ = IntRect{left, top, right, bottom};
    repaint();
    area_.reset();
}

TWA2Slider::TWA2Slider(TWA2SkinUI& panel, int left, int top, SliderGeometry geometry, int height,
                       bool reportsWhileDragging)
    : TWA2BasicControl(panel, left, top, geometry.width, height),
      value_(geometry.min),
      geometry_(geometry),
      reportsWhileDragging_(reportsWhileDragging) {}

// Updates from outside must not pull the thumb from under the user's pointer; outside a drag, 1200
// on the position bar becomes 1000.
void TWA2Slider::setValue(int v) {
    if (dragging_) return;
    v = std::clamp(v, geometry_.min, geometry_.max);
    if (v == value_) return;
    value_ = v;
    repaint();
}

void TWA2Slider::mouseDown(MouseButton button, const MouseState&, int32_t x, int32_t) {
    if (button != MouseButton::Left) return;
    dragging_ = true;
    const int thumb = thumbLeft();
    // A press beside the thumb centres the thumb under the pointer: on the volume slider (track 68
    // - 3 - 14 = 51), x = 30 with grab 7 gives (30 - 7) * 100 / 51 = 45.
    if (x < thumb || x >= thumb + geometry_.thumbWidth) {
        grab_ = geometry_.thumbWidth / 2;
        value_ = geometry_.valueAt(x, grab_);
        repaint();
        if (reportsWhileDragging_) report();
    } else {
        // A press on the thumb keeps its offset, so the thumb stays put and the value is
        // unchanged.
        grab_ = x - thumb;
        repaint();
    }
    // Told on the press too, so the overlay shows before any move.
    panel_.sliderDragged(*this);
}

void TWA2Slider::mouseMove(const MouseState&, int32_t x, int32_t) {
    if (!dragging_) return;
    value_ = geometry_.valueAt(x, grab_);
    repaint();
    if (reportsWhileDragging_) {
        report();
        afterDraggedMove();
    }
    panel_.sliderDragged(*this);
}

void TWA2Slider::mouseUp(MouseButton button, const MouseState&, int32_t, int32_t) {
    if (button != MouseButton::Left || !dragging_) return;
    dragging_ = false;
    repaint();
    panel_.sliderReleased(*this);
    // Told after the overlay is hidden; this is the position bar's only report, so it seeks once
    // per drag.
    if (!reportsWhileDragging_) report();
}

const Bitmap32& TWA2Volume::sheet() const { return panel_.skin().volume; }

// Balance runs from -50 to 50 and starts centred; its dead zone of 10 turns any value nearer 0
// than 10 into 0.
TWA2Balance::TWA2Balance(TWA2SkinUI& panel) : TWA2Volume(panel, 177, {-50, 50, 38, 0, 0, 14, 10}) { value_ = 0; }

const Bitmap32& TWA2Balance::sheet() const { return panel_.skin().balance; }

TWA2SkinUI::TWA2SkinUI(Component* owner) : WinControl(owner) {
    WinControl::setBounds(left(), top(), kWidth, kHeight);
    overlay.setVisible(false);
    if (const SheetSource* builtIn = BuiltInSkinSource()) loadSkin(*builtIn);
}

TWA2SkinUI::~TWA2SkinUI() = default;

void TWA2SkinUI::setBounds(int32_t left, int32_t top, int32_t, int32_t) {
    WinControl::setBounds(left, top, kWidth, kHeight);
}

void TWA2SkinUI::loadSkin(const SheetSource& sheets) {
    skin_.load(sheets);
    // The text colour comes with each skin, and every element is told that its background changed,
    // since each draws over the skin's images.
    textColor_ = skin_.textColor();
    face.repaint();
    for (Control* c : controls()) c->parentBackgroundChanged();
}

// Each field repaints only its own rectangle of the face; the fields start at -1, so the first
// value, even 0, paints.
void TWA2SkinUI::SetPlayState(uint8_t state) { store(playState_, state, 26, 28, 35, 37); }
void TWA2SkinUI::SetTime(int32_t seconds) { store(time_, seconds, 48, 26, 99, 39); }
void TWA2SkinUI::SetKbps(int32_t n) { store(kbps_, n, 111, 43, 126, 49); }
void TWA2SkinUI::SetKhz(int32_t n) { store(khz_, n, 156, 43, 166, 49); }

void TWA2SkinUI::SetTitle(const std::wstring& text) {
    setInfoText(title, text);
    // The panel's window carries the title as its text, for screen readers.
    setCaption(text);
}

void TWA2SkinUI::setInfoText(TWA2InfoBar& bar, const std::wstring& text) {
    // A title beyond ASCII is measured in the system's font, any other in the bitmap font after
    // its ellipses are joined: "A...B" is 5 + 6 + 5 = 16 pixels.
    bar.setText(text, needsSystemFont(text) ? measureSystemText(text) : bitmapTextWidth(withEllipses(text)));
    // The face's ticks scroll a title too wide for its bar: they hear of it through the face.
    face.repaintArea(bar.left(), bar.top(), bar.left() + bar.width(), bar.top() + bar.height());
}

void TWA2SkinUI::ShowOverlay() {
    overlay.setVisible(true);
    title.setVisible(false);
}

void TWA2SkinUI::HideOverlay() {
    title.setVisible(true);
    overlay.setVisible(false);
}

void TWA2SkinUI::sliderDragged(TWA2Slider& slider) {
    setInfoText(overlay, slider.overlayText());
    ShowOverlay();
}

void TWA2SkinUI::sliderReleased(TWA2Slider&) { HideOverlay(); }

void TWA2SkinUI::SetChannels(int32_t n) {
    mono.setLit(n == 1);
    stereo.setLit(n > 1);
}

}  // namespace orb
