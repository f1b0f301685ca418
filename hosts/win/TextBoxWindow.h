#pragma once
// The windows of the text and rich-text boxes: the system's edit control (or
// rich-edit control) inside a window of ours that draws the flat frame, gives
// the text box its backgrounds (gradient, tiled picture, see-through, partly
// see-through) and hands the rich text's links to the shell.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ControlPeers.h"
#include "framework/Handles.h"

namespace orb {

class TOrbTextBox;
class TOrbRichEdit;

class TextBoxWindow final : public ChildWindow {
public:
    TextBoxWindow(TOrbTextBox& box, HWND parent);
    ~TextBoxWindow() override;
    void changed(ControlChange what) override;
    HWND edit() const { return edit_; }
    // The edit's client area as the screen shows it: background, then the text.
    void paintEdit(HDC dc, int w, int h);

protected:
    void paintWindow(HDC dc, int w, int h) override;
    bool message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    static LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void createEdit();
    void layout();
    void syncText();
    bool customBackground() const;
    void paintFill(HDC dc, int w, int h);
    void paintBackground(HDC dc, int w, int h);

    TOrbTextBox& box_;
    HWND edit_ = nullptr;
    WNDPROC editDefault_ = nullptr;
    GdiObject font_, brush_;
    std::wstring shown_;
    int flat_ = -1;  // the border style the edit was made for
};

class RichEditWindow final : public ChildWindow {
public:
    RichEditWindow(TOrbRichEdit& rich, HWND parent);
    ~RichEditWindow() override;
    void changed(ControlChange what) override;
    HWND edit() const { return edit_; }

protected:
    void paintWindow(HDC dc, int w, int h) override;
    bool message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void createEdit();
    void layout();
    void syncSource();
    std::wstring linkText(LONG first, LONG last) const;

    TOrbRichEdit& rich_;
    HWND edit_ = nullptr;
    GdiObject font_;
    uint32_t shownVersion_ = 0;
    int flat_ = -1;
};

// The flat frame of both boxes: the outer ring in the frame colour, the next in the box's colour.
void PaintFlatFrame(HDC dc, int w, int h, uint32_t frameColor, uint32_t boxColor);

}  // namespace orb
