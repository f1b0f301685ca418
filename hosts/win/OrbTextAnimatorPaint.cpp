/*
 * Runs the text animator's on-screen peer: it measures each caption character at the largest pulse
 * size, keeps a timer only while the animator can be seen, and on each tick advances the animator
 * and shows one frame. Fonts are cached per point size in fonts_, which is emptied whenever the
 * text is measured again or the font changes. A tick draws into an off-screen bitmap and copies it
 * straight onto the parent's window, unless a later drawn sibling overlaps the animator, in which
 * case the parent repaints. paintControl puts the frame over the parent's background and blends
 * the two when opacity is below 100.
 */
#include "hosts/win/OrbTextAnimatorPaint.h"

#include <string>
#include <vector>

#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"

namespace orb {

TextAnimatorPeer::TextAnimatorPeer(TOrbTextAnimator& animator, HWND parentWindow)
    : DrawnPeer(animator, parentWindow), animator_(animator), parent_(parentWindow), timer_([this] { tick(); }) {
    measure();
    followTimer();
}

void TextAnimatorPeer::changed(ControlChange what) {
    DrawnPeer::changed(what);
    // Cached fonts were made from the old font, so they must be dropped before any redraw.
    if (what == ControlChange::Font) fonts_.clear();
    if (!animator_.measured()) measure();
    followTimer();
}

void TextAnimatorPeer::followTimer() {
    // IsWindow guards against a parent handle whose window has already been destroyed.
    const bool wanted = animator_.visible() && !animator_.caption().empty() && parent_ && IsWindow(parent_);
    if (!wanted) {
        timer_.stop();
        return;
    }
    const auto interval = static_cast<uint32_t>(animator_.timerInterval());
    // With the same interval a running timer is left as it is, so repeated changes do not restart
    // it.
    if (timer_.running() && interval_ == interval) return;
    interval_ = interval;
    timer_.start(interval_);
}

// Each size is built once from a copy of the animator's font; the returned handle belongs to
// fonts_ and lasts until the map is cleared.
HGDIOBJ TextAnimatorPeer::fontOfSize(int points) {
    auto found = fonts_.find(points);
    if (found == fonts_.end()) {
        Font sized;
        sized.assign(animator_.font());
        sized.setSize(points);
        found = fonts_.emplace(points, createFont(sized)).first;
    }
    return found->second.get();
}

void TextAnimatorPeer::measure() {
    fonts_.clear();
    const std::wstring& caption = animator_.caption();
    const bool antiAlias = animator_.textMode() == TOrbTextRenderMode::atmAntiAlias;
    std::vector<int> widths;
    int lineHeight = 0;
    // If the memory DC cannot be made, empty widths and a line height of 0 are still handed to the
    // animator.
    MemoryDc dc(CreateCompatibleDC(nullptr));
    if (dc) {
        // Widths come from the largest size, so each character's advance stays fixed while it
        // grows.
        SelectedObject selected(dc.get(), fontOfSize(animator_.largestSize()));
        const UINT flags = DT_SINGLELINE | DT_NOPREFIX;
        for (wchar_t ch : caption) {
            int w = 0, h = 0;
            MeasureText(dc.get(), std::wstring_view(&ch, 1), antiAlias, flags, w, h);
            widths.push_back(w);
        }
        int w = 0;
        MeasureText(dc.get(), L"hy", antiAlias, flags, w, lineHeight);
    }
    animator_.setCharacterExtents(std::move(widths), lineHeight);
}

namespace {

// Whether a drawn control later in the parent's order lies over part of this one.
bool coveredByLaterSibling(const Control& control) {
    const WinControl* parent = control.parent();
    if (!parent) return false;
    const RECT own{control.left(), control.top(), control.left() + control.width(), control.top() + control.height()};
    bool later = false;
    for (const Control* sibling : parent->controls()) {
        if (sibling == &control) {
            later = true;
            continue;
        }
        // Only siblings after this control in the list count, and only those that are visible and
        // not WinControls.
        if (!later || !sibling->visible() || dynamic_cast<const WinControl*>(sibling)) continue;
        const RECT theirs{sibling->left(), sibling->top(), sibling->left() + sibling->width(),
                          sibling->top() + sibling->height()};
        RECT both;
        if (IntersectRect(&both, &own, &theirs)) return true;
    }
    return false;
}

}  // namespace

void TextAnimatorPeer::tick() {
    // Without stepping, the pulse pauses while the parent is hidden or the top-level window is
    // minimised.
    if (!animator_.visible() || !animator_.parent() || !IsWindowVisible(parent_) ||
        IsIconic(GetAncestor(parent_, GA_ROOT)))
        return;
    // A changed interval is picked up here, on the next tick.
    if (interval_ != static_cast<uint32_t>(animator_.timerInterval())) followTimer();
    animator_.step();
    const int w = animator_.width(), h = animator_.height();
    if (w <= 0 || h <= 0) return;
    // Straight to the screen, ten times a second, without composing the page
    // again; a control lying over it needs the page's composition.
    if (coveredByLaterSibling(animator_)) {
        DrawnPeer::changed(ControlChange::Repaint);
        UpdateWindow(parent_);
        return;
    }
    // The frame is composed off-screen, so the screen receives one finished copy.
    OffscreenBitmap frame(w, h);
    if (!frame.valid()) return;
    paintControl(frame.dc());
    HDC screen = GetDC(parent_);
    if (!screen) return;
    frame.copyTo(screen, animator_.left(), animator_.top());
    ReleaseDC(parent_, screen);
}

void TextAnimatorPeer::drawFrame(HDC dc) {
    // The colour cycle is set up again only the first time or when either end colour has changed.
    if (!cycleReady_ || cycleBegin_ != animator_.beginColor() || cycleEnd_ != animator_.endColor()) {
        cycleBegin_ = animator_.beginColor();
        cycleEnd_ = animator_.endColor();
        colours_.setColours(colorToRgb(cycleBegin_), colorToRgb(cycleEnd_));
        cycleReady_ = true;
    }
    const std::wstring& caption = animator_.caption();
    const std::vector<int>& widths = animator_.characterWidths();
    const std::vector<int>& offsets = animator_.offsets();
    const bool antiAlias = animator_.textMode() == TOrbTextRenderMode::atmAntiAlias;
    // Centred horizontally: a width of 100 and a total width of 60 give x = 20.
    int x = (animator_.width() - animator_.totalWidth()) / 2;
    const int y = (animator_.height() - animator_.lineHeight()) / 2;
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    // All characters share their top; a growing one reaches down and right,
    // while the advance stays that of the largest size.
    for (size_t i = 0; i < caption.size() && i < widths.size() && i < offsets.size(); ++i) {
        SelectObject(dc, fontOfSize(animator_.font().size() + offsets[i]));
        // Each character takes the next colour, so the cycle moves on by the caption's length
        // every frame.
        SetTextColor(dc, colours_.next());
        DrawTextAt(dc, std::wstring_view(&caption[i], 1), x, y, DT_NOPREFIX, antiAlias);
        x += widths[i];
    }
    RestoreDC(dc, saved);
}

void TextAnimatorPeer::paintControl(HDC dc) {
    // painting_ stops a nested call from painting while a paint is already running.
    if (painting_) return;
    painting_ = true;
    const int w = animator_.width(), h = animator_.height();
    if (animator_.opacity() == 100) {
        PaintParentBackground(animator_, dc);
        drawFrame(dc);
    } else {
        // beneath keeps the bare background, while frame gets the background plus the text.
        // Opacity 60 passes (100 - 60) * 255 / 100 = 102 to BlendBitmaps.
        OffscreenBitmap beneath(w, h), frame(w, h);
        if (beneath.valid() && frame.valid()) {
            PaintParentBackground(animator_, beneath.dc());
            BitBlt(frame.dc(), 0, 0, w, h, beneath.dc(), 0, 0, SRCCOPY);
            drawFrame(frame.dc());
            OffscreenBitmap::Released a(beneath), b(frame);
            BlendBitmaps(beneath.bitmap(), frame.bitmap(), dc, (100 - animator_.opacity()) * 255 / 100);
        }
    }
    if (animator_.designMode()) DottedFrame(dc, w, h);
    painting_ = false;
}

}  // namespace orb
