#pragma once
// The text comment shower on the system's device contexts: the hint text of
// what the pointer rests on, over what lies beneath, with an opacity.
#include "controls/OrbCommentShower.h"
#include "framework/DrawnControl.h"

namespace orb {

class CommentShowerPeer final : public DrawnPeer {
public:
    CommentShowerPeer(TOrbCommentShower& shower, HWND parentWindow)
        : DrawnPeer(shower, parentWindow), shower_(shower) {}
    void paintControl(HDC dc) override;

private:
    void drawText(HDC dc) const;
    TOrbCommentShower& shower_;
};

}  // namespace orb
