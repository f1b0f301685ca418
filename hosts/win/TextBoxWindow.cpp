/*
 * Hosts a read-only multi-line EDIT for the text box and a rich edit for the rich text control,
 * each inside its own child window. createEdit builds the edit from the control's properties and
 * sizes it to fill the window, inside a flat frame when there is one. The edit is built again
 * whenever the border moves into or out of the flat style. The text box subclasses its edit
 * through editProc and finds itself again through a window property. This lets see-through,
 * gradient, glyph or partly opaque backgrounds be composed off-screen beneath the edit's own text.
 * The rich edit streams in its source when the source's version changes, and opens clicked links
 * through the form's action system.
 */
#include "hosts/win/TextBoxWindow.h"

#include <richedit.h>

#include <algorithm>

#include "actions/ActionSystem.h"
#include "app/OrbForm.h"
#include "framework/Colors.h"
#include "framework/CursorTable.h"
#include "framework/DrawnControl.h"
#include "framework/Fonts.h"
#include "framework/OffscreenBitmap.h"
#include "framework/SystemLibrary.h"
#include "graphics/win/GradFillWin.h"
#include "graphics/win/OrbGraphics.h"
#include "hosts/OrbRichEdit.h"
#include "hosts/OrbTextBox.h"

namespace orb {

namespace {

// Window property that links an edit window back to its TextBoxWindow for editProc.
constexpr wchar_t kBoxProp[] = L"OrbTextBox";
constexpr int kFlatInset = 2;  // the flat frame takes the place of the system's two-pixel border

DWORD scrollStyle(TScrollStyle s) {
    DWORD style = 0;
    if (s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth) style |= WS_VSCROLL;
    if (s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth) style |= WS_HSCROLL;
    return style;
}

DWORD alignmentStyle(TAlignment a) {
    return a == TAlignment::taRightJustify ? ES_RIGHT : a == TAlignment::taCenter ? ES_CENTER : ES_LEFT;
}

// The edit fills the box, inside the flat frame when there is one.
void fillWithEdit(HWND box, HWND edit, bool flat) {
    RECT c;
    GetClientRect(box, &c);
    const int inset = flat ? kFlatInset : 0;
    // Sizes are clamped at 0: a flat box with a 3-pixel client area gives max(0, 3 - 4) = 0.
    MoveWindow(edit, inset, inset, std::max(0, static_cast<int>(c.right) - 2 * inset),
               std::max(0, static_cast<int>(c.bottom) - 2 * inset), TRUE);
}

}  // namespace

// Draws two one-pixel rings, the outer in frameColor and the inner in boxColor, filling the
// two-pixel inset that fillWithEdit leaves.
void PaintFlatFrame(HDC dc, int w, int h, uint32_t frameColor, uint32_t boxColor) {
    RECT outer{0, 0, w, h}, inner{1, 1, w - 1, h - 1};
    GdiObject frame(CreateSolidBrush(colorToRgb(frameColor)));
    GdiObject box(CreateSolidBrush(colorToRgb(boxColor)));
    FrameRect(dc, &outer, static_cast<HBRUSH>(frame.get()));
    FrameRect(dc, &inner, static_cast<HBRUSH>(box.get()));
}

// --- text box ---------------------------------------------------------------

TextBoxWindow::TextBoxWindow(TOrbTextBox& box, HWND parent) : ChildWindow(box, parent), box_(box) { createEdit(); }

TextBoxWindow::~TextBoxWindow() {
    if (edit_) DestroyWindow(edit_);
}

void TextBoxWindow::createEdit() {
    if (edit_) DestroyWindow(edit_);
    const bool flat = box_.exBorderStyle() == TOrbTextBoxBorderStyle::atbFlat;
    DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | scrollStyle(box_.scrollBars) |
                  alignmentStyle(box_.alignment) | (box_.wordWrap ? 0 : ES_AUTOHSCROLL) |
                  (box_.hideSelection ? 0 : ES_NOHIDESEL);
    // Only the normal border uses the system's client edge; the flat frame is painted by
    // paintWindow instead.
    DWORD exStyle = box_.exBorderStyle() == TOrbTextBoxBorderStyle::atbNormal ? WS_EX_CLIENTEDGE : 0;
    edit_ =
        CreateWindowExW(exStyle, L"EDIT", L"", style, 0, 0, 0, 0, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    // The property must be in place before the procedure is swapped, because editProc falls back
    // to DefWindowProcW when it finds none.
    SetPropW(edit_, kBoxProp, this);
    editDefault_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextBoxWindow::editProc)));
    // font_ owns the font handle so that it outlives the edit's use of it.
    font_ = createFont(box_.font());
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    flat_ = flat;
    // Clearing shown_ makes syncText write the text into the new edit even when the text is
    // unchanged.
    shown_.clear();
    syncText();
    layout();
}

void TextBoxWindow::layout() { fillWithEdit(hwnd(), edit_, flat_); }

void TextBoxWindow::syncText() {
    std::wstring text = box_.text();
    if (text == shown_) return;
    shown_ = std::move(text);
    SetWindowTextW(edit_, shown_.c_str());
    // A single line drops its scroll bars.
    if (box_.singleLine()) ShowScrollBar(edit_, SB_BOTH, FALSE);
}

// Any of these cases means the edit cannot paint its own solid background.
bool TextBoxWindow::customBackground() const {
    return box_.transparent() || box_.fillStyle() == TOrbFillStyle::afsGradient ||
           (box_.fillStyle() == TOrbFillStyle::afsGlyph && !box_.glyph.empty()) || box_.opacity() < 100;
}

void TextBoxWindow::changed(ControlChange what) {
    ChildWindow::changed(what);
    const bool flat = box_.exBorderStyle() == TOrbTextBoxBorderStyle::atbFlat;
    // The border style is checked before the switch, so a rebuilt edit receives the layout and
    // font handling that follow.
    if (flat != static_cast<bool>(flat_)) {
        // Into or out of the flat frame: the edit is made again with its new border.
        createEdit();
    }
    switch (what) {
        case ControlChange::Bounds: layout(); break;
        case ControlChange::Font:
            font_ = createFont(box_.font());
            SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
            break;
        case ControlChange::Caption:
        case ControlChange::Repaint: syncText(); break;
        default: break;
    }
    // What lies behind a see-through box may have changed with anything.
    InvalidateRect(edit_, nullptr, FALSE);
}

// The box's own surface is a solid fill, with the flat frame drawn over it when one is set.
void TextBoxWindow::paintWindow(HDC dc, int w, int h) {
    RECT all{0, 0, w, h};
    GdiObject brush(CreateSolidBrush(colorToRgb(box_.color())));
    FillRect(dc, &all, static_cast<HBRUSH>(brush.get()));
    if (flat_) PaintFlatFrame(dc, w, h, box_.borderColor(), box_.color());
}

void TextBoxWindow::paintFill(HDC dc, int w, int h) {
    RECT r{0, 0, w, h};
    if (box_.fillStyle() == TOrbFillStyle::afsGradient) {
        GradFill(dc, r, box_.gradBeginColor(), box_.gradEndColor(), box_.gradStyle());
    } else if (box_.fillStyle() == TOrbFillStyle::afsGlyph && !box_.glyph.empty()) {
        TileGraphic(dc, r, *box_.glyph.graphic());
    } else {
        GdiObject brush(CreateSolidBrush(colorToRgb(box_.color())));
        FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
    }
}

void TextBoxWindow::paintBackground(HDC dc, int w, int h) {
    // An opaque box that is not see-through just gets its fill.
    if (!box_.transparent() && box_.opacity() >= 100) return paintFill(dc, w, h);
    // What lies beneath the edit's client area: the box's own place on its
    // parent, taken as far in as the border reaches.
    RECT client;
    GetClientRect(edit_, &client);
    POINT origin{0, 0};
    // The edit's client origin in box coordinates is the offset into the box-sized picture of what
    // lies beneath.
    MapWindowPoints(edit_, hwnd(), &origin, 1);
    OffscreenBitmap beneath(box_.width(), box_.height());
    PaintParentBackground(box_, beneath.dc());
    OffscreenBitmap under(w, h);
    BitBlt(under.dc(), 0, 0, w, h, beneath.dc(), origin.x, origin.y, SRCCOPY);
    if (box_.transparent()) {
        BitBlt(dc, 0, 0, w, h, under.dc(), 0, 0, SRCCOPY);
        return;
    }
    OffscreenBitmap fill(w, h);
    BitBlt(fill.dc(), 0, 0, w, h, under.dc(), 0, 0, SRCCOPY);
    paintFill(fill.dc(), w, h);
    // Pending GDI drawing is finished before the bitmaps are released and read for blending.
    GdiFlush();
    OffscreenBitmap::Released a(under), b(fill);
    // Opacity 75 passes (100 - 75) * 255 / 100 = 63 to BlendBitmaps.
    BlendBitmaps(under.bitmap(), fill.bitmap(), dc, (100 - box_.opacity()) * 255 / 100);
}

void TextBoxWindow::paintEdit(HDC dc, int w, int h) {
    paintBackground(dc, w, h);
    // The edit draws its text alone: its colour messages answer a see-through background.
    CallWindowProcW(editDefault_, edit_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

LRESULT CALLBACK TextBoxWindow::editProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<TextBoxWindow*>(GetPropW(hwnd, kBoxProp));
    // Once the property has been removed, messages go to DefWindowProcW.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    const WNDPROC original = self->editDefault_;
    switch (msg) {
        case WM_ERASEBKGND:
            // Reporting the background as erased leaves the whole of it to the composed WM_PAINT.
            if (self->customBackground()) return 1;
            break;
        case WM_PAINT:
            if (self->customBackground()) {
                // The whole client area composed off-screen, so no solid box shows behind the text.
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                RECT c;
                GetClientRect(hwnd, &c);
                OffscreenBitmap picture(c.right, c.bottom);
                self->paintEdit(picture.dc(), c.right, c.bottom);
                BitBlt(dc, 0, 0, c.right, c.bottom, picture.dc(), 0, 0, SRCCOPY);
                EndPaint(hwnd, &ps);
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            LRESULT r = CallWindowProcW(original, hwnd, msg, wp, lp);
            // The caret is hidden in this read-only box; in design mode focus is given up again at
            // once.
            HideCaret(hwnd);
            if (self->box_.designMode()) SetFocus(nullptr);
            return r;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_MOUSEWHEEL:
        case WM_KEYDOWN: {
            // The edit scrolls by moving its pixels, which would drag a see-through background along.
            LRESULT r = CallWindowProcW(original, hwnd, msg, wp, lp);
            if (self->customBackground()) InvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
        case WM_NCDESTROY:
            // WM_NCDESTROY puts back the original procedure and removes the property, then still
            // passes the message on to the original.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            RemovePropW(hwnd, kBoxProp);
            break;
        default: break;
    }
    return CallWindowProcW(original, hwnd, msg, wp, lp);
}

bool TextBoxWindow::message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    // A read-only EDIT asks its parent, this window, for colours through WM_CTLCOLORSTATIC.
    if ((msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLOREDIT) && reinterpret_cast<HWND>(lp) == edit_) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, colorToRgb(box_.font().color));
        if (customBackground()) {
            SetBkMode(dc, TRANSPARENT);
            result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        } else {
            SetBkColor(dc, colorToRgb(box_.color()));
            // The brush is kept in brush_ so that the handle returned to the edit stays valid
            // after this returns.
            brush_ = GdiObject(CreateSolidBrush(colorToRgb(box_.color())));
            result = reinterpret_cast<LRESULT>(brush_.get());
        }
        return true;
    }
    // A resize also relays out the edit, and false lets normal handling continue.
    if (msg == WM_SIZE) layout();
    return false;
}

// --- rich text --------------------------------------------------------------

namespace {

// The rich-edit class of the newest library the system has; none without one.
const wchar_t* richEditClass() {
    // The class is chosen once per process, with msftedit.dll preferred over riched20.dll.
    static const wchar_t* name = []() -> const wchar_t* {
        if (systemLibrary(L"msftedit.dll")) return L"RICHEDIT50W";
        if (systemLibrary(L"riched20.dll")) return L"RichEdit20W";
        return nullptr;
    }();
    return name;
}

struct SourceReader {
    const std::string* source;
    size_t position;
};

// Copies up to wanted bytes from the current position and moves the position on; once the source
// is used up, given becomes 0 and the stream ends.
DWORD CALLBACK readSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* reader = reinterpret_cast<SourceReader*>(cookie);
    const size_t n = std::min(static_cast<size_t>(wanted), reader->source->size() - reader->position);
    std::copy_n(reader->source->data() + reader->position, n, buffer);
    reader->position += n;
    *given = static_cast<LONG>(n);
    return 0;
}

}  // namespace

RichEditWindow::RichEditWindow(TOrbRichEdit& rich, HWND parent) : ChildWindow(rich, parent), rich_(rich) {
    createEdit();
}

RichEditWindow::~RichEditWindow() {
    if (edit_) DestroyWindow(edit_);
}

void RichEditWindow::createEdit() {
    if (edit_) DestroyWindow(edit_);
    edit_ = nullptr;
    flat_ = rich_.exBorderStyle() == TOrbTextBoxBorderStyle::atbFlat;
    const wchar_t* cls = richEditClass();
    if (!cls) return;
    DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | scrollStyle(rich_.scrollBars) |
                  alignmentStyle(rich_.alignment) | (rich_.readOnly ? ES_READONLY : 0) |
                  (rich_.hideScrollBars ? 0 : ES_DISABLENOSCROLL) | (rich_.hideSelection ? 0 : ES_NOHIDESEL) |
                  (rich_.wordWrap ? 0 : ES_AUTOHSCROLL);
    DWORD exStyle = rich_.exBorderStyle() == TOrbTextBoxBorderStyle::atbNormal ? WS_EX_CLIENTEDGE : 0;
    edit_ = CreateWindowExW(exStyle, cls, L"", style, 0, 0, 0, 0, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!edit_) return;
    font_ = createFont(rich_.font());
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageW(edit_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colorToRgb(rich_.color())));
    SendMessageW(edit_, EM_AUTOURLDETECT, rich_.autoURLDetect ? TRUE : FALSE, 0);
    SendMessageW(edit_, EM_SETEVENTMASK, 0, ENM_LINK);
    // No target device: lines wrap at the window's edge.
    if (rich_.wordWrap) SendMessageW(edit_, EM_SETTARGETDEVICE, 0, 0);
    // Setting the version one below the current one makes syncSource always stream into a freshly
    // made edit.
    shownVersion_ = rich_.shownVersion() - 1;
    syncSource();
    layout();
}

void RichEditWindow::layout() { fillWithEdit(hwnd(), edit_, flat_); }

void RichEditWindow::syncSource() {
    if (!edit_ || rich_.shownVersion() == shownVersion_) return;
    shownVersion_ = rich_.shownVersion();
    const std::string& source = rich_.shownSource();
    SourceReader reader{&source, 0};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&reader), 0, &readSource};
    // A source that starts with "{\rtf" is read as RTF, and anything else as plain text.
    const bool rtf = source.rfind("{\\rtf", 0) == 0;
    SendMessageW(edit_, EM_STREAMIN, rtf ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&stream));
    // After loading, the caret and the view go back to the start.
    SendMessageW(edit_, EM_SETSEL, 0, 0);
    SendMessageW(edit_, WM_VSCROLL, SB_TOP, 0);
}

void RichEditWindow::changed(ControlChange what) {
    ChildWindow::changed(what);
    if ((rich_.exBorderStyle() == TOrbTextBoxBorderStyle::atbFlat) != static_cast<bool>(flat_)) createEdit();
    if (what == ControlChange::Bounds) layout();
    if (what == ControlChange::Repaint) syncSource();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void RichEditWindow::paintWindow(HDC dc, int w, int h) {
    RECT all{0, 0, w, h};
    GdiObject brush(CreateSolidBrush(colorToRgb(rich_.color())));
    FillRect(dc, &all, static_cast<HBRUSH>(brush.get()));
    if (flat_) PaintFlatFrame(dc, w, h, rich_.borderColor(), rich_.color());
}

std::wstring RichEditWindow::linkText(LONG first, LONG last) const {
    // An empty or reversed range, or one over 4096 characters, gives an empty string. The buffer
    // has room for the terminator and is cut to the count the edit returns.
    if (last <= first || last - first > 4096) return {};
    std::wstring text(static_cast<size_t>(last - first) + 1, L'\0');
    TEXTRANGEW range{{first, last}, text.data()};
    text.resize(static_cast<size_t>(SendMessageW(edit_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    return text;
}

bool RichEditWindow::message(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    if (msg == WM_SIZE) layout();
    if (msg != WM_NOTIFY || !edit_) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lp);
    // Only link notifications from this window's own edit are handled.
    if (header->hwndFrom != edit_ || header->code != EN_LINK) return false;
    const auto* link = reinterpret_cast<const ENLINK*>(lp);
    // Links are not handled in design mode.
    if (rich_.designMode()) return false;
    if (link->msg == WM_SETCURSOR) {
        TOrbForm* form = formOf(rich_);
        HCURSOR hand = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
        // The form's hot cursor is used when one is set, and otherwise the system hand.
        SetCursor(form && !form->orbHotCursor.isEmpty() ? CursorTable::screen().get(kCursorSlotHot) : hand);
        result = 1;
        return true;
    }
    if (link->msg == WM_LBUTTONUP) {
        const std::wstring address = linkText(link->chrg.cpMin, link->chrg.cpMax);
        TOrbForm* form = formOf(rich_);
        // A link opens only when it has text and the form has an action system.
        if (!address.empty() && form && form->actionSystem())
            form->actionSystem()->shellExecute(L"open", address, L"", L"", 1 /* shown normally */);
        result = 0;
        return true;
    }
    return false;
}

}  // namespace orb
