/*
 * Opens a picture action's viewers over the menu. ShowPicture checks that the control's picture
 * has a positive size and picks the fading viewer or the plain one. Each viewer builds a
 * PictureWindow, makes it modal over the menu with a ModalOver, pumps messages until it ends, then
 * hides it. RunSlideShow lists the folder's pictures and runs a TfrmSlideShow between starting and
 * stopping the background music.
 */
#include "actions/win/PictureViewers.h"

#include "actions/ActionSystem.h"
#include "actions/OrbActionControl.h"
#include "actions/OrbThreadTimer.h"
#include "actions/PictureFade.h"
#include "actions/win/SlideShowForm.h"
#include "app/OrbForm.h"
#include "app/win/OrbModalForm.h"
#include "app/win/PictureWindow.h"
#include "controls/OrbImage.h"
#include "controls/win/DrawnPeers.h"
#include "framework/CursorTable.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/PictureDecode.h"
#include "graphics/PictureRoutines.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbLayeredWindow.h"

namespace orb {

namespace {

// The viewer is modal over the menu: the menu takes no input meanwhile, and
// has it back, active, when the viewer goes.
class ModalOver {
public:
    // Makes the menu's window the viewer's owner and disables it, remembering whether it was
    // enabled, so the destructor re-enables only what this disabled.
    ModalOver(TOrbForm& form, HWND viewer) : owner_(windowOfComponent(&form)) {
        if (!owner_) return;
        SetWindowLongPtrW(viewer, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
        disabled_ = IsWindowEnabled(owner_) != FALSE;
        if (disabled_) EnableWindow(owner_, FALSE);
    }
    // Declared after the viewer in both viewers, this runs before the viewer is destroyed, so the
    // menu is enabled and active again first.
    ~ModalOver() {
        if (disabled_) EnableWindow(owner_, TRUE);
        if (owner_) SetActiveWindow(owner_);
    }
    ModalOver(const ModalOver&) = delete;
    ModalOver& operator=(const ModalOver&) = delete;

private:
    HWND owner_ = nullptr;
    bool disabled_ = false;
};

PictureWindowStyle viewerStyle(const wchar_t* windowClass, bool framed, const std::wstring& caption) {
    PictureWindowStyle style{windowClass};
    style.framed = framed;
    style.caption = caption;
    style.cursor = CursorTable::screen().get(kCursorSlotHot);
    style.escapeEnds = true;
    style.clickEnds = true;
    return style;
}

void showPlainViewer(TOrbForm& form, const Graphic& graphic, int width, int height, TSPWindowStyle windowStyle,
                     const std::wstring& caption) {
    // Only the normal style gets a frame and caption; every other style is borderless.
    PictureWindow viewer(viewerStyle(L"TShowPicForm", windowStyle == TSPWindowStyle::swsNormal, caption), width,
                         height);
    // After the window: a control leaves its parent as it goes, before the window does.
    TOrbImage image(nullptr);
    image.setParent(&viewer.form());
    image.setBounds(0, 0, width, height);
    image.pic.setGraphic(CopyOfGraphic(graphic));
    image.setPeer(DrawnPeerFor(image, viewer.hwnd()));
    // A shaped picture with an outline either goes on a layered window with its own alpha, which
    // draws the picture so the image control is hidden, or gets a window region cut from it.
    if (windowStyle == TSPWindowStyle::swsShaped && HasOutline(graphic)) {
        if (LayeredUpdateAvailable() && ShowAlphaPngLayered(graphic, viewer.hwnd(), 255)) {
            image.setVisible(false);
        } else {
            // release hands the region over to the window.
            SetWindowRgn(viewer.hwnd(), RegionFromPicture(graphic).release(), FALSE);
            HWND hwnd = viewer.hwnd();
            int shapedFrame = 0;
            // Animated pictures get a new region only when the frame index changes; shapedFrame
            // starts at 0, so frame 0 is not recut.
            image.onAnimate = [hwnd, shapedFrame](TOrbImage& shown, const Bitmap32& frame) mutable {
                if (shown.frameIndex() == shapedFrame) return;
                shapedFrame = shown.frameIndex();
                SetWindowRgn(hwnd, regionFromRuns(visibleRuns(frame)).release(), TRUE);
            };
        }
    }
    ModalOver modal(form, viewer.hwnd());
    ShowWindow(viewer.hwnd(), SW_SHOW);
    SetForegroundWindow(viewer.hwnd());
    UpdateWindow(viewer.hwnd());
    while (!viewer.done) PumpMessages(200);
    ShowWindow(viewer.hwnd(), SW_HIDE);
}

void showFadingViewer(TOrbForm& form, const Graphic& graphic, int width, int height, TSPWindowStyle windowStyle,
                      int32_t fadeSeconds) {
    Sleep(50);
    PictureWindow viewer(viewerStyle(L"TFadeShowPicForm", false, L""), width, height);
    viewer.makeRealOffScreen();
    FadingPicture picture(viewer, graphic, width, height, windowStyle == TSPWindowStyle::swsShaped);
    // When the picture cannot be prepared nothing is shown and the menu is never disabled.
    if (!picture.ready()) return;

    PictureFade fade(fadeSeconds);
    bool closed = false;
    TOrbThreadTimer timer(nullptr);
    timer.setInterval(PictureFade::kStepMs);
    // Each tick advances the fade and then shows the picture at its new opacity, also on the tick
    // that stops the timer or ends the viewer.
    timer.onTimer = [&](TOrbThreadTimer& t) {
        switch (fade.step()) {
            case PictureFade::Next::keepGoing: break;
            case PictureFade::Next::stopTimer: t.setEnabled(false); break;
            case PictureFade::Next::close:
                t.setEnabled(false);
                closed = true;
                break;
        }
        picture.show(static_cast<uint8_t>(fade.opacity()));
    };
    // Escape or a click does not close at once: when the fade agrees to close, the timer is
    // restarted so it can run the fade out and then set closed.
    viewer.onEnd = [&] {
        if (fade.askToClose()) timer.setEnabled(true);
    };
    ModalOver modal(form, viewer.hwnd());
    viewer.showOnTop();
    timer.setEnabled(true);
    while (!closed) PumpMessages(200);
    timer.setEnabled(false);
    ShowWindow(viewer.hwnd(), SW_HIDE);
}

}  // namespace

void ShowPicture(TOrbForm& form, const TOrbActionControl& control) {
    const Picture& picture = control.spPicture;
    int width = 0, height = 0;
    // An empty picture, or one without a positive width and height, opens nothing.
    if (picture.empty() || !graphicSize(*picture.graphic(), width, height) || width <= 0 || height <= 0) return;
    // A window with a caption bar never fades.
    if (control.spFade && control.spWindow != TSPWindowStyle::swsNormal)
        showFadingViewer(form, *picture.graphic(), width, height, control.spWindow, control.spFadeTime);
    else
        showPlainViewer(form, *picture.graphic(), width, height, control.spWindow, control.spCaption);
}

bool RunSlideShow(TOrbForm& form, const TOrbActionControl& control, const std::wstring& folder) {
    SystemFolderLister lister;
    std::wstring root = folder;
    // The lister appends '*' to the folder, so it needs a trailing backslash: "Pics" becomes
    // "Pics\".
    if (root.empty() || root.back() != L'\\') root += L'\\';
    std::vector<std::wstring> files = CollectSlideFiles(root, control.ssRecursive, lister);
    if (files.empty()) return false;
    ActionSystem* system = form.actionSystem();
    // The music plays on through the show whatever the project says about looping.
    if (control.ssPlayBGMusic && system) system->playMusic(form.startupSound, true);
    {
        // The scope destroys the show's window before the music is stopped.
        TfrmSlideShow show(form, std::move(files), root, control);
        show.run();
    }
    if (control.ssStopBGMusic && system) system->stopMusic(form.startupSound);
    return true;
}

}  // namespace orb
