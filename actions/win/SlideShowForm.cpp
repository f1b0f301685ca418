/*
 * Runs a slide show of picture files in a modal window, with transitions between pictures. The
 * step timer calls showNextSlide, which asks the show model for the next step, loads and fits that
 * picture into incoming_ and starts the frame timer. Each frameTick renders the blend of shown_
 * and incoming_ into frame_ until progress reaches 1; finishTransition then makes incoming_ the
 * shown picture and lets the model set the step timer again. Keys, clicks and the right-click menu
 * become commands through the model and run in perform.
 */
#include "actions/win/SlideShowForm.h"

#include <algorithm>

#include "actions/OrbActionControl.h"
#include "app/OrbForm.h"
#include "app/OrbResource.h"
#include "core/Picture.h"
#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/Handles.h"
#include "graphics/PictureRoutines.h"

namespace orb {

namespace {

// The step timer's own first wait comes from the show; the frames follow the
// display's pace, about sixty a second.
constexpr uint32_t kFrameMs = 15;
// Distance of both labels from the client edges.
constexpr int kLabelMargin = 8;

// Goto items take ids from 1000 up, one per picture, above the fixed commands 1 to 6.
enum MenuCommand : UINT { cmdPlay = 1, cmdPause, cmdResume, cmdNext, cmdPrevious, cmdExit, cmdGotoFirst = 1000 };

uint32_t pixelOf(COLORREF c) { return argb(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

// Transparent parts of a picture show the view's colour, as on the screen.
void flattenOnto(Bitmap32& image, uint32_t background) {
    // Mixes each partly transparent pixel with background per channel, rounded, and makes it
    // opaque: alpha 128 of 255 over 0 gives (255*128 + 127) / 255 = 128.
    for (int y = 0; y < image.height(); ++y) {
        uint32_t* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = row[x], a = p >> 24;
            if (a == 255) continue;
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t over = (p >> shift) & 0xFF, under = (background >> shift) & 0xFF;
                out |= ((over * a + under * (255 - a) + 127) / 255) << shift;
            }
            row[x] = out;
        }
    }
}

void blit(HDC dc, const Bitmap32& image) {
    if (image.empty()) return;
    BITMAPINFO bi{};
    // A negative height makes the DIB top-down, so rows are copied in the order the bitmap stores
    // them.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), image.width(), -image.height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(image.width()), static_cast<DWORD>(image.height()), 0, 0, 0,
                      static_cast<UINT>(image.height()), image.pixels().data(), &bi, DIB_RGB_COLORS);
}

SlideKey slideKeyOf(WPARAM key) {
    switch (key) {
        case VK_RETURN: return SlideKey::enter;
        case VK_SPACE: return SlideKey::space;
        case VK_NEXT: return SlideKey::pageDown;
        case VK_RIGHT: return SlideKey::right;
        case VK_DOWN: return SlideKey::down;
        case VK_PRIOR: return SlideKey::pageUp;
        case VK_LEFT: return SlideKey::left;
        case VK_UP: return SlideKey::up;
        case VK_ESCAPE: return SlideKey::escape;
        default: return SlideKey::other;
    }
}

SlideShowOptions optionsOf(const TOrbActionControl& c) {
    SlideShowOptions o;
    o.manual = c.ssManualMode;
    o.loop = c.ssLoop;
    o.random = c.ssRand;
    o.showIndex = c.ssShowFileIndex;
    o.fileNameOnly = c.ssShowFilenameWithoutPath;
    o.pauseSeconds = c.ssPause;
    o.effects = c.ssEffects;
    return o;
}

}  // namespace

// folder must end in a backslash, as the pattern is folder followed by '*'. Every name the search
// reports is listed, directories flagged; a failed search gives an empty list.
std::vector<FolderEntry> SystemFolderLister::list(const std::wstring& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    FindHandle search(FindFirstFileW((folder + L"*").c_str(), &found));
    if (!search) return entries;
    do {
        entries.push_back({found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search.get(), &found));
    return entries;
}

// frames_ calls frameTick on each tick. The random source is seeded from the tick count and the
// process id and passed to the show model.
TfrmSlideShow::TfrmSlideShow(TOrbForm& form, std::vector<std::wstring> files, const std::wstring& folder,
                             const TOrbActionControl& settings)
    : TOrbModalForm(&form),
      random_(GetTickCount() ^ GetCurrentProcessId()),
      show_(std::move(files), folder, optionsOf(settings), random_),
      exactFit_(settings.ssExactFit),
      enlarge_(settings.ssEnlarge),
      background_(pixelOf(colorToRgb(settings.ssBGColor))),
      frames_([this] { frameTick(); }),
      showInfo_(settings.ssShowInfo),
      showGuide_(settings.ssShowOperationGuide),
      labelColor_(colorToRgb(settings.ssInfoFont.color)) {
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    RECT bounds{0, 0, screenW, screenH};
    if (!settings.ssFullScreen) {
        // A windowed show is centred at the set size, at least 1 by 1 pixel.
        const int w = std::max(1, settings.ssWinWidth), h = std::max(1, settings.ssWinHeight);
        bounds = {(screenW - w) / 2, (screenH - h) / 2, (screenW - w) / 2 + w, (screenH - h) / 2 + h};
    }
    createWindow(WS_POPUP | WS_CLIPCHILDREN, 0, L"", bounds);
    setColor(colorToRgb(settings.ssBGColor));
    setFont(createFont(settings.ssInfoFont));
    RECT client{};
    GetClientRect(hwnd(), &client);
    // Pictures are fitted to the client size; shown_ starts as a plain background picture, the
    // first transition's starting image.
    view_ = {client.right, client.bottom};
    shown_ = Bitmap32::create(view_.width, view_.height, background_);
    frame_ = shown_;

    stepTimer_.setInterval(SlideShow::kFirstStepMs);
    // A pause of nothing shows the pictures back to back, rather than never going on.
    stepTimer_.setAllowZero(true);
    stepTimer_.onTimer = [this](TOrbThreadTimer&) { showNextSlide(); };
    updateTexts();
}

// The step timer runs only during showModal; both timers stop once the window has closed.
void TfrmSlideShow::run() {
    stepTimer_.setEnabled(true);
    showModal();
    stepTimer_.setEnabled(false);
    frames_.stop();
}

// Loading fails quietly: an exception or an empty image gives an empty bitmap, which showNextSlide
// replaces with the shown picture. last_ carries each fit's result into the next.
Bitmap32 TfrmSlideShow::loadSlide(const std::wstring& file) {
    Bitmap32 image;
    try {
        Picture picture;
        LoadPictureFromFile(picture, file);
        if (picture.graphic()) image = PictureToRGBA(*picture.graphic());
    } catch (...) {
        return {};  // an unreadable file leaves the previous picture on the screen
    }
    if (image.empty()) return {};
    flattenOnto(image, background_);
    const SlideFit fit = fitSlide(view_, {image.width(), image.height()}, last_, exactFit_, enlarge_);
    last_ = fit.last;
    return centreOnView(composeSlide(image, fit, background_), view_, background_);
}

void TfrmSlideShow::showNextSlide() {
    stepTimer_.setEnabled(false);
    const std::optional<SlideStep> step = show_.nextStep();
    if (!step) {
        close(mrOk);
        return;
    }
    incoming_ = loadSlide(show_.files()[static_cast<size_t>(step->index)]);
    // An unreadable picture makes the transition go from the shown picture to itself, so the
    // screen keeps it.
    if (incoming_.empty()) incoming_ = shown_;
    if (isTransitionStyle(step->style)) request_.style = step->style;  // other numbers keep the last style
    request_.seed = random_.below(0xFFFFFFFFu);
    transitioning_ = true;
    started_ = GetTickCount();
    frames_.start(kFrameMs);
    // The first frame is drawn at once, not after kFrameMs.
    frameTick();
}

void TfrmSlideShow::frameTick() {
    if (!transitioning_) return;
    // Progress comes from the time since the start, so late ticks skip ahead; at progress 1 the
    // transition ends.
    const double progress = transitionProgress(kTransitionMs, GetTickCount() - started_);
    renderTransition(shown_, incoming_, request_, progress, frame_);
    InvalidateRect(hwnd(), nullptr, FALSE);
    UpdateWindow(hwnd());
    if (progress >= 1.0) finishTransition();
}

void TfrmSlideShow::finishTransition() {
    // The frame timer stops first so no further tick renders; the model's answer then sets the
    // step timer.
    frames_.stop();
    transitioning_ = false;
    shown_ = std::move(incoming_);
    incoming_ = {};
    frame_ = shown_;
    updateTexts();
    InvalidateRect(hwnd(), nullptr, FALSE);
    applyTimer(show_.transitionDone());
}

void TfrmSlideShow::stopTransition() {
    // Used before a jump, so a running transition completes at once instead of being overtaken.
    if (transitioning_) finishTransition();
}

void TfrmSlideShow::applyTimer(const SlideTimer& timer) {
    // Without an interval the step timer keeps its last one; runs alone turns it on or off.
    if (timer.intervalMs) stepTimer_.setInterval(*timer.intervalMs);
    stepTimer_.setEnabled(timer.runs);
}

void TfrmSlideShow::perform(SlideCommand command) {
    switch (command) {
        case SlideCommand::none: return;
        case SlideCommand::close:
            stopTransition();
            close(mrOk);
            return;
        case SlideCommand::previous:
            // previous only moves the show's position, and when it returns false nothing happens;
            // the picture then comes along the same path as next.
            if (!show_.previous()) return;
            [[fallthrough]];
        case SlideCommand::next:
            stopTransition();
            showNextSlide();
            return;
    }
}

// Play, pause and resume all toggle the mode; the model answers with the step timer's new setting.
void TfrmSlideShow::toggleMode() {
    applyTimer(show_.toggleMode());
    updateTexts();
}

void TfrmSlideShow::updateTexts() {
    info_ = show_.infoLine();
    guide_ = effectiveText(show_.manual() ? TextId::SlideShowMessageManual : TextId::SlideShowMessage);
    // The window's text is the information line: what a screen reader, the
    // task switcher or a test sees of the show.
    SetWindowTextW(hwnd(), info_.c_str());
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void TfrmSlideShow::openPopup(POINT screen) {
    // The menu reflects the model at opening: which of play, pause and resume appear, whether
    // previous is enabled, and the goto list.
    const SlideMenu m = show_.menu();
    MenuHandle menu(CreatePopupMenu());
    MenuHandle goTo(CreatePopupMenu());
    if (!menu || !goTo) return;
    if (m.playVisible) AppendMenuW(menu.get(), MF_STRING, cmdPlay, L"&Play");
    if (m.pauseVisible) AppendMenuW(menu.get(), MF_STRING, cmdPause, L"Pau&se");
    if (m.resumeVisible) AppendMenuW(menu.get(), MF_STRING, cmdResume, L"&Resume");
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, cmdNext, L"&Next");
    AppendMenuW(menu.get(), MF_STRING | (m.previousEnabled ? 0 : MF_GRAYED), cmdPrevious, L"Pre&vious");
    for (size_t i = 0; i < m.gotoItems.size(); ++i)
        AppendMenuW(goTo.get(), MF_STRING, cmdGotoFirst + i, m.gotoItems[i].c_str());
    // The sub-menu belongs to the menu from here on.
    AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(goTo.release()), L"&Goto");
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, cmdExit, L"E&xit");
    const auto chosen =
        static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                         screen.x, screen.y, 0, hwnd(), nullptr));
    // The model is told that the menu closed, with the time, whatever was chosen, nothing
    // included.
    show_.popupClosed(GetTickCount());
    switch (chosen) {
        case 0: return;
        case cmdPlay:
        case cmdPause:
        case cmdResume: toggleMode(); return;
        case cmdNext: perform(SlideCommand::next); return;
        case cmdPrevious: perform(SlideCommand::previous); return;
        case cmdExit: perform(SlideCommand::close); return;
        default:
            // Goto ids map back to positions: the third item, 1002, goes to picture 2, which the
            // next step then shows.
            if (chosen >= cmdGotoFirst && chosen - cmdGotoFirst < m.gotoItems.size()) {
                show_.gotoPicture(static_cast<int>(chosen - cmdGotoFirst));
                perform(SlideCommand::next);
            }
    }
}

void TfrmSlideShow::paint(HDC dc, const RECT& client) {
    blit(dc, frame_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, labelColor_);
    SelectedObject font(dc, this->font());
    // The information line sits at the top left, the guide at the bottom right, both inside the
    // margin.
    if (showInfo_ && !info_.empty())
        TextOutW(dc, kLabelMargin, kLabelMargin, info_.c_str(), static_cast<int>(info_.size()));
    if (showGuide_ && !guide_.empty()) {
        RECT box{kLabelMargin, kLabelMargin, client.right - kLabelMargin, client.bottom - kLabelMargin};
        DrawTextW(dc, guide_.c_str(), static_cast<int>(guide_.size()), &box,
                  DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    }
}

LRESULT TfrmSlideShow::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_KEYDOWN: perform(show_.keyPressed(slideKeyOf(wp))); return 0;
        case WM_LBUTTONDOWN:
            leftDown_ = true;
            show_.leftPressed(GetTickCount());
            return 0;
        case WM_LBUTTONUP:
            // A release counts as a click only after a press in this window; a double-click clears
            // the press, so its release is not a further click.
            if (std::exchange(leftDown_, false)) perform(show_.clicked());
            return 0;
        case WM_LBUTTONDBLCLK:
            leftDown_ = false;
            perform(show_.doubleClicked());
            return 0;
        case WM_RBUTTONDOWN: {
            // The short casts keep negative coordinates correct.
            POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ClientToScreen(hwnd(), &at);
            openPopup(at);
            return 0;
        }
        default: return TOrbModalForm::handleMessage(msg, wp, lp);
    }
}

}  // namespace orb
