/*
 * Picks the window-drawing peer class for a control by trying its concrete type against each drawn
 * control type in turn. The peer is built from the control and the parent window handle.
 */
#include "controls/win/DrawnPeers.h"

#include "controls/win/OrbButtonPaint.h"
#include "controls/win/OrbCommentShowerPaint.h"
#include "controls/win/OrbCoolButtonPaint.h"
#include "controls/win/OrbCoolLabelPaint.h"
#include "controls/win/OrbHotLabelPaint.h"
#include "controls/win/OrbHtmlLabelPaint.h"
#include "controls/win/OrbImagePaint.h"
#include "controls/win/OrbShapePaint.h"

namespace orb {

// The first successful dynamic_cast decides, so a type derived from one tested earlier gets the
// earlier type's peer. A control matching none of the types gets nullptr.
std::unique_ptr<DrawnPeer> DrawnPeerFor(Control& control, HWND parentWindow) {
    if (auto* button = dynamic_cast<TOrbButton*>(&control)) return std::make_unique<ButtonPeer>(*button, parentWindow);
    if (auto* image = dynamic_cast<TOrbImage*>(&control)) return std::make_unique<ImagePeer>(*image, parentWindow);
    if (auto* shower = dynamic_cast<TOrbCommentShower*>(&control))
        return std::make_unique<CommentShowerPeer>(*shower, parentWindow);
    if (auto* text = dynamic_cast<CoolTextControl*>(&control))
        return std::make_unique<CoolTextPeer>(*text, parentWindow);
    if (auto* label = dynamic_cast<TOrbHotLabel*>(&control))
        return std::make_unique<HotLabelPeer>(*label, parentWindow);
    if (auto* shape = dynamic_cast<TOrbShape*>(&control)) return std::make_unique<ShapePeer>(*shape, parentWindow);
    if (auto* cool = dynamic_cast<TOrbCoolButton*>(&control))
        return std::make_unique<CoolButtonPeer>(*cool, parentWindow);
    if (auto* html = dynamic_cast<TOrbHtmlLabel*>(&control))
        return std::make_unique<HtmlLabelPeer>(*html, parentWindow);
    return nullptr;
}

}  // namespace orb
