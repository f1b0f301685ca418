/*
 * Paints the skinned button. It builds a cached skin from the button's picture, lays one state's
 * slice of it over the page with nine-slice scaling, and uses a plain system-coloured bevelled
 * face when there is no usable skin. The caption-and-icon block goes on top, and the result is
 * copied or blended with the page by opacity. skin() rebuilds the cache only when the button's
 * skin version changes. The cache keeps either RGBA pixels for alpha blending or an offscreen
 * bitmap for the system's stretching, and skinFace picks the alpha, plain stretch or key-colour
 * path to match.
 */
#include "controls/win/OrbCoolButtonPaint.h"

#include <cstring>

#include "controls/win/CaptionBlock.h"
#include "controls/win/OrbButtonPaint.h"
#include "framework/Colors.h"
#include "graphics/NineSlice.h"
#include "graphics/PictureRoutines.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

const CoolButtonPeer::Skin& CoolButtonPeer::skin() {
    const TOrbCoolButton& button = button_;
    // The cache is reused as long as the version is unchanged, even when the earlier build failed.
    if (skin_.made && skin_.version == button.skinVersion()) return skin_;
    // A rebuild first drops the old pixels and bitmap.
    skin_ = Skin{};
    skin_.made = true;
    skin_.version = button.skinVersion();
    // A skin that cannot be drawn leaves the plain face.
    auto unusable = [this]() -> const Skin& {
        skin_.width = skin_.height = 0;
        skin_.bitmap.reset();
        return skin_;
    };
    // With no picture the width stays 0, and made stays true, so the plain face is kept until the
    // version changes.
    if (button.picture.empty()) return skin_;
    const Graphic& graphic = *button.picture.graphic();
    skin_.rgba = PictureToRGBA(graphic);
    // A picture that decodes to pixels takes this path; an empty result is tried as a metafile
    // below.
    if (!skin_.rgba.empty()) {
        skin_.width = skin_.rgba.width();
        skin_.height = skin_.rgba.height();
        skin_.alpha = IsTransparentGif(button.picture) || IsTransparentPng(button.picture);
        // A transparent skin keeps its RGBA pixels for blending and gets no bitmap.
        if (skin_.alpha) return skin_;
        auto bitmap = std::make_unique<OffscreenBitmap>(skin_.width, skin_.height);
        if (!bitmap->valid()) return unusable();
        uint32_t* pixels = bitmap->pixels();
        // This assumes the bitmap holds width times height pixels, the same count as the decoded
        // image; the top byte is cleared, and the RGBA copy is then freed because only the bitmap
        // is used.
        for (size_t i = 0; i < skin_.rgba.pixels().size(); ++i) pixels[i] = skin_.rgba.pixels()[i] & 0xFFFFFF;
        skin_.bitmap = std::move(bitmap);
        skin_.rgba = {};
        return skin_;
    }
    // Metafiles are drawn by the system.
    EnhMetafile meta = metafileFromBytes(graphic.fileBytes(), skin_.width, skin_.height);
    if (!meta || skin_.width <= 0 || skin_.height <= 0) return unusable();
    auto bitmap = std::make_unique<OffscreenBitmap>(skin_.width, skin_.height, 0xFFFFFF);
    if (!bitmap->valid()) return unusable();
    RECT all{0, 0, skin_.width, skin_.height};
    PlayEnhMetaFile(bitmap->dc(), meta.get(), &all);
    skin_.bitmap = std::move(bitmap);
    return skin_;
}

void CoolButtonPeer::skinFace(OffscreenBitmap& face, const Skin& skin) const {
    const TOrbCoolButton& button = button_;
    const int w = face.width(), h = face.height();
    // The skin's states are stacked vertically, each sh pixels tall: a 40x120 skin with
    // glyphNumber 4 gives sh 30, and stateImage 2 starts at row 60.
    const int sw = skin.width, sh = skin.height / button.glyphNumber();
    const int top = button.stateImage() * sh;
    HDC dc = face.dc();
    PaintParentBackground(button, dc);
    // nineSlice cuts one state's source rectangle and the face into matching pieces around the
    // stretch margin.
    const std::vector<SlicePiece> pieces = nineSlice(sw, sh, w, h, button.stretchMargin());
    // Each piece's source rectangle is moved down to the current state's slice.
    auto source = [top](const SlicePiece& p) {
        return IntRect{p.source.left, p.source.top + top, p.source.right, p.source.bottom + top};
    };

    if (skin.alpha) {
        // The alpha path copies the face, which already holds the page, with alpha forced to
        // opaque. It then blends each scaled piece of the skin over it and writes the colours back
        // with the top byte cleared.
        Bitmap32 under = Bitmap32::create(w, h);
        if (under.empty()) return;
        const uint32_t* pixels = face.pixels();
        for (size_t i = 0; i < under.pixels().size(); ++i) under.pixels()[i] = pixels[i] | 0xFF000000u;
        for (const SlicePiece& p : pieces) blendScaled(under, p.dest, skin.rgba, source(p));
        uint32_t* out = face.pixels();
        for (size_t i = 0; i < under.pixels().size(); ++i) out[i] = under.pixels()[i] & 0xFFFFFF;
        return;
    }
    // Without a bitmap, the face keeps only the page painted above.
    if (!skin.bitmap) return;
    if (button.transparentColor == kClNone) {
        // The system's averaging stretch keeps thin lines of the skin visible when it shrinks.
        SetStretchBltMode(dc, HALFTONE);
        // The system expects the brush origin to be reset after the halftone mode is set.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        for (const SlicePiece& p : pieces) {
            const IntRect s = source(p);
            // Corners are copied pixel for pixel so they keep their shape; edges and centre are
            // stretched.
            if (p.corner)
                BitBlt(dc, p.dest.left, p.dest.top, p.dest.right - p.dest.left, p.dest.bottom - p.dest.top,
                       skin.bitmap->dc(), s.left, s.top, SRCCOPY);
            else
                StretchBlt(dc, p.dest.left, p.dest.top, p.dest.right - p.dest.left, p.dest.bottom - p.dest.top,
                           skin.bitmap->dc(), s.left, s.top, s.right - s.left, s.bottom - s.top, SRCCOPY);
        }
        return;
    }
    // With a key colour, each piece is stretched with that colour left out, so the page shows
    // through it.
    OffscreenBitmap::Released released(*skin.bitmap);
    const Rgb key = colorToRgb(button.transparentColor);
    for (const SlicePiece& p : pieces) {
        const IntRect s = source(p);
        StretchBltKeyed(dc, skin.bitmap->bitmap(), RECT{s.left, s.top, s.right, s.bottom}, p.dest.left, p.dest.top,
                        p.dest.right - p.dest.left, p.dest.bottom - p.dest.top, key);
    }
}

void CoolButtonPeer::paintControl(HDC target) {
    const TOrbCoolButton& button = button_;
    if (!button.visible()) return;
    const int w = button.width(), h = button.height();
    OffscreenBitmap face(w, h);
    if (!face.valid()) return;
    HDC dc = face.dc();

    const Skin& drawn = skin();
    // The skin is used only if it decoded to a size and the button accepts that size; otherwise
    // the plain face below is drawn.
    if (drawn.width > 0 && button.skinUsable(drawn.width, drawn.height)) {
        skinFace(face, drawn);
    } else {
        // Nothing of the page shows through the plain face.
        GdiObject brush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
        // The fill leaves a one-pixel rim for the bevel, which is sunken while the button is
        // pressed.
        RECT inside{1, 1, w - 1, h - 1};
        FillRect(dc, &inside, static_cast<HBRUSH>(brush.get()));
        drawButtonBevel(dc, w, h, button.pressed);
    }

    // The caption and icon go on top of either face.
    CaptionBlock block;
    block.text = button.displayedCaption();
    block.font = &button.font();
    block.antiAlias = button.textMode() == TOrbTextRenderMode::atmAntiAlias;
    block.icon = &button.imgIcon;
    block.iconKey = button.imageTransColor;
    block.layout = button.layout;
    block.horizontal = button.horizontalAlignment();
    block.vertical = button.verticalAlignment();
    block.horizontalMargin = button.horizontalMargin();
    block.verticalMargin = button.verticalMargin();
    block.glyphMargin = button.glyphMargin();
    block.pressed = button.pressed;
    block.hovered = button.mouseInside;
    block.enabled = button.enabled();
    block.downFontColor = button.downFontColor;
    block.overFontColor = button.overFontColor;
    block.shadowColor = button.shadowColor;
    block.textStyle = button.textStyle;
    drawCaptionBlock(dc, w, h, block);

    // At 100 or above the face is copied as it is; below that it is blended with a second painting
    // of the page, as in the plain button.
    if (button.opacity() >= 100) {
        face.copyTo(target, 0, 0);
        return;
    }
    OffscreenBitmap background(w, h);
    if (!background.valid()) return;
    PaintParentBackground(button, background.dc());
    OffscreenBitmap::Released a(background), b(face);
    BlendBitmaps(background.bitmap(), face.bitmap(), target, (100 - button.opacity()) * 255 / 100);
}

}  // namespace orb
