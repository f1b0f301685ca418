/*
 * Keeps one top-level window in step with a form. The constructor creates the window from the
 * form's caption, bounds and computed styles, and applyStyle then measures the frame and places
 * it. The form's property changes reach the window through changed. Moves and resizes made on the
 * window reach the form through WM_WINDOWPOSCHANGED, with syncing_ set so that changed does not
 * send them back. Each paint copies a cached background bitmap and then draws the window-less
 * children, and added message handlers see every message before this class does.
 */
#include "framework/FormWindow.h"

#include "framework/Colors.h"
#include "framework/Handles.h"
#include "framework/OffscreenBitmap.h"

namespace orb {

namespace {

// The order matters: style() treats every value below bsToolWindow other than bsDialog (that is,
// bsSingle and bsSizeable, since bsNone is excluded earlier) as a border that may carry minimize
// and maximize boxes.
enum BorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Bit positions within form_.borderIcons(), tested through setBit.
enum BorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };

}  // namespace

FormWindow::FormWindow(CustomForm& form, const wchar_t* windowClass, HWND owner) : form_(form) {
    // Backgrounds scale with the window: it repaints whole when resized.
    registerWindowClass(windowClass, &WindowProc::proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    // The last argument passes this object to the window's creation message, so the window
    // procedure can reach it before CreateWindowExW returns.
    hwnd_ = CreateWindowExW(exStyle(), windowClass, form.caption().c_str(), style(), form.left(), form.top(),
                            form.width(), form.height(), owner, nullptr, GetModuleHandleW(nullptr), this);
    // This must follow the assignment to hwnd_, because applyStyle returns at once while hwnd_ is
    // null.
    applyStyle();
}

FormWindow::~FormWindow() { WindowProc::destroy(hwnd_); }

// For example, bsSizeable with the system-menu and minimize bits set gives WS_CLIPCHILDREN |
// WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX, plus WS_VISIBLE when the form is
// visible.
DWORD FormWindow::style() const {
    uint32_t icons = form_.borderIcons();
    DWORD s = WS_CLIPCHILDREN;
    switch (form_.borderStyle()) {
        case bsNone: s |= WS_POPUP; break;
        case bsSingle:
        case bsToolWindow: s |= WS_CAPTION | WS_BORDER; break;
        case bsSizeable:
        case bsSizeToolWin: s |= WS_CAPTION | WS_THICKFRAME; break;
        case bsDialog: s |= WS_CAPTION | WS_DLGFRAME; break;
    }
    // A system menu needs a caption, so bsNone never gets one; dialog and tool borders get the
    // menu but no minimize or maximize boxes.
    if (form_.borderStyle() != bsNone && (icons & setBit(biSystemMenu))) {
        s |= WS_SYSMENU;
        if (form_.borderStyle() != bsDialog && form_.borderStyle() < bsToolWindow) {
            if (icons & setBit(biMinimize)) s |= WS_MINIMIZEBOX;
            if (icons & setBit(biMaximize)) s |= WS_MAXIMIZEBOX;
        }
    }
    if (form_.visible()) s |= WS_VISIBLE;
    return s;
}

DWORD FormWindow::exStyle() const {
    switch (form_.borderStyle()) {
        case bsDialog: return WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        case bsToolWindow:
        case bsSizeToolWin: return WS_EX_TOOLWINDOW;
        default: return 0;
    }
}

// Measures the frame for the current style and lets the form size itself around its client.
void FormWindow::applyStyle() {
    if (!hwnd_) return;
    SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style()));
    // Opacity and top-most placement are the main window's business; a new border keeps them.
    LONG_PTR kept = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOPMOST);
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle()) | kept);
    // The frame is measured on an empty client rectangle. If it comes back as {-8, -31, 8, 8}, the
    // extents passed are 16 and 39.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style(), FALSE, exStyle());
    form_.setFrameExtent(frame.right - frame.left, frame.bottom - frame.top);
    // SWP_FRAMECHANGED makes the window take up the style words just written; without it the old
    // frame stays drawn.
    SetWindowPos(hwnd_, nullptr, form_.left(), form_.top(), form_.width(), form_.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void FormWindow::changed(ControlChange what) {
    // Any change drops the cached background, even one echoed from the window while syncing_ is
    // set, so the next paint rebuilds it.
    background_.reset();
    // While syncing_ is set, the change came from the window itself, and pushing it back would
    // start another WM_WINDOWPOSCHANGED.
    if (!hwnd_ || syncing_) return;
    switch (what) {
        case ControlChange::Bounds:
            SetWindowPos(hwnd_, nullptr, form_.left(), form_.top(), form_.width(), form_.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case ControlChange::Visible: ShowWindow(hwnd_, form_.visible() ? SW_SHOW : SW_HIDE); break;
        case ControlChange::Caption: SetWindowTextW(hwnd_, form_.caption().c_str()); break;
        // A border change reapplies the styles and is then repainted like any other change.
        case ControlChange::Repaint: applyStyle(); [[fallthrough]];
        default: InvalidateRect(hwnd_, nullptr, FALSE); break;
    }
}

void FormWindow::childChangesBegin() { BeginRepaintBatch(hwnd_); }

void FormWindow::childChangesEnd() { EndRepaintBatch(hwnd_); }

void FormWindow::paint() {
    // Only what needs painting is composed: an animation frame or a button's
    // new state costs its own rectangle, not the window's; a page switch costs
    // the controls that come and go, not those between them.
    PaintChangedPart(hwnd_, [this](HDC dc) {
        // The background goes first, so the children are drawn over it.
        paintBackground(dc);
        paintDrawnChildren(form_, dc);
    });
}

void FormWindow::setBackgroundPainter(std::function<void(HDC dc, const RECT& client)> painter) {
    backgroundPainter_ = std::move(painter);
    background_.reset();
}

void FormWindow::paintBackground(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    // The client rectangle starts at 0,0, so right and bottom are its width and height; a resize
    // makes a new bitmap of the new size.
    if (!background_ || background_->width() != client.right || background_->height() != client.bottom) {
        background_ = std::make_unique<OffscreenBitmap>(client.right, client.bottom);
        if (background_->valid()) paintBackgroundNow(background_->dc(), client);
    }
    // If the bitmap could not be made, every paint draws the background straight onto dc.
    if (background_->valid())
        background_->copyTo(dc, 0, 0);
    else
        paintBackgroundNow(dc, client);
}

void FormWindow::paintBackgroundNow(HDC dc, const RECT& client) {
    GdiObject brush(CreateSolidBrush(colorToRgb(form_.color())));
    FillRect(dc, &client, static_cast<HBRUSH>(brush.get()));
    if (backgroundPainter_) backgroundPainter_(dc, client);
}

LRESULT FormWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    for (const MessageHandler& handler : handlers_) {
        LRESULT result = 0;
        // The first handler that returns true decides the result, and neither the later handlers
        // nor this class see the message.
        if (handler(msg, wp, lp, result)) return result;
    }
    switch (msg) {
        // Returning 1 tells the system the background is done, so nothing is erased between the
        // window's paints.
        case WM_ERASEBKGND: return 1;  // painting covers everything, off-screen
        case WM_PAINT: paint(); return 0;
        case WM_CLOSE:
            // With a handler set, closing is up to that handler; without one, the window is
            // destroyed at once.
            if (onCloseRequest)
                onCloseRequest();
            else
                DestroyWindow(hwnd_);
            return 0;
        case WM_WINDOWPOSCHANGED: {
            RECT r;
            GetWindowRect(hwnd_, &r);
            syncing_ = true;
            // These are the window's outer bounds, frame included, in screen coordinates.
            form_.setBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
            syncing_ = false;
            // The message still reaches DefWindowProcW, so the system's own handling of the move
            // goes on.
            break;
        }
        default: break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace orb
