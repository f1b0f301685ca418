#pragma once
// Our container for one system component (an ActiveX control): it is the
// component's client site, in-place site and frame, the browser's UI handler
// and its event sink, and holds the component in a window of ours. The
// component is placed in the hidden parking window until its control's window
// exists, so a project can set it up while it is read.
#include <memory>

#include "hosts/HostedObject.h"
#include "hosts/win/ComSupport.h"
#include "hosts/win/DispatchObject.h"

namespace orb {

class ContainerSite;
class BrowserEvents;

class ActiveXHost final : public HostedControl {
public:
    // The component of that class, in place and ready; none when the system
    // lacks it or it fails to start. browserEvents: listen for the browser's events.
    static std::unique_ptr<ActiveXHost> create(const CLSID& component, bool browserEvents);
    ActiveXHost(const CLSID& component, bool browserEvents);
    ~ActiveXHost() override;
    ActiveXHost(const ActiveXHost&) = delete;
    ActiveXHost& operator=(const ActiveXHost&) = delete;

    bool put(std::string_view property, const HostedValue& value) override { return members_.put(property, value); }
    bool get(std::string_view property, HostedValue& value) override { return members_.get(property, value); }
    bool call(std::string_view method, std::initializer_list<HostedValue> arguments, HostedValue* result) override {
        return members_.call(method, arguments, result);
    }
    bool recreate() override;
    void show() override;

    // Moves the component into parent's client area at rect; a null parent parks it.
    void attach(HWND parent);
    void place(const RECT& rect);
    HWND parent() const;
    // The component's own window, when it has one.
    HWND componentWindow() const;
    const RECT& rect() const { return rect_; }

    // The page asked for a navigation (for the event sink).
    friend class BrowserEvents;
    friend class ContainerSite;

private:
    bool start(IStream* saved);
    void stop();

    CLSID clsid_;
    bool browserEvents_;
    ComPtr<IOleObject> object_;
    DispatchObject members_{nullptr};
    ComPtr<ContainerSite> site_;
    ComPtr<BrowserEvents> events_;
    DWORD eventsCookie_ = 0;
    HWND parent_ = nullptr;
    RECT rect_{0, 0, 0, 0};
};

// Where a component that takes the keyboard focus sends its host window:
// the host gives the focus to no window.
constexpr UINT kReleaseFocusMessage = WM_APP + 0x31;

}  // namespace orb
