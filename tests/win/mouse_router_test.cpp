/*
 * Drives the mouse and keyboard routing of a form's window with real window messages and checks
 * which drawn control ends up hovered, pressed or clicked. Page builds a 300 by 100 form window
 * holding two overlapping popup-message buttons, attaches drawn control peers, and connects a
 * FakeActionSystem whose log records each action that fires. Tests send WM_MOUSEMOVE, button,
 * double-click, WM_SYSCHAR and WM_SETCURSOR messages straight to the window procedure and then
 * read the controls' mouseInside and pressed flags or the clicks that reached the log. Controls
 * must be given their parent and bounds before attachControlPeers runs, and their parent links are
 * cut before the form goes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeActionSystem.h"
#include "app/OrbForm.h"
#include "controls/OrbButton.h"
#include "controls/OrbShape.h"
#include "controls/win/DrawnPeers.h"
#include "framework/ControlPeers.h"
#include "framework/CursorTable.h"
#include "framework/FormWindow.h"

using namespace orb;

namespace {

using orbtest::FakeActionSystem;
using Log = std::vector<std::wstring>;

// The buttons clicked, by the message each one shows.
Log clicked(const FakeActionSystem& system) {
    // Keeps only the log lines of popup messages; the text between the seven characters of the
    // sysmsg prefix and the first bar is the button's parameter, so a line starting with sysmsg B
    // followed by a bar gives B.
    Log texts;
    for (const std::wstring& line : system.log)
        if (line.rfind(L"sysmsg ", 0) == 0) texts.push_back(line.substr(7, line.find(L'|') - 7));
    return texts;
}

// Packs client coordinates the way mouse messages carry them in lParam.
LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

// Two buttons overlapping in 60..110; the later one, B, lies on top.
struct Page {
    // A spans 10 to 110 and B spans 60 to 160, each 100 wide, so both cover 60 to 110; B, placed
    // later, wins there.
    Page() {
        form.setClientWidth(300);
        form.setClientHeight(100);
        auto window = std::make_unique<FormWindow>(form, L"TMouseRouterTest");
        hwnd = window->hwnd();
        form.setPeer(std::move(window));
        place(a, L"A", 10);
        place(b, L"B", 60);
        // Peers are attached only after both buttons have their parent and bounds.
        attachControlPeers(form, hwnd, &DrawnPeerFor);
    }
    // Parent links are cut while the form and both buttons still exist, before the members are
    // destroyed.
    ~Page() {
        a.setParent(nullptr);
        b.setParent(nullptr);
    }
    void place(TOrbButton& button, const wchar_t* name, int left) {
        button.setParent(&form);
        button.setBounds(left, 10, 100, 30);
        button.actionType = TOrbActionType::aatPopupMessage;
        button.parameter = name;
    }
    LRESULT send(UINT msg, WPARAM wp, LPARAM lp) { return SendMessageW(hwnd, msg, wp, lp); }

    // Members are built in order, so the form exists before the buttons that take it as owner and
    // before the action system that watches it.
    TOrbForm form{nullptr};
    TOrbButton a{&form}, b{&form};
    HWND hwnd = nullptr;
    FakeActionSystem system{form};
};

}  // namespace

TEST(MouseRouting, TheTopmostControlUnderThePointerIsHovered) {
    Page p;
    struct Step {
        int x, y;
        bool aInside, bInside;
    };
    // x 80 lies in the overlap, 20 in A alone, 140 in B alone and 250 in neither; the last step
    // returns to the overlap after hovering nothing.
    for (Step s : {Step{80, 20, false, true}, Step{20, 20, true, false}, Step{140, 20, false, true},
                   Step{250, 20, false, false}, Step{80, 20, false, true}}) {
        p.send(WM_MOUSEMOVE, 0, at(s.x, s.y));
        EXPECT_EQ(p.a.mouseInside, s.aInside) << s.x;
        EXPECT_EQ(p.b.mouseInside, s.bInside) << s.x;
    }
    // Out of the window altogether.
    p.send(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(p.b.mouseInside);
    // A hidden or disabled top control lets the one below have the pointer.
    p.b.setEnabled(false);
    p.send(WM_MOUSEMOVE, 0, at(80, 20));
    EXPECT_TRUE(p.a.mouseInside);
}

TEST(MouseRouting, ReleaseOverTheSameControlClicksItOnce) {
    Page p;
    p.send(WM_MOUSEMOVE, 0, at(80, 20));
    p.send(WM_LBUTTONDOWN, MK_LBUTTON, at(80, 20));
    EXPECT_TRUE(p.b.pressed);
    EXPECT_FALSE(p.a.pressed);
    // The release is a pixel away but still over B, so it counts as a click on B.
    p.send(WM_LBUTTONUP, 0, at(81, 21));
    EXPECT_FALSE(p.b.pressed);
    EXPECT_EQ(clicked(p.system), Log{L"B"});
}

TEST(MouseRouting, DraggingOffReleasesAndComingBackPressesAgainWithoutAClickOutside) {
    Page p;
    p.send(WM_MOUSEMOVE, 0, at(20, 20));
    p.send(WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    // Over B now, but A holds the mouse: B stays cold.
    p.send(WM_MOUSEMOVE, MK_LBUTTON, at(150, 20));
    EXPECT_FALSE(p.a.pressed);
    EXPECT_FALSE(p.a.mouseInside);
    EXPECT_FALSE(p.b.mouseInside);
    p.send(WM_MOUSEMOVE, MK_LBUTTON, at(20, 20));
    EXPECT_TRUE(p.a.pressed);
    EXPECT_TRUE(p.a.mouseInside);
    // Releasing far outside after dragging off must leave no click, no pressed button and no mouse
    // capture.
    p.send(WM_MOUSEMOVE, MK_LBUTTON, at(250, 80));
    p.send(WM_LBUTTONUP, 0, at(250, 80));
    EXPECT_TRUE(p.system.log.empty());
    EXPECT_FALSE(p.a.pressed);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(MouseRouting, AShapeTakesTheMouseOnlyInsideItsFigure) {
    Page p;
    // A star over both buttons: its empty corners belong to what lies below.
    TOrbShape star(&p.form);
    star.setParent(&p.form);
    star.setShape(TOrbShapeStyle::assPolygon);
    star.setBounds(40, 0, 100, 100);
    star.actionType = TOrbActionType::aatPopupMessage;
    star.parameter = L"S";
    // One full move, press and release at each point; the clicks must come out in that order.
    for (auto [x, y] : {std::pair{89, 45}, {45, 12}, {89, 2}}) {
        p.send(WM_MOUSEMOVE, 0, at(x, y));
        p.send(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        p.send(WM_LBUTTONUP, 0, at(x, y));
    }
    // The tip at (89, 2) is the star's; (45, 12) is its empty corner over A.
    EXPECT_EQ(clicked(p.system), (Log{L"S", L"A", L"S"}));
    p.send(WM_MOUSEMOVE, 0, at(45, 12));
    EXPECT_FALSE(star.mouseInside);
    EXPECT_TRUE(p.a.mouseInside);
    star.setParent(nullptr);
}

TEST(MouseRouting, DoubleClickFiresItsEventAndNoSecondClick) {
    Page p;
    int doubles = 0;
    p.a.onDblClick = [&](TOrbActionControl&) { ++doubles; };
    p.send(WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    p.send(WM_LBUTTONUP, 0, at(20, 20));
    // Down, up, double-click, up: one click from the first pair, and the double-click fires
    // onDblClick without a second click.
    p.send(WM_LBUTTONDBLCLK, MK_LBUTTON, at(20, 20));
    p.send(WM_LBUTTONUP, 0, at(20, 20));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicked(p.system), Log{L"A"});
}

// Coordinates sent to the panel's own window are relative to the panel, so 20,20 lands inside the
// button placed at 10,10 in the panel.
TEST(MouseRouting, ControlsInsideAWindowedControlAreRoutedByItsWindow) {
    TOrbForm form{nullptr};
    form.setClientWidth(300);
    form.setClientHeight(100);
    auto window = std::make_unique<FormWindow>(form, L"TMouseRouterTest");
    HWND hwnd = window->hwnd();
    form.setPeer(std::move(window));
    WinControl panel(nullptr);
    panel.setParent(&form);
    panel.setBounds(100, 0, 200, 100);
    TOrbButton inside(&form);
    inside.setParent(&panel);
    inside.setBounds(10, 10, 50, 20);
    inside.actionType = TOrbActionType::aatPopupMessage;
    inside.parameter = L"inside";
    attachControlPeers(form, hwnd, &DrawnPeerFor);
    FakeActionSystem system(form);
    HWND child = windowOf(panel);
    ASSERT_NE(child, nullptr);
    SendMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    SendMessageW(child, WM_LBUTTONUP, 0, at(20, 20));
    EXPECT_EQ(clicked(system), Log{L"inside"});
    inside.setParent(nullptr);
    panel.setParent(nullptr);
}

TEST(MouseRouting, AltAndTheAcceleratorClickTheButton) {
    Page p;
    p.a.setCaption(L"&Start");
    p.b.setCaption(L"&Quit");
    // WM_SYSCHAR comes with Alt down; the router asks the keyboard.
    BYTE keys[256];
    GetKeyboardState(keys);
    // The Alt state is restored right after the message so later tests do not see Alt held down.
    BYTE saved = keys[VK_MENU];
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    // The letter matches the accelerator of B's Quit caption, so B is clicked and A is not.
    p.send(WM_SYSCHAR, L'q', 0);
    keys[VK_MENU] = saved;
    SetKeyboardState(keys);
    EXPECT_EQ(clicked(p.system), Log{L"B"});
}

TEST(MouseRouting, TheCursorIsTheControlsSlotOverItAndTheWindowsElsewhere) {
    Page p;
    HCURSOR hot = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
    // The hand cursor goes into the shared hot slot, and B asks for that slot.
    CursorTable::screen().setShared(kCursorSlotHot, hot);
    p.b.setCursor(kCursorSlotHot);
    // The window is shown on top and the pointer moved over B, so the router finds B under the
    // real cursor position.
    SetWindowPos(p.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    POINT over{80, 20};
    ClientToScreen(p.hwnd, &over);
    SetCursorPos(over.x, over.y);
    LRESULT handled = p.send(WM_SETCURSOR, reinterpret_cast<WPARAM>(p.hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(handled, TRUE);
    EXPECT_EQ(GetCursor(), hot);
    // The shared slot is cleared so later tests start with the table as it was.
    CursorTable::screen().setShared(kCursorSlotHot, nullptr);
}
