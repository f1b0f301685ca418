#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "core/Form.h"
#include "framework/ControlPeers.h"
#include "framework/DrawnControl.h"
#include "framework/OffscreenBitmap.h"
#include "framework/FormWindow.h"
#include "graphics/win/OrbGraphics.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

constexpr Color kFormColor = 0x000000FF;  // red, as 0x00BBGGRR

// Keeps what lies behind it and paints its left half in its own colour.
class HalfBlock final : public GraphicControl {
public:
    HalfBlock(CustomForm& form, RECT r, COLORREF rgb) : GraphicControl(&form) {
        setParent(&form);
        setBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        setPeer(std::make_unique<Painter>(*this, static_cast<FormWindow*>(form.peer())->hwnd(), rgb));
    }

private:
    class Painter final : public DrawnPeer {
    public:
        Painter(HalfBlock& block, HWND parent, COLORREF rgb) : DrawnPeer(block, parent), block_(block), rgb_(rgb) {}
        void paintControl(HDC dc) override {
            PaintParentBackground(block_, dc);
            RECT half{0, 0, block_.width() / 2, block_.height()};
            GdiObject brush(CreateSolidBrush(rgb_));
            FillRect(dc, &half, static_cast<HBRUSH>(brush.get()));
        }

    private:
        HalfBlock& block_;
        COLORREF rgb_;
    };
};

struct Scene {
    Scene() {
        form.setColor(kFormColor);
        form.setClientWidth(200);
        form.setClientHeight(100);
        auto window = std::make_unique<FormWindow>(form, L"TDrawnTest");
        form.setPeer(std::move(window));
    }
    CustomForm form{nullptr};
};

}  // namespace

// A spans 0..200 with its green half 0..100; B spans 40..140 after it, blue in
// 40..90. Through B's own right half (90..140) shows what lies behind: A's green
// up to 100, then A's right half, which is the red form.
TEST(DrawnControls, LaterControlsSeeEarlierOnesBehindThemInBothPaths) {
    Scene s;
    HalfBlock a(s.form, {0, 0, 200, 100}, RGB(0, 255, 0));
    HalfBlock b(s.form, {40, 0, 140, 100}, RGB(0, 0, 255));
    // Composed: the form's picture with both.
    DibCanvas composed(200, 100);
    static_cast<FormWindow*>(s.form.peer())->paintBackground(composed.dc());
    paintDrawnChildren(s.form, composed.dc());
    struct Case {
        int x;
        uint32_t rgb;
    };
    for (Case c : {Case{10, 0x00FF00}, Case{45, 0x0000FF}, Case{89, 0x0000FF}, Case{95, 0x00FF00}, Case{120, 0xFF0000},
                   Case{170, 0xFF0000}})
        EXPECT_EQ(composed.rgbAt(c.x, 50), c.rgb) << "x " << c.x;

    // Directly, outside a composition: the same, in B's coordinates.
    DibCanvas behindB(100, 100, 0x123456);
    PaintParentBackground(b, behindB.dc());
    EXPECT_EQ(behindB.rgbAt(5, 50), 0x00FF00u);
    EXPECT_EQ(behindB.rgbAt(55, 50), 0x00FF00u);
    EXPECT_EQ(behindB.rgbAt(65, 50), 0xFF0000u);
    EXPECT_EQ(behindB.rgbAt(99, 99), 0xFF0000u);
}

TEST(DrawnControls, HiddenSiblingsAndLaterOnesAreNotBehind) {
    Scene s;
    HalfBlock hidden(s.form, {0, 0, 100, 100}, RGB(0, 255, 0));
    HalfBlock b(s.form, {0, 0, 100, 100}, RGB(0, 0, 255));
    HalfBlock later(s.form, {0, 0, 100, 100}, RGB(255, 255, 0));
    hidden.setVisible(false);
    DibCanvas behindB(100, 100);
    PaintParentBackground(b, behindB.dc());
    EXPECT_EQ(behindB.rgbAt(10, 10), 0xFF0000u);

    GraphicControl orphan(nullptr);
    orphan.setBounds(0, 0, 10, 10);
    DibCanvas untouched(10, 10, 0x123456);
    PaintParentBackground(orphan, untouched.dc());
    EXPECT_EQ(untouched.rgbAt(5, 5), 0x123456u);
}

TEST(DrawnControls, BlendWithColorMixesTheBackgroundEvenlyInsideTheRectOnly) {
    Scene s;
    HalfBlock b(s.form, {20, 20, 60, 60}, RGB(0, 0, 255));
    DibCanvas face(40, 40, 0x000000);
    BlendWithColor(face.dc(), {1, 1, 39, 39}, b, 0x00FF0000);  // blue over the red form
    uint32_t mixed = face.rgbAt(20, 20);
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 127, 1);
    EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 1);
    EXPECT_EQ(face.rgbAt(0, 0), 0u);  // the frame line outside the rect is left alone
}

TEST(DrawnControls, AnOffscreenBitmapOfAKeptSizeStartsFilledAndWithTheDcAsNew) {
    // The first user leaves pixels, an origin, a clip, a font and a text colour
    // behind; a later bitmap of the same size may be the same surface again.
    constexpr int w = 23, h = 7;
    HDC used = nullptr;
    {
        OffscreenBitmap first(w, h);
        ASSERT_TRUE(first.valid());
        used = first.dc();
        GdiObject brush(CreateSolidBrush(RGB(1, 2, 3)));
        RECT all{0, 0, w, h};
        FillRect(first.dc(), &all, static_cast<HBRUSH>(brush.get()));
        SetViewportOrgEx(first.dc(), 5, 3, nullptr);
        IntersectClipRect(first.dc(), 0, 0, 2, 2);
        SetTextColor(first.dc(), RGB(9, 9, 9));
        SelectObject(first.dc(), GetStockObject(ANSI_FIXED_FONT));
    }
    for (uint32_t fill : {0x000000u, 0x336699u}) {
        OffscreenBitmap again(w, h, fill);
        ASSERT_TRUE(again.valid());
        SCOPED_TRACE(again.dc() == used ? "the same surface" : "a new surface");
        EXPECT_EQ(again.rgbAt(0, 0), fill);
        EXPECT_EQ(again.rgbAt(w - 1, h - 1), fill);
        POINT origin{-1, -1};
        GetViewportOrgEx(again.dc(), &origin);
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
        RECT clip{};
        EXPECT_EQ(GetClipBox(again.dc(), &clip), SIMPLEREGION);
        EXPECT_EQ(clip.right, w);
        EXPECT_EQ(GetTextColor(again.dc()), RGB(0, 0, 0));
        EXPECT_NE(GetCurrentObject(again.dc(), OBJ_FONT), GetStockObject(ANSI_FIXED_FONT));
        // Drawing lands in this bitmap's pixels.
        SetPixel(again.dc(), 4, 2, RGB(0x10, 0x20, 0x30));
        EXPECT_EQ(again.rgbAt(4, 2), 0x102030u);
    }
}
