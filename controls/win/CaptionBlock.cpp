/*
 * Draws a button face's caption and icon. Both are measured first, and their sizes go with the
 * block's alignments and margins to layoutButton. The caption is then drawn with an optional
 * shadow copy and a colour for its state, and the icon is drawn after it, both moved by pressShift
 * while pressed. Icons are decoded to a 32-bit bitmap whose key-coloured pixels are cleared.
 * Pictures that cannot be decoded here are played as enhanced metafiles instead.
 */
#include "controls/win/CaptionBlock.h"

#include "controls/ButtonLayout.h"
#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "graphics/PictureDecode.h"
#include "graphics/PictureRoutines.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"

namespace orb {

namespace {

// The icon's pixels of the key colour left out.
void keyOut(Bitmap32& image, Color key) {
    COLORREF rgb = colorToRgb(key);
    // The key is packed as 0xRRGGBB, so a red key (255,0,0) gives 0xFF0000, and it is compared
    // with the low 24 bits of each pixel whatever the top byte holds. A matching pixel has all
    // four bytes set to zero.
    uint32_t wanted = (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
    for (uint32_t& p : image.pixels())
        if ((p & 0xFFFFFF) == wanted) p = 0;
}

void drawIcon(HDC dc, int x, int y, const Picture& picture, Color transparentColor) {
    const Graphic& graphic = *picture.graphic();
    DecodedPicture decoded = decodeGraphic(graphic);
    // A metafile is drawn at its own size from the file bytes; if no metafile can be made from
    // them, nothing is drawn.
    if (decoded.status == DecodeStatus::NotDecodableHere) {
        int w = 0, h = 0;
        EnhMetafile meta = metafileFromBytes(graphic.fileBytes(), w, h);
        RECT r{x, y, x + w, y + h};
        if (meta) PlayEnhMetaFile(dc, meta.get(), &r);
        return;
    }
    // Any other failed decode draws nothing, and otherwise only the first frame is drawn.
    if (!decoded.ok()) return;
    Bitmap32& image = decoded.frames[0].image;
    // The key colour is applied only when the picture has no transparency of its own and a key is
    // set; kClNone means no key.
    bool ownTransparency = IsTransparentGif(picture) || IsTransparentPng(picture) ||
                           decoded.format == PictureFormat::Ico || decoded.format == PictureFormat::Cur ||
                           transparentColor == kClNone;
    if (!ownTransparency) keyOut(image, transparentColor);
    drawBitmap32(dc, x, y, image);
}

}  // namespace

void drawCaptionBlock(HDC dc, int w, int h, const CaptionBlock& block) {
    GdiObject gdiFont = createFont(*block.font);
    SelectedObject selectedFont(dc, gdiFont.get());
    SetBkMode(dc, TRANSPARENT);
    const std::wstring& text = block.text;
    const Picture& icon = *block.icon;
    ButtonLayoutInput in;
    in.width = w;
    in.height = h;
    in.hasText = !text.empty();
    if (in.hasText) MeasureText(dc, text, block.antiAlias, DT_CENTER, in.textWidth, in.textHeight);
    in.hasIcon = !icon.empty() && graphicSize(*icon.graphic(), in.iconWidth, in.iconHeight);
    // When graphicSize cannot size the icon, the bytes are tried as a metafile, and the icon
    // counts only if that succeeds.
    if (!in.hasIcon && !icon.empty()) {
        // Metafiles are measured by the system.
        int mw = 0, mh = 0;
        if (metafileFromBytes(icon.graphic()->fileBytes(), mw, mh)) {
            in.hasIcon = true;
            in.iconWidth = mw;
            in.iconHeight = mh;
        }
    }
    in.layout = block.layout;
    in.horizontal = block.horizontal;
    in.vertical = block.vertical;
    in.horizontalMargin = block.horizontalMargin;
    in.verticalMargin = block.verticalMargin;
    in.glyphMargin = block.glyphMargin;
    const ButtonLayout placed = layoutButton(in);
    // The same offset moves the caption rectangle and the icon, so both move together by
    // pressShift.
    const int shift = block.pressed ? block.pressShift : 0;

    if (in.hasText) {
        // DT_NOCLIP lets the caption run past its placed rectangle instead of being cut.
        UINT flags = DT_NOCLIP | (placed.align == TextAlign::Left    ? DT_LEFT
                                  : placed.align == TextAlign::Right ? DT_RIGHT
                                                                     : DT_CENTER);
        RECT r{placed.text.left, placed.text.top, placed.text.right, placed.text.bottom};
        // The pressed caption gets no shadow and always uses downFontColor.
        if (block.pressed) {
            OffsetRect(&r, shift, shift);
            SetTextColor(dc, colorToRgb(block.downFontColor));
            DrawTextInRect(dc, text, r, flags, block.antiAlias);
        } else {
            if (block.textStyle != TOrbCoolButtonTextStyle::abtNormal) {
                // A lowered style puts the shadow one pixel right and down, and any other style
                // one pixel up and left. The shadow is drawn first so the caption covers it.
                int d = block.textStyle == TOrbCoolButtonTextStyle::abtLowered ? 1 : -1;
                RECT shadow = r;
                OffsetRect(&shadow, d, d);
                SetTextColor(dc, colorToRgb(block.shadowColor));
                DrawTextInRect(dc, text, shadow, flags, block.antiAlias);
            }
            // Hover wins over disabled: a hovered disabled button uses overFontColor, and only an
            // unhovered disabled one is grey (0x808080).
            Color textColor = block.hovered ? block.overFontColor : block.enabled ? block.font->color : Color{0x808080};
            SetTextColor(dc, colorToRgb(textColor));
            DrawTextInRect(dc, text, r, flags, block.antiAlias);
        }
    }
    if (in.hasIcon) drawIcon(dc, placed.icon.left + shift, placed.icon.top + shift, icon, block.iconKey);
}

}  // namespace orb
