/*
 * Implements the Windows side of the action-control services, and keeps the process-wide hook
 * table that can take over parts of it. Form-level requests are forwarded to free routines, and
 * only when a form is given. Sound, picture, slide-show and IA requests go first to a set hook in
 * actionControlHooks(). The popup menu and the pointer test work in the client coordinates of the
 * window that windowOfParent finds. Both the hooks and the services are function-local statics,
 * created on first use and shared afterwards.
 */
#include "actions/ActionControlWin.h"

#include "actions/OrbAction.h"
#include "actions/OrbMacros.h"
#include "actions/OrbUtils.h"
#include "app/OrbForm.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"
#include "framework/Handles.h"

namespace orb {

namespace {

// Returns null when the control has no parent. A parent whose peer is a FormWindow gives that
// form's own hwnd; any other parent gives windowOf(parent). Both callers treat the control's left
// and top as client coordinates of this window.
HWND windowOfParent(const Control& control) {
    const WinControl* parent = control.parent();
    if (!parent) return nullptr;
    if (auto* form = dynamic_cast<const FormWindow*>(parent->peer())) return form->hwnd();
    return windowOf(*parent);
}

// Tells MenuHandle that nullptr means no menu and that a menu is released with DestroyMenu.
struct MenuTraits {
    static HMENU invalid() { return nullptr; }
    static void close(HMENU h) { DestroyMenu(h); }
};
using MenuHandle = UniqueResource<HMENU, MenuTraits>;

class WindowsServices final : public ActionControlServices {
public:
    // A set playWave hook replaces the platform call entirely, and it receives empty sounds too,
    // because the empty check comes after it.
    void playSound(const TWaveData& sound, bool wait) override {
        if (auto& hook = actionControlHooks().playWave) {
            hook(sound, wait);
            return;
        }
        if (sound.isEmpty()) return;
        // Looked up rather than linked: the sound library stays unloaded until a control has a sound.
        using PlaySoundFn = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
        // The static initializer runs once per process. If winmm or PlaySoundW cannot be found,
        // play stays null and every later sound is skipped silently.
        static const auto play = [] {
            HMODULE winmm = LoadLibraryW(L"winmm.dll");
            return winmm ? reinterpret_cast<PlaySoundFn>(reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")))
                         : nullptr;
        }();
        // The memory flag makes the first argument the sound's bytes rather than a file name, and
        // the no-default flag stops a fallback sound on failure. The wait flag picks a synchronous
        // or an asynchronous call.
        constexpr DWORD kMemory = 0x0004, kNoDefault = 0x0002, kAsync = 0x0001, kSync = 0x0000;
        if (play)
            play(reinterpret_cast<LPCWSTR>(sound.bytes().data()), nullptr,
                 kMemory | kNoDefault | (wait ? kSync : kAsync));
    }
    bool askPassword(Component* owner, const std::wstring& title, const std::wstring& prompt,
                     std::wstring& text) override {
        return InputDialog(owner, title, prompt, true, text);
    }
    // The form-level requests are dropped when form is null, because the routines they call take a
    // reference.
    void controlMusic(TOrbForm* form, TOrbBGMusicControl control) override {
        if (form) ControlBackgroundMusic(*form, control);
    }
    void performAction(TOrbForm* form, TOrbActionType kind, const std::wstring& parameter,
                       const std::wstring& secondParam, TOrbWindowMode mode) override {
        if (form) PerformAction(*form, kind, parameter, secondParam, mode);
    }
    bool launchProgram(const std::wstring& file, const std::wstring& parameters, TOrbWindowMode mode,
                       bool wait) override {
        return LaunchProgram(file, parameters, mode, wait);
    }
    void locateTarget(TOrbForm* form, TOrbActionType kind, const std::wstring& parameter,
                      const std::wstring& secondParam) override {
        if (form) LocateTarget(*form, kind, parameter, secondParam);
    }
    void handleLink(TOrbForm* form, const std::wstring& link) override {
        if (form) HandleLink(*form, link, LinkOrigin::Menu);
    }
    void showPicture(TOrbForm* form, TOrbActionControl& control) override {
        // Picture and slide show need both a hook and a form. The IA request below needs only a
        // hook.
        if (auto& hook = actionControlHooks().showPicture; hook && form) hook(*form, control);
    }
    void runSlideShow(TOrbForm* form, TOrbActionControl& control, const std::wstring& path) override {
        if (auto& hook = actionControlHooks().runSlideShow; hook && form) hook(*form, control, path);
    }
    void executeControlIA(TOrbActionControl& control) override {
        if (auto& hook = actionControlHooks().executeControlIA) hook(control);
    }
    std::wstring expandMacros(const std::wstring& text) override { return ExpandMacros(text); }

    // Returns -1 when there is no owner window, when the menu cannot be created, or when nothing
    // is chosen. Otherwise it returns a zero-based index: with three captions and the second
    // picked, the command is 2 and the result is 1.
    int showPopupMenu(TOrbActionControl& control, const std::vector<std::wstring>& captions, bool atPointer) override {
        HWND owner = windowOfParent(control);
        if (!owner) return -1;
        MenuHandle menu(CreatePopupMenu());
        if (!menu) return -1;
        // Command 0 means "nothing chosen", so items count from 1.
        for (size_t i = 0; i < captions.size(); ++i) AppendMenuW(menu.get(), MF_STRING, i + 1, captions[i].c_str());
        // The default position is the control's bottom-left corner in owner client coordinates,
        // converted to screen coordinates. atPointer replaces it with the cursor, which is already
        // in screen coordinates.
        POINT at{control.left(), control.top() + control.height()};
        if (atPointer)
            GetCursorPos(&at);
        else
            ClientToScreen(owner, &at);
        // TPM_RETURNCMD makes the call return the chosen command instead of posting it to the
        // owner. MenuHandle destroys the menu when the function returns.
        UINT chosen = static_cast<UINT>(TrackPopupMenu(
            menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
        return chosen == 0 ? -1 : static_cast<int>(chosen - 1);
    }
    // Returns false if there is no owner or if either the cursor read or the conversion fails. The
    // rectangle is half-open: with left 10 and width 20, x from 10 to 29 is inside and x = 30 is
    // not.
    bool pointerInside(const Control& control) override {
        HWND owner = windowOfParent(control);
        POINT p;
        if (!owner || !GetCursorPos(&p) || !ScreenToClient(owner, &p)) return false;
        return p.x >= control.left() && p.x < control.left() + control.width() && p.y >= control.top() &&
               p.y < control.top() + control.height();
    }
};

}  // namespace

// The services read this table on every call, so a hook set after start-up takes effect on the
// next request.
ActionControlHooks& actionControlHooks() {
    static ActionControlHooks hooks;
    return hooks;
}

ActionControlServices& platformActionControlServices() {
    static WindowsServices services;
    return services;
}

}  // namespace orb
