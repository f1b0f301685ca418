/*
 * Tests how a form read from text gets native peers for its controls. PagedForm turns a text form
 * into a component stream, reads it into a TfrmMain, gives the form a FormWindow and then attaches
 * control peers parented to that window's handle, in that order. Windowed controls become child
 * windows at their streamed bounds while window-less ones get none; switching page shows or hides
 * children by their Tag. The repaint tests replace peers with CountingPeer and read how many times
 * each control was composed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ControlClasses.h"
#include "app/OrbForm.h"
#include "core/ComponentReader.h"
#include "core/ComponentStream.h"
#include "core/TextForm.h"
#include "controls/OrbImage.h"
#include "controls/win/DrawnPeers.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"
#include "graphics/win/OrbGraphics.h"

using namespace orb;

namespace {

// Reads WS_VISIBLE from the style rather than calling IsWindowVisible, which also checks the
// parents, so a child counts as shown even though the test form is never shown on screen.
bool shown(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

// A form read from text, its window and the peers of its controls.
struct PagedForm {
    explicit PagedForm(const char* text) {
        ClassRegistry registry;
        RegisterControlClasses(registry);
        // The text goes through the binary component stream and the stream reader, so the controls
        // are built by the registered classes.
        auto bytes = objectTreeToBytes(parseTextForm(text));
        MemoryView stream(bytes);
        readComponentStream(stream, form, registry);
        // The window is made only after the stream has filled the form, and attachControlPeers
        // needs its handle as the parent.
        auto window = std::make_unique<FormWindow>(form, L"TfrmMainTest");
        hwnd = window->hwnd();
        form.setPeer(std::move(window));
        attachControlPeers(form, hwnd, &DrawnPeerFor);
    }
    // Null for a control without a child window of its own, as the first test expects for Pic.
    HWND child(const char* name) { return windowOf(*dynamic_cast<Control*>(form.findComponent(name))); }
    TfrmMain form{nullptr};
    HWND hwnd = nullptr;
};

}  // namespace

TEST(ControlPeers, WindowedControlsGetChildWindowsWhereTheStreamPutThem) {
    PagedForm p(
        "object F: TfrmMain\n  ClientWidth = 300\n  ClientHeight = 200\n"
        "  object Box: TOrbTextBox\n    Left = 10\n    Top = 20\n    Width = 100\n    Height = 50\n  end\n"
        "  object Pic: TOrbImage\n  end\nend\n");
    HWND box = p.child("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetParent(box), p.hwnd);
    RECT r;
    GetWindowRect(box, &r);
    // GetWindowRect gives screen coordinates; mapping both corners into the form's client space
    // lets them be compared with the streamed Left, Top and Width.
    MapWindowPoints(nullptr, p.hwnd, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(p.child("Pic"), nullptr);  // window-less
}

TEST(ControlPeers, SwitchingPageShowsAndHidesTheChildWindows) {
    // With AlwaysShowPageZero, Tag 0 shows on every page, Tag n only on page n and Tag -1 on none;
    // on page 0 only Common is shown.
    PagedForm p(
        "object F: TfrmMain\n  AlwaysShowPageZero = True\n"
        "  object Common: TOrbTextBox\n    Tag = 0\n  end\n"
        "  object First: TOrbTextBox\n    Tag = 1\n  end\n"
        "  object Second: TOrbTextBox\n    Tag = 2\n  end\n"
        "  object Never: TOrbTextBox\n    Tag = -1\n  end\nend\n");
    struct Case {
        int page;
        bool common, first, second;
    };
    for (Case c : {Case{1, true, true, false}, Case{2, true, false, true}, Case{0, true, false, false}}) {
        p.form.setActivePage(c.page);
        EXPECT_EQ(shown(p.child("Common")), c.common) << "page " << c.page;
        EXPECT_EQ(shown(p.child("First")), c.first) << "page " << c.page;
        EXPECT_EQ(shown(p.child("Second")), c.second) << "page " << c.page;
        EXPECT_FALSE(shown(p.child("Never"))) << "page " << c.page;
    }
}

namespace {
// Counts its paints; draws nothing.
struct CountingPeer final : DrawnPeer {
    using DrawnPeer::DrawnPeer;
    void paintControl(HDC) override { ++paints; }
    int paints = 0;
};

// Gives the named controls peers that count their paints.
std::map<std::string, CountingPeer*> countPaints(PagedForm& p, std::initializer_list<const char*> names) {
    std::map<std::string, CountingPeer*> peers;
    for (const char* name : names) {
        auto& control = *dynamic_cast<Control*>(p.form.findComponent(name));
        // Replaces the peer that attachControlPeers gave; the map keeps raw pointers to peers the
        // controls now own, which stay valid while the form lives.
        auto peer = std::make_unique<CountingPeer>(control, p.hwnd);
        peers[name] = peer.get();
        control.setPeer(std::move(peer));
    }
    return peers;
}
}  // namespace

// Near covers 10..60 and Overlapping 40..90, so they meet in 40..60; Far at 200..250 meets
// neither. AutoSize False keeps the 50 x 50 sizes.
TEST(ControlPeers, ARepaintComposesOnlyTheControlsItsRectangleMeets) {
    PagedForm p(
        "object F: TfrmMain\n  ClientWidth = 300\n  ClientHeight = 100\n"
        "  object Near: TOrbImage\n    Left = 10\n    Top = 10\n    Width = 50\n    Height = 50\n    AutoSize = False\n"
        "  end\n"
        "  object Overlapping: TOrbImage\n    Left = 40\n    Top = 40\n    Width = 50\n    Height = 50\n"
        "    AutoSize = False\n  end\n"
        "  object Far: TOrbImage\n    Left = 200\n    Top = 10\n    Width = 50\n    Height = 50\n    AutoSize = False\n"
        "  end\nend\n");
    std::map<std::string, CountingPeer*> peers = countPaints(p, {"Near", "Overlapping", "Far"});
    ShowWindow(p.hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(p.hwnd);
    // The first full paint composes each control once.
    for (auto& [name, peer] : peers) EXPECT_EQ(peer->paints, 1) << name;

    // Only Near's rectangle is invalidated; Far, outside it, stays at one paint.
    dynamic_cast<TOrbImage*>(p.form.findComponent("Near"))->setMargin(3);  // any change that shows
    UpdateWindow(p.hwnd);
    EXPECT_EQ(peers["Near"]->paints, 2);
    EXPECT_EQ(peers["Overlapping"]->paints, 2);  // it lies over part of the repainted rectangle
    EXPECT_EQ(peers["Far"]->paints, 1);
}

TEST(ControlPeers, APageSwitchRepaintsOnlyTheControlsThatComeOrGo) {
    // The control that stays lies between the two that change: inside the
    // rectangle around them, outside what changed.
    PagedForm p(
        "object F: TfrmMain\n  ClientWidth = 300\n  ClientHeight = 100\n  AlwaysShowPageZero = True\n"
        "  object Goes: TOrbImage\n    Left = 10\n    Top = 10\n    Width = 50\n    Height = 50\n    Tag = 1\n"
        "    AutoSize = False\n  end\n"
        "  object Stays: TOrbImage\n    Left = 120\n    Top = 10\n    Width = 50\n    Height = 50\n    Tag = 0\n"
        "    AutoSize = False\n  end\n"
        "  object Comes: TOrbImage\n    Left = 230\n    Top = 10\n    Width = 50\n    Height = 50\n    Tag = 2\n"
        "    AutoSize = False\n  end\nend\n");
    std::map<std::string, CountingPeer*> peers = countPaints(p, {"Goes", "Stays", "Comes"});
    p.form.setActivePage(1);
    ShowWindow(p.hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(p.hwnd);
    ASSERT_EQ(peers["Stays"]->paints, 1);

    p.form.setActivePage(2);
    // Starts as an empty region to receive the update region; passing FALSE does not erase, and
    // the region stays pending, so UpdateWindow below still paints it.
    RegionHandle changed(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(p.hwnd, changed.get(), FALSE);
    // 30,30 lies in Goes (10..60), 250,30 in Comes (230..280), 140,30 in Stays (120..170) and
    // 100,80 in the gap below and between them.
    EXPECT_TRUE(PtInRegion(changed.get(), 30, 30)) << "where the first page's control was";
    EXPECT_TRUE(PtInRegion(changed.get(), 250, 30)) << "where the second page's control is";
    EXPECT_FALSE(PtInRegion(changed.get(), 140, 30)) << "the control on every page";
    EXPECT_FALSE(PtInRegion(changed.get(), 100, 80)) << "the page between them";
    UpdateWindow(p.hwnd);
    EXPECT_EQ(peers["Comes"]->paints, 1);
    EXPECT_EQ(peers["Stays"]->paints, 1) << "composed again though nothing of it changed";
}
