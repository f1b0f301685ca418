// The picture a click shows by itself: where and how its window appears, what
// ends it, and the fading viewer's rule that it goes only once fully shown.
// A timer of the test's thread runs inside the viewer's loop and plays the user.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actions/win/PictureViewers.h"
#include "actions/win/TimerThread.h"
#include "app/OrbForm.h"
#include "controls/OrbButton.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/Win32.h"

using namespace orb;

namespace {

// Calls look(window) every 20 ms with the visible window of the class on this
// thread, until look answers true or ten seconds pass (then it closes it).
class Watcher {
public:
    Watcher(const wchar_t* windowClass, std::function<bool(HWND)> look) : class_(windowClass), look_(std::move(look)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, &Watcher::tick);
        started_ = GetTickCount();
    }
    ~Watcher() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool finished = false, gaveUp = false;

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_) current_->step();
    }
    void step() {
        if (finished) return;
        HWND found = FindWindowW(class_, nullptr);
        if (!found || !IsWindowVisible(found)) return;
        if (GetTickCount() - started_ > 10000) {
            gaveUp = finished = true;
            PostMessageW(found, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(found, WM_CLOSE, 0, 0);
            return;
        }
        finished = look_(found);
    }

    static inline Watcher* current_ = nullptr;
    const wchar_t* class_;
    std::function<bool(HWND)> look_;
    UINT_PTR timer_ = 0;
    DWORD started_ = 0;
};

struct Viewer {
    TOrbForm form{nullptr};
    TOrbButton button{&form};
    explicit Viewer(TSPWindowStyle style, bool fade = false, int32_t fadeSeconds = 1) {
        auto graphic = GraphicRegistry::instance().create("TBitmap");
        graphic->setFileBytes(test::bmpFile(120, 80, [](int x, int) { return x < 60 ? 0xFF0000u : 0x0000FFu; }));
        button.spPicture.setGraphic(std::move(graphic));
        button.spWindow = style;
        button.spFade = fade;
        button.spFadeTime = fadeSeconds;
        button.spCaption = L"Holiday";
    }
};

class PictureViewer : public ::testing::Test {
protected:
    void SetUp() override { SetTimerThreadMaker(&MakeWinTimerThread); }
    void TearDown() override { SetTimerThreadMaker(nullptr); }
};

RECT clientOnScreen(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TEST_F(PictureViewer, ThePlainViewerShowsThePictureCentredAndEscapeOrAClickEndsIt) {
    struct Case {
        TSPWindowStyle style;
        bool fade;
        UINT endingMessage;
        bool captioned;
    };
    // A window with a caption bar never fades, fade or not.
    for (const Case& c : {Case{TSPWindowStyle::swsNoBorder, false, WM_KEYDOWN, false},
                          Case{TSPWindowStyle::swsNormal, true, WM_LBUTTONUP, true},
                          Case{TSPWindowStyle::swsShaped, false, WM_LBUTTONUP, false}}) {
        Viewer v(c.style, c.fade);
        RECT client{};
        std::wstring caption;
        Watcher watch(L"TShowPicForm", [&](HWND w) {
            client = clientOnScreen(w);
            wchar_t text[64] = {};
            GetWindowTextW(w, text, 64);
            caption = text;
            LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
            EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, c.captioned) << int(c.style);
            PostMessageW(w, c.endingMessage, c.endingMessage == WM_KEYDOWN ? VK_ESCAPE : 0, MAKELPARAM(5, 5));
            return true;
        });
        ShowPicture(v.form, v.button);
        EXPECT_TRUE(watch.finished) << "no viewer showed, style " << int(c.style);
        EXPECT_FALSE(watch.gaveUp);
        EXPECT_EQ(client.right - client.left, 120);
        EXPECT_EQ(client.bottom - client.top, 80);
        const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
        EXPECT_NEAR((client.left + client.right) / 2, screenW / 2, c.captioned ? 4 : 1);
        EXPECT_NEAR((client.top + client.bottom) / 2, screenH / 2, c.captioned ? 14 : 1);
        EXPECT_EQ(caption, L"Holiday") << "the window's text, with a caption bar to show it or not";
    }
}

TEST_F(PictureViewer, TheFadingViewerIgnoresClicksUntilFullyShownThenFadesOut) {
    Viewer v(TSPWindowStyle::swsNoBorder, true, 1);
    DWORD firstSeen = 0, clickedAt = 0;
    bool clickedEarly = false;
    Watcher watch(L"TFadeShowPicForm", [&](HWND w) {
        const DWORD now = GetTickCount();
        if (!firstSeen) firstSeen = now;
        if (!clickedEarly) {
            // Early in the fade-in: this click must not end anything.
            clickedEarly = true;
            PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            return false;
        }
        if (now - firstSeen < 1500) return false;  // faded in after a second
        clickedAt = now;
        PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        return true;
    });
    const DWORD start = GetTickCount();
    ShowPicture(v.form, v.button);
    const DWORD end = GetTickCount();
    ASSERT_TRUE(watch.finished);
    EXPECT_FALSE(watch.gaveUp);
    EXPECT_TRUE(clickedEarly);
    EXPECT_GE(end - start, 1500u) << "the early click closed the viewer";
    // The fade-out takes about its second after the click that asked for it.
    EXPECT_GE(end - clickedAt, 700u);
}

TEST_F(PictureViewer, NoPictureShowsNothing) {
    TOrbForm form(nullptr);
    TOrbButton button(&form);
    // A viewer that opened would keep ShowPicture waiting until the watcher saw and closed it.
    Watcher watch(L"TShowPicForm", [](HWND w) {
        PostMessageW(w, WM_CLOSE, 0, 0);
        return true;
    });
    ShowPicture(form, button);
    EXPECT_FALSE(watch.finished);
}
