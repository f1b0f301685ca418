/*
 * Picks the Windows-side peer for a control by testing its dynamic type. The first match wins.
 * Drawn controls get a DrawnPeer: the text animator's peer, or whatever DrawnPeerFor gives.
 * Windowed controls get their own child window class.
 */
#include "hosts/win/HostPeers.h"

#include "controls/win/DrawnPeers.h"
#include "hosts/OrbRichEdit.h"
#include "hosts/OrbTextBox.h"
#include "hosts/win/HostedViewWindow.h"
#include "hosts/win/OrbScrollTextPaint.h"
#include "hosts/win/TextBoxWindow.h"
#include "hosts/win/OrbTextAnimatorPaint.h"

namespace orb {

std::unique_ptr<DrawnPeer> DrawnOrHostedPeerFor(Control& control, HWND parentWindow) {
    // The animator is tested before DrawnPeerFor, so it never reaches the generic drawn peers.
    if (auto* animator = dynamic_cast<TOrbTextAnimator*>(&control))
        return std::make_unique<TextAnimatorPeer>(*animator, parentWindow);
    return DrawnPeerFor(control, parentWindow);
}

std::unique_ptr<ChildWindow> HostedWindowFor(WinControl& control, HWND parentWindow) {
    if (auto* scroll = dynamic_cast<TOrbScrollText*>(&control))
        return std::make_unique<ScrollTextPeer>(*scroll, parentWindow);
    if (auto* view = dynamic_cast<HostedView*>(&control))
        return std::make_unique<HostedViewWindow>(*view, parentWindow);
    if (auto* box = dynamic_cast<TOrbTextBox*>(&control)) return std::make_unique<TextBoxWindow>(*box, parentWindow);
    if (auto* rich = dynamic_cast<TOrbRichEdit*>(&control))
        return std::make_unique<RichEditWindow>(*rich, parentWindow);
    // Any other windowed control gets nullptr, and the caller chooses its window.
    return nullptr;
}

}  // namespace orb
