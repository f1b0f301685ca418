#pragma once
// The cool label's and cool text's look on the system's device contexts: the
// effect copies of the caption, the glyphs filled by a gradient or picture
// through a text mask, and the opacity over the page.
#include "controls/OrbCoolLabel.h"
#include "framework/DrawnControl.h"
#include "framework/Handles.h"
#include "framework/OffscreenBitmap.h"

namespace orb {

class CoolTextPeer final : public DrawnPeer {
public:
    CoolTextPeer(CoolTextControl& control, HWND parentWindow);
    void paintControl(HDC dc) override;
    void changed(ControlChange what) override;

private:
    // The font the caption is drawn in: turned for a turned label.
    GdiObject workingFont() const;
    // Measures the caption in dc's font and gives the control its size.
    CoolTextLayout measure(HDC dc);
    // The text's drawing flags; none for the label.
    UINT textFlags() const;
    void drawCaption(HDC dc, int x, int y) const;
    void fillGlyphs(OffscreenBitmap& work, HGDIOBJ font, const CoolTextLayout& layout) const;

    CoolTextControl& control_;
    bool fitting_ = false;
};

}  // namespace orb
