// The text box's backgrounds over a gradient window, read back pixel by pixel,
// and the rich-text box showing what it is given.
#include <gtest/gtest.h>

#include <richedit.h>

#include "WindowFromText.h"

#include "app/OrbForm.h"
#include "framework/DrawnControl.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/GradFillWin.h"
#include "hosts/OrbRichEdit.h"
#include "hosts/OrbTextBox.h"
#include "hosts/win/TextBoxWindow.h"

using namespace orb;

namespace {

// A window whose background runs from red to blue, with its controls' windows.
struct GradientForm : orbtest::WindowFromText {
    explicit GradientForm(const char* text) : WindowFromText(text) {
        window->setBackgroundPainter(
            [](HDC dc, const RECT& r) { GradFill(dc, r, 0x0000FF, 0xFF0000, TOrbGradFillStyle::agsLinearH); });
        // Room for the gradient behind every box, whatever size the window starts at.
        SetWindowPos(hwnd, nullptr, 0, 0, 480, 320, SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// Each of red, green and blue within tolerance.
bool within(uint32_t a, uint32_t b, int tolerance) {
    for (int s : {0, 8, 16})
        if (std::abs(channel(a, s) - channel(b, s)) > tolerance) return false;
    return true;
}

}  // namespace

TEST(TextBoxPaint, SeeThroughAndPartlySeeThroughOverAGradient) {
    GradientForm f(
        "object F: TfrmMain\n  ClientWidth = 400\n  ClientHeight = 200\n"
        "  object Clear: TOrbTextBox\n    Left = 10\n    Top = 10\n    Width = 180\n    Height = 80\n"
        "    ExBorderStyle = atbNone\n    Transparent = True\n    Text = 'Hello'\n    Font.Color = clBlack\n"
        "    Font.Height = -24\n  end\n"
        "  object Half: TOrbTextBox\n    Left = 200\n    Top = 10\n    Width = 180\n    Height = 80\n"
        "    ExBorderStyle = atbNone\n    Opacity = 50\n    Color = clWhite\n    Text = 'Hello'\n"
        "    Font.Color = clBlack\n    Font.Height = -24\n  end\nend\n");
    for (const char* name : {"Clear", "Half"}) {
        auto& box = f.get<TOrbTextBox>(name);
        auto& window = *dynamic_cast<TextBoxWindow*>(box.peer());
        OffscreenBitmap shown(180, 80), beneath(180, 80);
        window.paintEdit(shown.dc(), 180, 80);
        PaintParentBackground(box, beneath.dc());
        // Away from the text: the gradient itself, or half way to white.
        for (int x : {20, 90, 170}) {
            const uint32_t under = beneath.rgbAt(x, 70);
            const uint32_t want = std::string(name) == "Clear"
                                      ? under
                                      : (((channel(under, 16) + 255) / 2) << 16) |
                                            (((channel(under, 8) + 255) / 2) << 8) | ((channel(under, 0) + 255) / 2);
            EXPECT_TRUE(within(shown.rgbAt(x, 70), want, 3))
                << name << " x " << x << std::hex << " got " << shown.rgbAt(x, 70) << " want " << want;
        }
        // The gradient runs on under the text box, from its top to its bottom.
        EXPECT_FALSE(within(shown.rgbAt(170, 2), shown.rgbAt(170, 78), 20)) << name;
        // The text is drawn, in black, with no solid box behind it.
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) dark += shown.rgbAt(x, y) < 0x202020;
        EXPECT_GT(dark, 20) << name;
    }
}

TEST(TextBoxPaint, FlatFrameAndLoadedText) {
    GradientForm f(
        "object F: TfrmMain\n  ClientWidth = 300\n  ClientHeight = 200\n"
        "  object Box: TOrbTextBox\n    Width = 120\n    Height = 60\n    ExBorderStyle = atbFlat\n"
        "    BorderColor = $000000FF\n    Color = clWhite\n    Text = 'one'\n  end\nend\n");
    auto& box = f.get<TOrbTextBox>("Box");
    auto& window = *dynamic_cast<TextBoxWindow*>(box.peer());
    wchar_t text[32];
    GetWindowTextW(window.edit(), text, 32);
    EXPECT_STREQ(text, L"one");
    box.setText(L"two\r\nthree");
    GetWindowTextW(window.edit(), text, 32);
    EXPECT_STREQ(text, L"two\r\nthree");
    // The flat frame: the outer ring in the frame colour, the next in the box's.
    RECT r;
    GetWindowRect(window.edit(), &r);
    MapWindowPoints(nullptr, windowOf(box), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 118);
    OffscreenBitmap frame(120, 60);
    PaintFlatFrame(frame.dc(), 120, 60, box.borderColor(), box.color());
    EXPECT_EQ(frame.rgbAt(0, 30), 0xFF0000u);
    EXPECT_EQ(frame.rgbAt(1, 30), 0xFFFFFFu);
}

TEST(RichEditWindow, ShowsItsSourceAsRichOrPlainText) {
    GradientForm f(
        "object F: TfrmMain\n  ClientWidth = 300\n  ClientHeight = 200\n"
        "  object Rich: TOrbRichEdit\n    Width = 200\n    Height = 100\n"
        "    RichLines.Strings = (\n      '{\\rtf1\\ansi {\\b Bold} and plain}')\n  end\nend\n");
    auto& rich = f.get<TOrbRichEdit>("Rich");
    rich.loaded();
    auto& window = *dynamic_cast<RichEditWindow*>(rich.peer());
    ASSERT_NE(window.edit(), nullptr);
    wchar_t text[64];
    GetWindowTextW(window.edit(), text, 64);
    EXPECT_STREQ(text, L"Bold and plain");
    rich.clear();
    GetWindowTextW(window.edit(), text, 64);
    EXPECT_STREQ(text, L"");
}
