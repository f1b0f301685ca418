#include "hosts/OrbWebBrowser.h"

#include <memory>

#include "actions/ActionDispatch.h"
#include "actions/ActionText.h"
#include "actions/OrbMacros.h"
#include "hosts/DocumentOrigin.h"

namespace orb {

namespace {

// Strips spaces, tabs, CR and LF from both ends: "  x \n" becomes "x", and all-blank input becomes
// empty.
std::wstring trimmed(const std::wstring& s) {
    size_t b = s.find_first_not_of(L" \t\r\n");
    if (b == std::wstring::npos) return {};
    return s.substr(b, s.find_last_not_of(L" \t\r\n") - b + 1);
}

bool isCommandLink(const std::wstring& address) { return lowerAscii(address.substr(0, 6)) == L"orb://"; }

}  // namespace

const EnumType& webBrowserControlBarStyleType() {
    static const EnumType t{"TOrbWebBrowserControlBarStyle", {"awbFull", "awbMini", "awbNone"}};
    return t;
}

// hh is the whole height and h is the bar's. With awbFull, w 305, hh 185 and h 20: back sits at x
// 0, forward at 20, the address at 41 (243 wide), go at 285, and the page at y 21 (164 high).
// Parts a style leaves unset keep zero size, so they report not shown.
WebBrowserLayout layoutWebBrowser(TOrbWebBrowserControlBarStyle style, int32_t w, int32_t hh, int32_t h) {
    WebBrowserLayout l;
    switch (style) {
        case TOrbWebBrowserControlBarStyle::awbFull:
            l.back = {0, 0, h, h};
            l.forward = {h, 0, h, h};
            l.address = {2 * h + 1, 0, w - 3 * h - 2, h};
            l.go = {w - h, 0, h, h};
            l.page = {0, h + 1, w, hh - h - 1};
            break;
        case TOrbWebBrowserControlBarStyle::awbMini:
            l.address = {0, 0, w - h - 1, h};
            l.go = {w - h, 0, h, h};
            l.page = {0, h + 1, w, hh - h - 1};
            break;
        case TOrbWebBrowserControlBarStyle::awbNone: l.page = {0, 0, w, hh}; break;
    }
    return l;
}

// Without a browser no hook is set and every navigation returns early. The final setUrl with an
// empty address opens about:blank.
TOrbWebBrowser::TOrbWebBrowser(Component* owner) : HostedView(owner) {
    setBounds(left(), top(), 305, 185);
    adoptHosted(MakeHostedControl(HostedKind::WebBrowser));
    if (HostedControl* browser = hosted()) {
        browser->beforeNavigate = [this](const std::wstring& target, const std::wstring& requester) {
            return beforeNavigate(target, requester);
        };
        browser->historyChanged = [this](bool forward, bool enabled) {
            (forward ? canGoForward_ : canGoBack_) = enabled;
            notify(ControlChange::Repaint);
        };
        browser->documentComplete = [this] {
            if (auto location = HostedSteps(hosted()).text("LocationURL")) shownAddress_ = *location;
            notify(ControlChange::Repaint);
        };
        browser->contextMenu = [this] { return !showMenu; };
    }
    setUrl(L"");
}

const wchar_t* TOrbWebBrowser::downloadAddress() const {
    return L"https://www.microsoft.com/windows/internet-explorer/";
}

// Navigates even when the address is unchanged, which is how home reloads url_.
void TOrbWebBrowser::setUrl(const std::wstring& v) {
    url_ = v;
    open(v);
}

void TOrbWebBrowser::setControlBarStyle(TOrbWebBrowserControlBarStyle v) {
    if (v == controlBarStyle_) return;
    controlBarStyle_ = v;
    // The bar's buttons and address box move, and the page with them.
    notify(ControlChange::Repaint);
}

void TOrbWebBrowser::setDesignMode(bool v) {
    if (v == designMode_) return;
    designMode_ = v;
    // Only the pointer over the missing-component label and the address box changes.
    notify(ControlChange::Cursor);
}

// Blank input opens about:blank. Any other address is expanded as given, not trimmed.
void TOrbWebBrowser::open(const std::wstring& address) {
    if (!hosted()) return;
    navigate(trimmed(address).empty() ? std::wstring(L"about:blank") : ExpandMacros(address));
}

// Unlike open, blank typed text does nothing.
void TOrbWebBrowser::go(const std::wstring& typed) {
    if (!trimmed(typed).empty()) navigate(ExpandMacros(typed));
}

// The link is recorded before Navigate is called, so it is in place when the browser reports the
// navigation. Only the latest link is kept.
void TOrbWebBrowser::navigate(const std::wstring& address) {
    if (!hosted()) return;
    // The menu's own command links are honoured whatever page is showing.
    if (isCommandLink(address)) ownCommandLink_ = address;
    HostedSteps(hosted()).call("Navigate", {address});
}

// The flag comes from historyChanged, so the call happens only when the browser has reported a
// page to go back to.
void TOrbWebBrowser::back() {
    if (canGoBack_) HostedSteps(hosted()).call("GoBack");
}

void TOrbWebBrowser::forward() {
    if (canGoForward_) HostedSteps(hosted()).call("GoForward");
}

void TOrbWebBrowser::refresh() { HostedSteps(hosted()).call("Refresh"); }

void TOrbWebBrowser::stop() { HostedSteps(hosted()).call("Stop"); }

// Each verb is tested on its own. Only open uses the parameter, and an unknown verb does nothing.
void TOrbWebBrowser::interact(std::wstring_view verb, const std::wstring& parameter) {
    if (verb == L"open") open(parameter);
    if (verb == L"back") back();
    if (verb == L"forward") forward();
    if (verb == L"home") home();
    if (verb == L"refresh") refresh();
    if (verb == L"stop") stop();
}

// False lets every ordinary address through, while every command link is cancelled. The recorded
// link is cleared once it matches. A page that later asks for the same address is then judged by
// its requester against the cdrom macro value, not treated as the menu.
bool TOrbWebBrowser::beforeNavigate(const std::wstring& target, const std::wstring& requester) {
    if (!isCommandLink(target)) return false;
    TOrbForm* f = form();
    if (!ownCommandLink_.empty() && target == ownCommandLink_) {
        ownCommandLink_.clear();
        if (f) HandleLink(*f, target, LinkOrigin::Menu);
    } else if (isLocalDocument(requester, processMacroValues().cdrom)) {
        if (f) HandleLink(*f, target, LinkOrigin::LocalPage);
    }
    // A page from anywhere else asked: the link goes nowhere and does nothing.
    return true;
}

const ClassInfo& TOrbWebBrowser::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbWebBrowser;
        ClassBuilder<C> b("TOrbWebBrowser", &WinControl::staticClass());
        // URL goes through setUrl, so loading a saved value navigates at once.
        b.accessor("URL", PropKind::WideString, &C::url, &C::setUrl);
        b.boolean("ShowMenu", &C::showMenu, true);
        b.accessor("ControlBarStyle", PropKind::Enum, &C::controlBarStyle, &C::setControlBarStyle,
                   TOrbWebBrowserControlBarStyle::awbNone);
        b.withEnum(webBrowserControlBarStyleType());
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.wide("IAName", &C::iaName);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
