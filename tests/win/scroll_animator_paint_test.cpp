// The scroll text and the text animator on real windows: the text moves by one
// pixel per tick and reaches the screen, the background, bevels and picture
// land where they should, the animator sizes itself and pulses, and neither
// keeps a timer running when it cannot be seen.
#include <gtest/gtest.h>

#include <string>

#include "DibCanvas.h"
#include "app/ControlClasses.h"
#include "app/OrbForm.h"
#include "core/ComponentReader.h"
#include "core/ComponentStream.h"
#include "core/TextForm.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/Application.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"
#include "hosts/win/HostPeers.h"
#include "hosts/win/OrbScrollTextPaint.h"
#include "hosts/win/OrbTextAnimatorPaint.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

// A page read from text, shown, with the peers the program gives its controls.
struct Page {
    explicit Page(const std::string& controls) {
        ClassRegistry registry;
        RegisterControlClasses(registry);
        const std::string text =
            "object F: TfrmMain\n  ClientWidth = 400\n  ClientHeight = 300\n  Color = clLime\n" + controls + "end\n";
        auto bytes = objectTreeToBytes(parseTextForm(text));
        MemoryView stream(bytes);
        readComponentStream(stream, form, registry);
        auto window = std::make_unique<FormWindow>(form, L"TScrollAnimatorTest");
        hwnd = window->hwnd();
        form.setPeer(std::move(window));
        attachControlPeers(form, hwnd, &DrawnOrHostedPeerFor, &HostedWindowFor);
        SetWindowPos(hwnd, HWND_TOPMOST, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        form.setActivePage(0);
    }
    template <class T>
    T& get(const char* name) {
        return *dynamic_cast<T*>(form.findComponent(name));
    }
    static void pump(DWORD ms) {
        const DWORD end = GetTickCount() + ms;
        while (GetTickCount() < end) {
            Application::instance().processMessages();
            Sleep(5);
        }
    }
    TfrmMain form{nullptr};
    HWND hwnd = nullptr;
};

bool dark(uint32_t rgb) { return ((rgb >> 16) & 0xFF) < 100 && ((rgb >> 8) & 0xFF) < 100 && (rgb & 0xFF) < 100; }

// The first row of the canvas (inside x0..x1) that holds dark ink; -1 when none.
int firstInkRow(const DibCanvas& c, int x0, int x1) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (dark(c.rgbAt(x, y))) return y;
    return -1;
}
int firstInkColumn(const DibCanvas& c, int y0, int y1) {
    for (int x = 0; x < c.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (dark(c.rgbAt(x, y))) return x;
    return -1;
}

const char* kCredits =
    "  object Credits: TOrbScrollText\n    Left = 10\n    Top = 10\n    Width = 201\n    Height = 137\n"
    "    Color = clWhite\n    Font.Color = clBlack\n    Font.Height = -24\n    Font.Name = 'Arial'\n"
    "    BevelInner = bvNone\n    BevelOuter = bvNone\n    Speed = 1\n"
    "    Strings.Strings = (\n      'MMMM')\n  end\n";

ScrollTextPeer& peerOf(TOrbScrollText& scroll) { return *dynamic_cast<ScrollTextPeer*>(scroll.peer()); }

}  // namespace

TEST(ScrollTextPaint, TheTextMovesOnePixelPerTickAndReachesTheScreen) {
    Page page(kCredits);
    auto& scroll = page.get<TOrbScrollText>("Credits");
    ScrollTextPeer& peer = peerOf(scroll);
    UpdateWindow(windowOf(scroll));  // the whole window once, as the loop would paint it
    ASSERT_GT(scroll.textHeight(), 10);
    // The viewport is (4, 4) to (197, 133): the block starts just below it, out of sight.
    DibCanvas frame(201, 137);
    peer.drawFrame(frame.dc());
    EXPECT_EQ(firstInkRow(frame, 0, 201), -1);

    for (int i = 0; i < 60; ++i) peer.tick();
    peer.drawFrame(frame.dc());
    const int row = firstInkRow(frame, 0, 201);
    ASSERT_GT(row, 4);
    for (int i = 0; i < 5; ++i) peer.tick();
    peer.drawFrame(frame.dc());
    EXPECT_EQ(firstInkRow(frame, 0, 201), row - 5);

    // What the last tick put on the window is that frame.
    DibCanvas screen(201, 137);
    HDC window = GetDC(windowOf(scroll));
    BitBlt(screen.dc(), 0, 0, 201, 137, window, 0, 0, SRCCOPY);
    ReleaseDC(windowOf(scroll), window);
    EXPECT_EQ(firstInkRow(screen, 0, 201), row - 5);
}

TEST(ScrollTextPaint, SidewaysTextStaysOutOfThePictureBesideIt) {
    std::string text = kCredits;
    text.replace(text.find("    Speed = 1\n"), 14,
                 "    ScrollDirection = asdRightToLeft\n    BevelOuter = bvRaised\n    BevelWidth = 2\n");
    Page page(text);
    auto& scroll = page.get<TOrbScrollText>("Credits");
    auto red = GraphicRegistry::instance().create("TBitmap");
    red->setFileBytes(test::bmpFile(20, 20, [](int, int) { return 0xFF0000; }));
    scroll.picture.setGraphic(std::move(red));
    ASSERT_EQ(scroll.pictureWidth(), 20);
    ScrollTextPeer& peer = peerOf(scroll);
    // Frame 2 x 2: the picture at (8, 58), the viewport from 6 + 26 = 32 on.
    EXPECT_EQ(scroll.viewport().left, 32);
    DibCanvas frame(201, 137);
    peer.drawFrame(frame.dc());
    EXPECT_EQ(frame.colorRefAt(15, 68), 0x0000FFu);                                             // the picture
    EXPECT_EQ(frame.colorRefAt(0, 0), static_cast<uint32_t>(GetSysColor(COLOR_BTNHIGHLIGHT)));  // raised bevel
    EXPECT_EQ(frame.colorRefAt(200, 136), static_cast<uint32_t>(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(frame.colorRefAt(100, 8), 0xFFFFFFu);  // the face
    // Entering from the right, one pixel per tick, never left of the viewport.
    for (int i = 0; i < 30; ++i) peer.tick();
    peer.drawFrame(frame.dc());
    const int column = firstInkColumn(frame, 6, 131);
    ASSERT_GT(column, 150);
    for (int i = 0; i < 5; ++i) peer.tick();
    peer.drawFrame(frame.dc());
    EXPECT_EQ(firstInkColumn(frame, 6, 131), column - 5);
    for (int i = 0; i < 250; ++i) {
        peer.tick();
        peer.drawFrame(frame.dc());
        const int x = firstInkColumn(frame, 6, 131);
        if (x >= 0) {
            ASSERT_GE(x, 32) << "tick " << i;
        }
    }
}

TEST(ScrollTextPaint, TheTimerRunsOnlyWhileTheTextCanMoveAndBeSeen) {
    Page page(std::string(kCredits) + "  object Other: TOrbButton\n    Tag = 1\n  end\n");
    auto& scroll = page.get<TOrbScrollText>("Credits");
    ScrollTextPeer& peer = peerOf(scroll);
    EXPECT_TRUE(peer.timerRunning());
    page.form.setActivePage(1);  // another page: not a tick more
    EXPECT_FALSE(peer.timerRunning());
    page.form.setActivePage(0);
    EXPECT_TRUE(peer.timerRunning());
    scroll.setActive(false);
    EXPECT_FALSE(peer.timerRunning());
    scroll.setActive(true);
    scroll.strings.setText(L"");
    EXPECT_FALSE(peer.timerRunning());
    scroll.strings.setText(L"back");
    EXPECT_TRUE(peer.timerRunning());

    // The real timer moves it: Speed 1 ticks every 100 ms.
    const ScrollOffset before = scroll.offset();
    Page::pump(450);
    EXPECT_LT(scroll.offset().y, before.y);
}

namespace {

const char* kAnimator =
    "  object Title: TOrbTextAnimator\n    Left = 20\n    Top = 20\n    Width = 300\n    Height = 100\n"
    "    Caption = 'Pulse'\n    Font.Name = 'Arial'\n    Style = ataAll\n    Swing = 10\n    Speed = 100\n"
    "    BeginColor = clBlack\n    EndColor = clBlack\n  end\n"
    "  object Other: TOrbButton\n    Tag = 1\n  end\n";

TextAnimatorPeer& peerOf(TOrbTextAnimator& animator) { return *dynamic_cast<TextAnimatorPeer*>(animator.peer()); }

// The animator painted on its page: the count of its dark pixels.
int inkOf(Page& page, TOrbTextAnimator& animator) {
    DibCanvas canvas(animator.width(), animator.height());
    peerOf(animator).paintControl(canvas.dc());
    int ink = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) ink += dark(canvas.rgbAt(x, y));
    (void)page;
    return ink;
}

}  // namespace

TEST(TextAnimatorPaint, SizesItselfToItsTextAndThePulseGrowsTheCharacters) {
    Page page(kAnimator);
    auto& animator = page.get<TOrbTextAnimator>("Title");
    // Sized to the text at its largest (10 + 10 - 1 points), keeping its place.
    EXPECT_EQ(animator.left(), 20);
    EXPECT_GT(animator.width(), 40);
    EXPECT_LT(animator.width(), 200);
    EXPECT_GT(animator.height(), 15);
    EXPECT_LT(animator.height(), 60);
    const int width = animator.width();
    animator.setBounds(20, 20, 500, 500);
    EXPECT_EQ(animator.width(), width);

    const int small = inkOf(page, animator);  // every offset 0: the font's own size
    EXPECT_GT(small, 0);
    TextAnimatorPeer& peer = peerOf(animator);
    UpdateWindow(page.hwnd);
    for (int i = 0; i < 4; ++i) peer.tick();  // offsets 8
    const int grown = inkOf(page, animator);
    EXPECT_GT(grown, small * 3 / 2);
    // The last tick put that frame on the window.
    DibCanvas screen(animator.width(), animator.height());
    HDC window = GetDC(page.hwnd);
    BitBlt(screen.dc(), 0, 0, screen.width(), screen.height(), window, animator.left(), animator.top(), SRCCOPY);
    ReleaseDC(page.hwnd, window);
    int ink = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) ink += dark(screen.rgbAt(x, y));
    EXPECT_EQ(ink, grown);

    // Fully see-through: only the page.
    animator.setOpacity(0);
    EXPECT_EQ(inkOf(page, animator), 0);
}

TEST(TextAnimatorPaint, TheTimerRunsOnlyWhileTheAnimatorCanBeSeen) {
    Page page(kAnimator);
    auto& animator = page.get<TOrbTextAnimator>("Title");
    TextAnimatorPeer& peer = peerOf(animator);
    EXPECT_TRUE(peer.timerRunning());
    page.form.setActivePage(1);
    EXPECT_FALSE(peer.timerRunning());
    page.form.setActivePage(0);
    EXPECT_TRUE(peer.timerRunning());
    animator.setCaption(L"");
    EXPECT_FALSE(peer.timerRunning());
    EXPECT_EQ(animator.width(), 0);
}
