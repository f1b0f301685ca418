/*
 * Paints the image control and steps its animation. paintControl copies the parent's background
 * into an offscreen bitmap, then draws straight onto the target at full opacity, or into a second
 * bitmap that is blended over the background. drawContent lays down a chessboard or that
 * background, then draws an animated frame through drawFrame or a still through drawStill.
 * prepared keeps one PreparedImage per frame and drops them all when the decoded picture or the
 * transparent flag changes. The animation_ timer is started by followAnimation, restarted by step
 * with each frame's delay, and stopped once the image is not animated or not visible.
 */
#include "controls/win/OrbImagePaint.h"

#include "framework/OffscreenBitmap.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

namespace {

// The backdrop behind pictures with holes: squares of white and light grey,
// drawn once.
const PreparedImage& chessBoardTile() {
    // Built on first use and kept for the program's life. The tile is 16 by 16 in 8-pixel squares:
    // pixel (8,0) gives 1+0, which is odd, so grey; pixel (8,8) gives 1+1, which is even, so
    // white.
    static const PreparedImage tile([] {
        constexpr int kSquare = 8;
        Bitmap32 t = Bitmap32::create(2 * kSquare, 2 * kSquare);
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                t.setPixel(x, y,
                           ((x / kSquare + y / kSquare) % 2) ? argb(255, 204, 204, 204) : argb(255, 255, 255, 255));
        return t;
    }());
    return tile;
}

// Copies start at 0,0 and step by the picture's size, so the last row and column may run past
// width and height.
void tile(HDC dc, int width, int height, const PreparedImage& picture) {
    // A zero step would never advance the loops, so an empty picture draws nothing.
    if (picture.width() <= 0 || picture.height() <= 0) return;
    for (int y = 0; y < height; y += picture.height())
        for (int x = 0; x < width; x += picture.width())
            picture.draw(dc, IntRect{x, y, x + picture.width(), y + picture.height()});
}

// The frame with its holes filled by the window colour: a GIF shown without
// transparency shows them as a solid colour.
Bitmap32 flattened(const Bitmap32& frame) {
    // Only fully clear pixels (alpha 0) take the window colour; partly clear ones stay as they
    // are.
    Bitmap32 out = frame;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const uint32_t fill = argb(255, GetRValue(window), GetGValue(window), GetBValue(window));
    for (uint32_t& p : out.pixels())
        if (alphaOf(p) == 0) p = fill;
    return out;
}

RECT toRect(const IntRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

ImagePeer::ImagePeer(TOrbImage& image, HWND parentWindow)
    : DrawnPeer(image, parentWindow), image_(image), parent_(parentWindow), animation_([this] { step(); }) {
    // Starts the timer at once if the image is already animated and showing.
    followAnimation();
}

void ImagePeer::changed(ControlChange what) {
    // Any change (visibility, picture, parent) re-checks the timer after the base class has
    // handled it.
    DrawnPeer::changed(what);
    followAnimation();
}

void ImagePeer::followAnimation() {
    // The parent must still be a window, because step calls UpdateWindow on it.
    const bool showing = image_.animated() && image_.visible() && parent_ && IsWindow(parent_);
    if (!showing) {
        animation_.stop();
        return;
    }
    // An already running timer is left alone, so repeated changes do not keep resetting the
    // current frame's delay.
    if (!animation_.running()) animation_.start(static_cast<uint32_t>(image_.frameDelay(image_.frameIndex())));
}

void ImagePeer::step() {
    if (!image_.animated() || !image_.visible()) {
        animation_.stop();
        return;
    }
    image_.advanceFrame();
    UpdateWindow(parent_);  // the frame shows now, not at the loop's leisure
    // Restarted with the delay of the frame now showing, so each frame keeps its own delay.
    animation_.start(static_cast<uint32_t>(image_.frameDelay(image_.frameIndex())));
}

void ImagePeer::paintControl(HDC dc) {
    const int w = image_.width(), h = image_.height();
    OffscreenBitmap background(w, h);
    if (!background.valid()) return;
    PaintParentBackground(image_, background.dc());
    if (image_.opacity() == 100) {
        drawContent(dc, background.dc());
    } else {
        OffscreenBitmap content(w, h);
        if (!content.valid()) return;
        drawContent(content.dc(), background.dc());
        OffscreenBitmap::Released a(background), b(content);
        // Opacity 75 gives (100-75)*255/100 = 6375/100 = 63.
        BlendBitmaps(background.bitmap(), content.bitmap(), dc, (100 - image_.opacity()) * 255 / 100);
    }
    // Drawn on the target after the content, so the dotted frame stays on top.
    if (image_.designMode()) DottedFrame(dc, w, h);
}

void ImagePeer::drawContent(HDC dc, HDC background) {
    const int w = image_.width(), h = image_.height();
    if (image_.showChessBoard())
        tile(dc, w, h, chessBoardTile());
    else
        BitBlt(dc, 0, 0, w, h, background, 0, 0, SRCCOPY);
    // With no picture, only the chessboard or the background shows.
    if (image_.pic.empty()) return;
    const DecodedPicture* decoded = image_.decoded();
    if (image_.animated()) {
        // The index is clamped to the last frame: index 7 with 5 frames draws frame 4.
        const size_t index = std::min(static_cast<size_t>(image_.frameIndex()), decoded->frames.size() - 1);
        // The handler gets the decoded frame itself, before it is prepared and drawn.
        if (image_.onAnimate) image_.onAnimate(image_, decoded->frames[index].image);
        drawFrame(dc, index);
        return;
    }
    drawStill(dc);
}

const PreparedImage& ImagePeer::prepared(size_t index) {
    const DecodedPicture* decoded = image_.decoded();
    // A new decoded picture or a flip of transparent empties the cache; the resize fills it with
    // nulls, and each frame is prepared on first use.
    if (decoded != preparedFor_ || image_.transparent() != preparedTransparent_) {
        prepared_.clear();
        prepared_.resize(decoded->frames.size());
        preparedFor_ = decoded;
        preparedTransparent_ = image_.transparent();
    }
    if (!prepared_[index]) {
        // A GIF shown without transparency shows its holes in a solid colour.
        const Bitmap32& frame = decoded->frames[index].image;
        // Only a GIF drawn without transparency is flattened; other formats keep their alpha.
        const bool solid = decoded->format == PictureFormat::Gif && !image_.transparent();
        prepared_[index] = std::make_unique<PreparedImage>(solid ? flattened(frame) : frame);
    }
    return *prepared_[index];
}

void ImagePeer::drawFrame(HDC dc, size_t index) {
    const PreparedImage& frame = prepared(index);
    if (image_.tile())
        tile(dc, image_.width(), image_.height(), frame);
    else
        frame.draw(dc, image_.pictureRect(frame.width(), frame.height()));
}

void ImagePeer::drawStill(HDC dc) {
    const Graphic& graphic = *image_.pic.graphic();
    const std::string& kind = graphic.classInfo().name;
    const int w = image_.width(), h = image_.height(), m = image_.margin();
    if (image_.tile()) {
        TileGraphic(dc, RECT{0, 0, w, h}, graphic);
        return;
    }
    // Tiling has already returned, so icons reach here only when not tiled; centre, stretch and
    // keep-aspect each add their own flag.
    if (kind == "TIcon") {
        const int flags = (image_.center() ? kFitCentre : 0) | (image_.stretch() ? kFitStretch : 0) |
                          (image_.keepAspectRatio() ? kFitKeepAspect : 0);
        DrawIconBestFit(dc, RECT{m, m, w - m, h - m}, graphic, flags);
        return;
    }
    const DecodedPicture* decoded = image_.decoded();
    if (!decoded) {
        // Metafiles: the system plays them into the rectangle.
        int mw = 0, mh = 0;
        EnhMetafile meta = metafileFromBytes(graphic.fileBytes(), mw, mh);
        // A metafile that fails to load or has no positive size is skipped, as pictureRect needs
        // its dimensions.
        if (!meta || mw <= 0 || mh <= 0) return;
        const RECT target = toRect(image_.pictureRect(mw, mh));
        PlayEnhMetaFile(dc, meta.get(), &target);
        return;
    }
    const Bitmap32& picture = decoded->frames[0].image;
    const IntRect target = image_.pictureRect(picture.width(), picture.height());
    const bool keyed = decoded->format == PictureFormat::Bmp || decoded->format == PictureFormat::Jpeg;
    // The colour key applies only to BMP and JPEG; other formats fall through to the prepared
    // first frame.
    if (image_.transparent() && keyed) {
        // The colour of the top-left pixel is left out.
        StretchDrawKeyed(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, graphic,
                         RECT{0, 0, picture.width(), picture.height()});
        return;
    }
    prepared(0).draw(dc, target);
}

}  // namespace orb
