#pragma once
// The window of a control that shows a system component: it holds the
// component, lays out the browser's bar, and paints the frame and the
// message with a link where the component is missing.
#include <memory>
#include <optional>
#include <string>

#include "framework/ControlPeers.h"
#include "framework/Handles.h"
#include "hosts/HostedView.h"

namespace orb {

class ActiveXHost;
class TOrbPNGButton;
class TOrbWebBrowser;
class TOrbFlash;
class TOrbPDFViewer;

class HostedViewWindow final : public ChildWindow {
public:
    HostedViewWindow(HostedView& view, HWND parent);
    ~HostedViewWindow() override;
    void changed(ControlChange what) override;

    // Where the missing-component message sits, centred in the window.
    RECT messageRect();
    void paintWindow(HDC dc, int w, int h) override;

protected:
    bool message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void layout();
    void paintFlashFrame(HDC dc, int w, int h, const TOrbFlash& flash);
    void paintMessage(HDC dc);
    bool overMessage(POINT client);
    POINT pointer() const;
    void addressEntered();
    HFONT messageFont();

    HostedView& view_;
    ActiveXHost* component_;
    TOrbWebBrowser* browser_;
    std::unique_ptr<TOrbPNGButton> back_, forward_, go_;
    HWND address_ = nullptr;
    GdiObject addressFont_, messageFont_;
    std::wstring shownAddress_;
    HWND placeholder_ = nullptr;
    bool hovered_ = false;
    std::optional<RECT> messageRect_;
};

}  // namespace orb
