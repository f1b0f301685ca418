/*
 * Carries out the form's window effects on the real main window: shape, opacity, staying on top,
 * the About item, moving, minimising to the tray, and copying or printing the window's image. The
 * constructor hooks a message handler onto the window and a key filter onto the application, then
 * registers itself as the form's effects; the destructor undoes this in reverse order. Copy and
 * print requests only record the client-only choice and start a timer; handle later runs the job
 * through runPending. Flags for the tray icon, the About item and the first showing keep repeated
 * calls from doubling their work.
 */
#include "app/win/MainWindow.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>

#include "actions/ActionDispatch.h"
#include "framework/Application.h"
#include "framework/CursorTable.h"
#include "framework/MessageFilter.h"
#include "framework/SystemLibrary.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

namespace {

// Every WM_TIMER with another id is passed on untouched by handle.
constexpr UINT_PTR kCopyTimer = 1954, kPrintTimer = 1955;
// The copy or print runs this long after the request rather than inside the action that asked for
// it.
constexpr UINT kCopyPrintDelayMs = 200;
constexpr UINT kTrayIconId = 1;
constexpr wchar_t kAboutItemText[] = L"&About...";
constexpr wchar_t kDefaultDocumentTitle[] = L"Lumora";

// Registered only once; the shell broadcasts this message when the taskbar is created again.
UINT taskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

// The compositor's idea of the window's outline, which leaves out invisible
// resize borders; the plain window rectangle where there is no compositor.
RECT visibleWindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    // The function is looked up once; without the library it is null and the plain window
    // rectangle stands.
    static const auto get = systemFunction<GetAttribute>(L"dwmapi.dll", "DwmGetWindowAttribute");
    RECT bounds{};
    constexpr DWORD kExtendedFrameBounds = 9;
    // A failed or empty answer keeps the GetWindowRect result.
    if (get && SUCCEEDED(get(hwnd, kExtendedFrameBounds, &bounds, sizeof bounds)) && bounds.right > bounds.left)
        r = bounds;
    return r;
}

}  // namespace

const wchar_t* aboutNoticeText() {
    return L"This menu is shown by menuhost, the run-time of a disc-menu package.\\n"
           L"Its pages, pictures and actions are the work of the menu's author.";
}

// alive_ exists only so the application's message filter, which outlives this object, can tell
// whether it may still call previewKey.
MainWindow::MainWindow(TOrbForm& form, FormWindow& window)
    : form_(form), window_(window), hwnd_(window.hwnd()), alive_(std::make_shared<bool>(true)) {
    // The shell runs with less privilege than an elevated menu: without this
    // the menu never hears that the shell restarted, and its tray icon is lost.
    AllowMessageThroughFilter(hwnd_, taskbarCreatedMessage());
    window.addMessageHandler(
        [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) { return handle(msg, wp, lp, result); });
    std::weak_ptr<bool> alive = alive_;
    // The filter holds a weak reference; once the destructor resets alive_, it returns false and
    // never touches this object.
    Application::instance().addMessageFilter([this, alive](MSG& msg) { return !alive.expired() && previewKey(msg); });
    form_.setEffects(this);
    if (!form_.hideAboutMenu()) showAboutItem(true);
}

// The flag is reset first so that no key preview reaches a half-destroyed object, then the form
// stops calling back into it.
MainWindow::~MainWindow() {
    alive_.reset();
    form_.setEffects(nullptr);
    // The timers are killed only while the window still exists, since a destroyed window has none
    // left.
    if (IsWindow(hwnd_)) {
        KillTimer(hwnd_, kCopyTimer);
        KillTimer(hwnd_, kPrintTimer);
    }
    if (trayShown_) RemoveTrayIcon();
}

void MainWindow::screenSize(int32_t& width, int32_t& height) const {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

void MainWindow::applyShape(const Picture& shape) {
    if (!shape.graphic()) return;
    RegionHandle region = RegionFromPicture(*shape.graphic());
    // The window owns the region from here on.
    if (region && SetWindowRgn(hwnd_, region.get(), TRUE)) region.release();
}

void MainWindow::applyAlphaBlend(bool on, uint8_t value) {
    LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    // value is the opacity, from 0 (invisible) to 255 (opaque).
    if (on) {
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        SetLayeredWindowAttributes(hwnd_, 0, value, LWA_ALPHA);
    } else if (ex & WS_EX_LAYERED) {
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void MainWindow::applyTopMost(bool on) {
    SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::showAboutItem(bool shown) {
    HMENU menu = GetSystemMenu(hwnd_, FALSE);
    if (!menu) return;
    // aboutAdded_ keeps repeated calls from adding a second item or deleting one that is not
    // there.
    if (shown && !aboutAdded_) {
        AppendMenuW(menu, MF_SEPARATOR, kAboutSeparatorCommand, nullptr);
        AppendMenuW(menu, MF_STRING, kAboutCommand, kAboutItemText);
        aboutAdded_ = true;
    } else if (!shown && aboutAdded_) {
        DeleteMenu(menu, kAboutCommand, MF_BYCOMMAND);
        DeleteMenu(menu, kAboutSeparatorCommand, MF_BYCOMMAND);
        aboutAdded_ = false;
    }
}

void MainWindow::applicationTitle(const std::wstring& title) { Application::instance().setTitle(title); }

// A second request before the timer fires replaces the client-only choice and restarts the same
// timer, so only one copy happens.
void MainWindow::copyWindowImage(bool clientOnly) {
    copyClientOnly_ = clientOnly;
    SetTimer(hwnd_, kCopyTimer, kCopyPrintDelayMs, nullptr);
}

void MainWindow::dragWindow() {
    // With capture released, a fake caption click hands the mouse to the system's own
    // window-moving loop.
    ReleaseCapture();
    SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void MainWindow::printWindowImage(bool clientOnly) {
    printClientOnly_ = clientOnly;
    SetTimer(hwnd_, kPrintTimer, kCopyPrintDelayMs, nullptr);
}

void MainWindow::AddTrayIcon() {
    // Any earlier icon with this id is removed first, so calling this again, as after a shell
    // restart, replaces it instead of failing.
    RemoveTrayIcon();
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = hwnd_;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    // The small icon is preferred, then the big one; if neither is set, the icon has no picture.
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, ICON_BIG, 0));
    data.hIcon = icon;
    // The first version of the record holds 63 characters and the terminator.
    std::wstring tip = form_.caption().substr(0, 63);
    // szTip is zeroed by the initialiser, so the copied tip ends with its terminator.
    std::copy(tip.begin(), tip.end(), data.szTip);
    Shell_NotifyIconW(NIM_ADD, &data);
    trayShown_ = true;
}

void MainWindow::RemoveTrayIcon() {
    // Only the window and id are needed to name the icon being removed.
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = hwnd_;
    data.uID = kTrayIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    trayShown_ = false;
}

bool MainWindow::minimizesToTray() const {
    // Design mode never minimises to the tray. A window kept off the taskbar uses the tray as its
    // only way back.
    return !form_.designMode() && (form_.minimizeToTrayIcon || form_.hideTaskBar);
}

void MainWindow::minimizeToTray() {
    ShowWindow(hwnd_, SW_HIDE);
    AddTrayIcon();
}

void MainWindow::restoreFromTray() {
    RemoveTrayIcon();
    // SW_SHOW undoes the hide from minimizeToTray; SW_RESTORE then brings back the normal size.
    ShowWindow(hwnd_, SW_SHOW);
    ShowWindow(hwnd_, SW_RESTORE);
    SetForegroundWindow(hwnd_);
}

// The form previews keys meant for any of its windows: ESC closes the menu
// even while a text box has the focus.
bool MainWindow::previewKey(const MSG& msg) {
    // Returning true swallows the key, so the focused control never receives the ESC.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return false;
    if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)) return false;
    if (!form_.exitWithESC || form_.designMode()) return false;
    // The close is posted rather than sent, so it runs from the message loop and not from inside
    // the filter.
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    return true;
}

// Returns true when the message is fully handled, with result as its answer; false lets the
// window's default handling run.
bool MainWindow::handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    result = 0;
    // If registration failed, the id is 0, which would match WM_NULL; the second test prevents
    // that.
    if (msg == taskbarCreatedMessage() && msg != 0) {
        if (trayShown_) AddTrayIcon();  // the shell restarted and forgot it
        return trayShown_;
    }
    switch (msg) {
        case WM_SYSCOMMAND:
            // The About item's command is matched on its low word, as appended by showAboutItem.
            if (LOWORD(wp) == kAboutCommand) {
                PerformAction(form_, TOrbActionType::aatPopupMessage, aboutNoticeText(), L"",
                              TOrbWindowMode::awmNormal);
                return true;
            }
            if (wp == SC_MINIMIZE && minimizesToTray()) {
                minimizeToTray();
                return true;
            }
            return false;
        case kTrayCallbackMessage:
            // For this version of the icon, lp carries the mouse message; only a double click
            // restores, and other clicks are consumed.
            if (lp == WM_LBUTTONDBLCLK) restoreFromTray();
            return true;
        case WM_TIMER:
            if (wp != kCopyTimer && wp != kPrintTimer) return false;
            // Each timer is killed before its job runs, so the copy or print happens once per
            // request.
            KillTimer(hwnd_, wp);
            runPending(wp);
            return true;
        case WM_LBUTTONDOWN:
            // With moveWithAnyPoint, a click anywhere on the form drags the window, except in
            // full-screen style.
            if (!form_.moveWithAnyPoint || form_.windowStyle() == TOrbWindowStyle::awsFullScreen) return false;
            dragWindow();
            return true;
        case WM_DESTROY:
            // Taken away while the window still exists, so the shell has
            // no icon left over that answers nobody.
            if (trayShown_) RemoveTrayIcon();
            return false;
        case WM_SHOWWINDOW:
            // Only the first time the window becomes visible; later shows leave the controls
            // alone.
            if (wp && !shown_) FormShow();
            return false;
        case WM_SETCURSOR:
            // Only the form's own client area takes the form's cursor; children and the frame keep
            // theirs.
            if (reinterpret_cast<HWND>(wp) != hwnd_ || LOWORD(lp) != HTCLIENT) return false;
            SetCursor(CursorTable::screen().get(form_.cursor()));
            result = TRUE;
            return true;
        default: return false;
    }
}

// Runs once, the first time the window shows.
void MainWindow::FormShow() {
    shown_ = true;
    // Each control is started separately, so one that throws does not keep the rest from starting.
    for (Control* child : form_.controls()) {
        try {
            child->formShown();
        } catch (...) {
            // a control that cannot start its content stays as it is
        }
    }
}

void MainWindow::runPending(UINT_PTR timer) {
    try {
        if (timer == kCopyTimer) {
            GdiObject image = captureImage(copyClientOnly_);
            // If the clipboard cannot be opened, image still owns the bitmap and frees it on
            // return.
            if (!image || !OpenClipboard(hwnd_)) return;
            EmptyClipboard();
            // The clipboard owns the bitmap once it takes it.
            if (SetClipboardData(CF_BITMAP, image.get())) image.release();
            CloseClipboard();
        } else {
            PRINTDLGW setup{};
            setup.lStructSize = sizeof setup;
            setup.hwndOwner = hwnd_;
            // With PD_RETURNDC, the dialog hands back a device context for the chosen printer,
            // which printer then owns.
            setup.Flags = PD_PRINTSETUP | PD_RETURNDC;
            // Taken from the system folder: the dialog library's own dependencies
            // would otherwise be looked for beside the program first.
            static const auto printDialog = systemFunction<BOOL(WINAPI*)(LPPRINTDLGW)>(L"comdlg32.dll", "PrintDlgW");
            if (!printDialog || !printDialog(&setup)) return;
            MemoryDc printer(setup.hDC);  // DeleteDC frees printer contexts too
            // The dialog allocates these blocks for the caller, and nothing here needs them after
            // the context exists.
            if (setup.hDevMode) GlobalFree(setup.hDevMode);
            if (setup.hDevNames) GlobalFree(setup.hDevNames);
            // The image is captured only after the dialog has returned.
            GdiObject image = captureImage(printClientOnly_);
            if (printer && image) printImage(printer.get(), static_cast<HBITMAP>(image.get()));
        }
    } catch (...) {
        // copying and printing are optional: a failure leaves nothing behind
    }
}

// Prints without a dialog on the printer with this name, straight away rather than by timer. It
// returns false if the printer, the image or the print job fails.
bool MainWindow::printWindowImageOn(const std::wstring& printerName, bool clientOnly) {
    MemoryDc printer(CreateDCW(L"WINSPOOL", printerName.c_str(), nullptr, nullptr));
    GdiObject image = captureImage(clientOnly);
    return printer && image && printImage(printer.get(), static_cast<HBITMAP>(image.get()));
}

bool MainWindow::printImage(HDC printer, HBITMAP image) const {
    std::wstring title = form_.caption().empty() ? kDefaultDocumentTitle : form_.caption();
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    if (StartDocW(printer, &doc) <= 0) return false;
    StartPage(printer);
    PrinterPage page{GetDeviceCaps(printer, PHYSICALWIDTH),   GetDeviceCaps(printer, PHYSICALHEIGHT),
                     GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY),
                     GetDeviceCaps(printer, LOGPIXELSX),      GetDeviceCaps(printer, LOGPIXELSY)};
    // Devices that report no physical size fall back to their printable size in dots.
    if (page.width <= 0) page.width = GetDeviceCaps(printer, HORZRES);
    if (page.height <= 0) page.height = GetDeviceCaps(printer, VERTRES);
    HDC screen = GetDC(hwnd_);
    int ppi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(hwnd_, screen);
    int w = 0, h = 0;
    std::vector<Rgb> pixels = bitmapPixels(image, w, h);
    // The screen's pixels per inch, or 96 if it reports none, sets how large the image prints.
    PrintPlacement at = fitWindowImageOnPage(w, h, ppi ? ppi : 96, page);
    // Swaps the lowest and third bytes into the order BI_RGB expects: 0x00112233 becomes
    // 0x00332211.
    for (Rgb& p : pixels) p = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    BITMAPINFO bi{};
    // The negative height marks the rows as top-down, matching the order bitmapPixels returns.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The placement is on the whole sheet; the printer's origin is the corner
    // of what it can print, that many dots in from the sheet's edges.
    StretchDIBits(printer, at.left - page.offsetX, at.top - page.offsetY, at.width, at.height, 0, 0, w, h,
                  pixels.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
    EndPage(printer);
    return EndDoc(printer) > 0;
}

GdiObject MainWindow::captureImage(bool clientOnly) const {
    RECT area{};
    if (clientOnly) {
        GetClientRect(hwnd_, &area);
        // Converted to screen coordinates only for its size; the client picture itself comes from
        // the window's own device context.
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&area), 2);
    } else {
        area = visibleWindowRect(hwnd_);
    }
    int w = area.right - area.left, h = area.bottom - area.top;
    // A minimised or empty window gives no image.
    if (w <= 0 || h <= 0) return {};
    HDC screen = GetDC(nullptr);
    GdiObject bitmap(CreateCompatibleBitmap(screen, w, h));
    MemoryDc memory(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    if (!bitmap || !memory) return {};
    {
        SelectedObject selected(memory.get(), bitmap.get());
        if (clientOnly) {
            HDC own = GetDC(hwnd_);
            BitBlt(memory.get(), 0, 0, w, h, own, 0, 0, SRCCOPY);
            ReleaseDC(hwnd_, own);
        } else {
            // The whole-window picture is taken from the screen, so anything overlapping the
            // window is captured with it.
            CaptureScreenRect(memory.get(), area);
        }
    }
    return bitmap;
}

}  // namespace orb
