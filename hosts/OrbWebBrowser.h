#pragma once
// A page control that shows web pages through the system's browser control,
// with an optional navigation bar above the page. Control-interaction actions
// find it by its IAName and navigate it.
#include <cstdint>
#include <string>

#include "core/Control.h"

namespace orb {

enum class TOrbWebBrowserControlBarStyle : int32_t { awbFull, awbMini, awbNone };
const EnumType& webBrowserControlBarStyleType();

class TOrbWebBrowser : public WinControl {
public:
    explicit TOrbWebBrowser(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    TOrbWebBrowserControlBarStyle controlBarStyle() const { return controlBarStyle_; }
    void setControlBarStyle(TOrbWebBrowserControlBarStyle v);
    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override;

    std::wstring url;
    bool showMenu = true;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

private:
    void repaint() { notify(ControlChange::Repaint); }

    TOrbWebBrowserControlBarStyle controlBarStyle_ = TOrbWebBrowserControlBarStyle::awbNone;
    bool designMode_ = false;
};

}  // namespace orb
