/*
 * Asks for one line of text in a small modal window. InputDialog builds a TModalDialog, whose
 * constructor creates the window and its four controls at fixed places, then runs it until OK or
 * Cancel closes it with mrOk or mrCancel. The edit text is read afterwards, while the dialog
 * object still exists.
 */
#include "actions/win/OrbUtils.h"

#include "app/win/OrbModalForm.h"
#include "framework/Fonts.h"

namespace orb {

namespace {

// The client area the fixed control rectangles are laid out in: the edit line spans 8 to 292,
// leaving 8 on each side of 300, and the buttons at 55–130 and 170–245 leave 55 on each side.
constexpr int kClientWidth = 300, kClientHeight = 90;
constexpr int kEditId = 100, kPromptId = 101;

// A plain system-styled dialog: prompt, one edit line, OK and Cancel.
class TModalDialog final : public TOrbModalForm {
public:
    TModalDialog(Component* owner, const std::wstring& caption, const std::wstring& prompt, bool masked,
                 const std::wstring& text)
        : TOrbModalForm(owner) {
        Font face;
        face.charset = DEFAULT_CHARSET;
        face.color = kClWindowText;
        face.height = -11;
        face.name = "Tahoma";
        face.style = 0;
        ApplyVistaFont(face);
        setFont(createFont(face));
        setColor(GetSysColor(COLOR_BTNFACE));

        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
        const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        RECT frame{0, 0, kClientWidth, kClientHeight};
        // Grows the client rectangle to the outer window size for this style, so the client area
        // stays exactly 300 by 90; the window is then centred on the primary screen.
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        int w = frame.right - frame.left, h = frame.bottom - frame.top;
        int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        createWindow(style, exStyle, caption, RECT{x, y, x + w, y + h});

        // Creation order is the tab order: the prompt's accelerator moves on to the edit line after it.
        SIZE promptSize = measure(prompt);
        child(L"STATIC", prompt, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, {8, 8, 8 + promptSize.cx, 8 + promptSize.cy},
              kPromptId);
        edit_ = child(L"EDIT", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (masked ? ES_PASSWORD : 0),
                      WS_EX_CLIENTEDGE, {8, 26, 8 + 284, 26 + 21}, kEditId);
        if (masked) SendMessageW(edit_, EM_SETPASSWORDCHAR, L'*', 0);
        child(L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {55, 57, 55 + 75, 57 + 25},
              IDOK);
        child(L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, {170, 57, 170 + 75, 57 + 25},
              IDCANCEL);
        // Selects the whole starting text, so typing replaces it.
        SendMessageW(edit_, EM_SETSEL, 0, -1);
        focus_ = edit_;  // takes the focus when the dialog first becomes active
    }

    std::wstring editText() const {
        // One extra character for the terminator GetWindowTextW writes; the resize then keeps only
        // the characters it copied, so an empty edit line gives an empty string.
        std::wstring s(static_cast<size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
        s.resize(static_cast<size_t>(GetWindowTextW(edit_, s.data(), static_cast<int>(s.size()))));
        return s;
    }

protected:
    // Tab, Enter, Escape and accelerators work as in any dialog.
    bool preTranslate(MSG& msg) override { return IsDialogMessageW(hwnd(), &msg) != FALSE; }

    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_COMMAND:
                if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
                    close(LOWORD(wp) == IDOK ? mrOk : mrCancel);
                    return 0;
                }
                break;
            // Tells the dialog-key handling that OK is the default button, so Enter sends IDOK.
            case DM_GETDEFID: return MAKELRESULT(IDOK, DC_HASDEFID);
            case WM_NEXTDLGCTL: {
                // The dialog keys (Tab, accelerators) move the focus through this message.
                HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(hwnd(), GetFocus(), wp != 0);
                if (target) {
                    SetFocus(target);
                    if (target == edit_) SendMessageW(edit_, EM_SETSEL, 0, -1);
                }
                return 0;
            }
            case WM_ACTIVATE:
                // Coming back to the dialog puts the caret back where it was.
                if (LOWORD(wp) == WA_INACTIVE) {
                    focus_ = GetFocus();
                } else if (focus_ && IsChild(hwnd(), focus_)) {
                    SetFocus(focus_);
                    return 0;
                }
                break;
            default: break;
        }
        return TOrbModalForm::handleMessage(msg, wp, lp);
    }

private:
    // The id travels in the menu parameter, which is how WM_COMMAND later reports IDOK and
    // IDCANCEL; every control gets the dialog's font.
    HWND child(const wchar_t* cls, const std::wstring& text, DWORD style, DWORD exStyle, RECT r, int id) {
        HWND h = CreateWindowExW(exStyle, cls, text.c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                 nullptr);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
        return h;
    }

    // The prompt sizes itself to its text, accelerator marks left out.
    SIZE measure(const std::wstring& text) const {
        HDC dc = GetDC(hwnd());
        HGDIOBJ old = SelectObject(dc, font());
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only measures: from an empty rectangle it grows right and bottom to the
        // text's extent in the dialog font, which is selected just for the call.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(hwnd(), dc);
        return {r.right - r.left, r.bottom - r.top};
    }

    HWND edit_ = nullptr;
    HWND focus_ = nullptr;
};

}  // namespace

bool InputDialog(Component* owner, const std::wstring& caption, const std::wstring& prompt, bool masked,
                 std::wstring& text) {
    TModalDialog dialog(owner, caption, prompt, masked, text);
    // Any result other than mrOk leaves text untouched.
    if (dialog.showModal() != mrOk) return false;
    text = dialog.editText();
    return true;
}

}  // namespace orb
