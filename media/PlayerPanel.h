#pragma once
// The skinned player panel: a fixed 275 x 116 window whose elements (title
// buttons, transport buttons, switches, indicators, sliders and the title bar)
// are window-less controls drawn from the skin's images, over a face that
// shows the play state, the time and the rates.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Control.h"
#include "core/MouseTarget.h"
#include "graphics/PixelRoutines.h"
#include "media/PlayerPanelRules.h"
#include "media/PlayerSkin.h"

namespace orb {

class TWA2SkinUI;

// What every element shares: the panel it belongs to, whose skin it draws from.
class TWA2BasicControl : public Control, public MouseTarget {
public:
    TWA2BasicControl(TWA2SkinUI& panel, int left, int top, int width, int height);
    const TWA2SkinUI& panel() const { return panel_; }
    void repaint() { notify(ControlChange::Repaint); }

    void mouseEnter(bool) override {}
    void mouseLeave(bool) override {}
    void mouseDown(MouseButton, const MouseState&, int32_t, int32_t) override {}
    void mouseMove(const MouseState&, int32_t, int32_t) override {}
    void mouseUp(MouseButton, const MouseState&, int32_t, int32_t) override {}
    void click() override {}
    void doubleClick() override {}

protected:
    TWA2SkinUI& panel_;
};

// A button: its image's upper half, or the lower while the left button is held on it.
class TWA2Button : public TWA2BasicControl {
public:
    TWA2Button(TWA2SkinUI& panel, int left, int top, int width, int height, Bitmap32 TWA2Skin::*image)
        : TWA2BasicControl(panel, left, top, width, height), image_(image) {}
    const Bitmap32& image() const;
    bool pressed() const { return pressed_; }
    // The row of the image the present state shows.
    virtual int imageRow() const { return pressed_ ? height() : 0; }

    void mouseEnter(bool leftHeldHere) override;
    void mouseLeave(bool leftHeldHere) override;
    void mouseDown(MouseButton button, const MouseState&, int32_t, int32_t) override;
    void mouseUp(MouseButton button, const MouseState&, int32_t, int32_t) override;
    void click() override;

    std::function<void()> onClick;

protected:
    void setPressed(bool v);
    Bitmap32 TWA2Skin::*image_;
    bool pressed_ = false;
};

// A switch: off or on, each plainly or pressed.
class TWA2Switch : public TWA2Button {
public:
    using TWA2Button::TWA2Button;
    bool value() const { return value_; }
    void setValue(bool v);
    int imageRow() const override { return ((value_ ? 2 : 0) + (pressed_ ? 1 : 0)) * height(); }
    void click() override;

private:
    bool value_ = false;
};

// A lamp that is lit or not; it never takes the mouse.
class TWA2Indicator : public TWA2BasicControl {
public:
    TWA2Indicator(TWA2SkinUI& panel, int left, int top, Bitmap32 TWA2Skin::*image)
        : TWA2BasicControl(panel, left, top, 29, 12), image_(image) {
        setEnabled(false);
    }
    const Bitmap32& image() const;
    bool lit() const { return lit_; }
    void setLit(bool v);

private:
    Bitmap32 TWA2Skin::*image_;
    bool lit_ = false;
};

// A line of text in the skin's bitmap font, or in the system's font when it
// holds characters beyond ASCII; scrolling when wider than the bar.
class TWA2InfoBar : public TWA2BasicControl {
public:
    TWA2InfoBar(TWA2SkinUI& panel, int left, int top, int width, int height)
        : TWA2BasicControl(panel, left, top, width, height) {
        setEnabled(false);
    }
    const std::wstring& text() const { return text_; }
    // Stores the text; a text wider than the bar gets the separator to scroll with.
    void setText(const std::wstring& text, int width);
    bool unicode() const { return unicode_; }
    bool scrolls() const { return scrolls_; }
    // One step of the marquee.
    void scroll();

private:
    std::wstring text_;
    bool unicode_ = false, scrolls_ = false;
};

// A slider over a sheet of the skin: pressed beside its thumb it jumps
// there, pressed on it it keeps the grab; it tells its owner of the new
// value while dragged, or only once released.
class TWA2Slider : public TWA2BasicControl {
public:
    TWA2Slider(TWA2SkinUI& panel, int left, int top, SliderGeometry geometry, int height, bool reportsWhileDragging);
    int value() const { return value_; }
    // Ignored while the user drags; kept within the bounds otherwise.
    void setValue(int v);
    int min() const { return geometry_.min; }
    int max() const { return geometry_.max; }
    bool dragging() const { return dragging_; }
    int thumbLeft() const { return geometry_.thumbLeft(value_); }
    const SliderGeometry& geometry() const { return geometry_; }
    // What the panel's overlay shows while the slider is dragged.
    virtual std::wstring overlayText() const = 0;

    void mouseDown(MouseButton button, const MouseState&, int32_t x, int32_t y) override;
    void mouseMove(const MouseState&, int32_t x, int32_t y) override;
    void mouseUp(MouseButton button, const MouseState&, int32_t x, int32_t y) override;
    bool keepsPointerWhileHeld() const override { return true; }

    std::function<void()> onChange;

protected:
    // After a dragged move has been told.
    virtual void afterDraggedMove() {}
    int value_ = 0;

private:
    void report() {
        if (onChange) onChange();
    }
    SliderGeometry geometry_;
    bool reportsWhileDragging_;
    bool dragging_ = false;
    int grab_ = 0;
};

// Volume and balance draw one of 28 background frames and a thumb from their sheet.
class TWA2Volume : public TWA2Slider {
public:
    explicit TWA2Volume(TWA2SkinUI& panel) : TWA2Volume(panel, 107, {0, 100, 68, 0, 3, 14, 0}) { value_ = 100; }
    std::wstring overlayText() const override { return volumeOverlay(value_); }
    // Where the frames stand in the sheet.
    virtual int backgroundX() const { return 0; }
    virtual const Bitmap32& sheet() const;

protected:
    TWA2Volume(TWA2SkinUI& panel, int left, SliderGeometry geometry)
        : TWA2Slider(panel, left, 57, geometry, 13, true) {}
};

class TWA2Balance : public TWA2Volume {
public:
    explicit TWA2Balance(TWA2SkinUI& panel);
    std::wstring overlayText() const override { return balanceOverlay(value_); }
    int backgroundX() const override { return 9; }
    const Bitmap32& sheet() const override;

protected:
    void afterDraggedMove() override { value_ = balanceAfterMove(value_, min()); }
};

// Where the track stands, in thousandths; it seeks only once released.
class TWA2PosBar : public TWA2Slider {
public:
    explicit TWA2PosBar(TWA2SkinUI& panel) : TWA2Slider(panel, 16, 72, {0, 1000, 248, 0, 0, 29, 0}, 10, false) {
        setEnabled(false);
    }
    std::wstring overlayText() const override { return seekOverlay(value_, max(), duration); }
    int32_t duration = 0;  // of the track, in whole seconds
};

// The panel's own painting: the skin's main image, the play state, the time and the rates.
class TWA2PanelFace : public TWA2BasicControl {
public:
    explicit TWA2PanelFace(TWA2SkinUI& panel) : TWA2BasicControl(panel, 0, 0, 275, 116) {}
    // A press on the bare panel, for the window to be dragged by it.
    void mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) override;
    // Only the given part of the face changed: the time ticking need not
    // repaint the buttons standing on it.
    void repaintArea(int left, int top, int right, int bottom);
    // The part a repaint notice is for; none for the whole face.
    const std::optional<IntRect>& repaintAreaAsked() const { return area_; }

private:
    std::optional<IntRect> area_;
};

class TWA2SkinUI : public WinControl {
public:
    static constexpr int32_t kWidth = 275, kHeight = 116;

    explicit TWA2SkinUI(Component* owner);
    ~TWA2SkinUI() override;

    // A resize keeps the position and answers with the panel's size.
    void setBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    const TWA2Skin& skin() const { return skin_; }
    void loadSkin(const SheetSource& sheets);
    uint8_t playState() const { return playState_; }
    void SetPlayState(uint8_t state);
    int32_t time() const { return time_; }
    void SetTime(int32_t seconds);
    int32_t kbps() const { return kbps_; }
    void SetKbps(int32_t n);
    int32_t khz() const { return khz_; }
    void SetKhz(int32_t n);
    void SetTitle(const std::wstring& text);
    void SetChannels(int32_t n);
    // The overlay shows in the title's place while a slider is dragged.
    void ShowOverlay();
    void HideOverlay();
    // A slider was pressed or moved while held, or let go.
    virtual void sliderDragged(TWA2Slider& slider);
    virtual void sliderReleased(TWA2Slider& slider);
    uint32_t textColor() const { return textColor_; }

    // A press on the bare panel.
    virtual void panelPressed(MouseButton) {}

    TWA2PanelFace face{*this};
    TWA2Button options{*this, 6, 3, 9, 9, &TWA2Skin::options}, minimize{*this, 244, 3, 9, 9, &TWA2Skin::minimize},
        shade{*this, 254, 3, 9, 9, &TWA2Skin::shade}, close{*this, 264, 3, 9, 9, &TWA2Skin::close};
    TWA2Button previous{*this, 16, 88, 23, 18, &TWA2Skin::previous}, play{*this, 39, 88, 23, 18, &TWA2Skin::play},
        pause{*this, 62, 88, 23, 18, &TWA2Skin::pause}, stop{*this, 85, 88, 23, 18, &TWA2Skin::stop},
        next{*this, 108, 88, 22, 18, &TWA2Skin::next}, eject{*this, 136, 89, 22, 16, &TWA2Skin::eject};
    TWA2Switch shuffle{*this, 164, 89, 47, 15, &TWA2Skin::shuffle}, repeat{*this, 210, 89, 28, 15, &TWA2Skin::repeat},
        equalizer{*this, 219, 58, 23, 12, &TWA2Skin::equalizer}, playlist{*this, 242, 58, 23, 12, &TWA2Skin::playlist};
    TWA2Indicator mono{*this, 212, 41, &TWA2Skin::mono}, stereo{*this, 239, 41, &TWA2Skin::stereo};
    TWA2Volume volumeSlider{*this};
    TWA2Balance balanceSlider{*this};
    TWA2PosBar positionBar{*this};
    TWA2InfoBar title{*this, 111, 26, 155, 10}, overlay{*this, 111, 26, 155, 10};

private:
    template <class T>
    void store(T& member, T value, int left, int top, int right, int bottom) {
        if (member == value) return;
        member = value;
        face.repaintArea(left, top, right, bottom);
    }
    void setInfoText(TWA2InfoBar& bar, const std::wstring& text);

    TWA2Skin skin_;
    uint32_t textColor_ = 0;
    uint8_t playState_ = 0;
    int32_t time_ = -1, kbps_ = -1, khz_ = -1;
};

// How wide the system's font draws a title that the bitmap font cannot.
using SystemTextMeasure = std::function<int(const std::wstring& text)>;
void SetSystemTextMeasure(SystemTextMeasure measure);
int measureSystemText(const std::wstring& text);

// The built-in skin's sheets, from wherever the program keeps them; none by default.
void SetBuiltInSkinSource(SheetSource source);
const SheetSource* BuiltInSkinSource();

}  // namespace orb
