#pragma once
// The caption-and-icon block that the plain and the skinned button share:
// laid out together by the alignments and margins, the caption with its
// shadow copy and state colours, the icon with its key colour.
#include <string>

#include "core/Font.h"
#include "core/Picture.h"
#include "framework/Win32.h"
#include "graphics/OrbTypes.h"

namespace orb {

struct CaptionBlock {
    std::wstring text;
    const Font* font = nullptr;
    bool antiAlias = false;
    const Picture* icon = nullptr;
    Color iconKey = kClNone;  // icon pixels of this colour are left out
    TOrbGlyphLayout layout = TOrbGlyphLayout::aglGlyphLeft;
    TOrbHorizontalAlignment horizontal = TOrbHorizontalAlignment::ahaCenter;
    TOrbVerticalAlignment vertical = TOrbVerticalAlignment::avaMiddle;
    int horizontalMargin = 8, verticalMargin = 8, glyphMargin = 6;
    bool pressed = false, hovered = false, enabled = true;
    int pressShift = 1;  // how far caption and icon move while pressed
    Color downFontColor = 0, overFontColor = 0, shadowColor = 0x00FFFFFF;
    TOrbCoolButtonTextStyle textStyle = TOrbCoolButtonTextStyle::abtNormal;
};

// Draws the block onto a w x h face in dc.
void drawCaptionBlock(HDC dc, int width, int height, const CaptionBlock& block);

}  // namespace orb
