#include "hosts/OrbWebBrowser.h"

#include <memory>

namespace orb {

const EnumType& webBrowserControlBarStyleType() {
    static const EnumType t{"TOrbWebBrowserControlBarStyle", {"awbFull", "awbMini", "awbNone"}};
    return t;
}

TOrbWebBrowser::TOrbWebBrowser(Component* owner) : WinControl(owner) { setBounds(left(), top(), 305, 185); }

void TOrbWebBrowser::setControlBarStyle(TOrbWebBrowserControlBarStyle v) {
    if (v == controlBarStyle_) return;
    controlBarStyle_ = v;
    // The bar's buttons and address box move, and the page with them.
    repaint();
}

void TOrbWebBrowser::setDesignMode(bool v) {
    if (v == designMode_) return;
    designMode_ = v;
    // Only the pointer over the missing-component label and the address box changes.
    notify(ControlChange::Cursor);
}

const ClassInfo& TOrbWebBrowser::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbWebBrowser;
        ClassBuilder<C> b("TOrbWebBrowser", &WinControl::staticClass());
        b.wide("URL", &C::url);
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
