#pragma once
// A page control that shows web pages through the system's browser control,
// with an optional navigation bar above the page. Control-interaction actions
// find it by its IAName and navigate it.
#include <cstdint>
#include <string>

#include "core/Control.h"
#include "hosts/HostedView.h"

namespace orb {

enum class TOrbWebBrowserControlBarStyle : int32_t { awbFull, awbMini, awbNone };
const EnumType& webBrowserControlBarStyleType();

// Where the bar's parts and the page go in a browser of w x h whose address
// box is h high; a part with an empty rectangle is hidden.
struct WebBrowserLayout {
    struct Box {
        int32_t x = 0, y = 0, w = 0, h = 0;
        bool shown() const { return w > 0 || h > 0; }
    };
    Box back, forward, address, go, page;
};
WebBrowserLayout layoutWebBrowser(TOrbWebBrowserControlBarStyle style, int32_t width, int32_t height,
                                  int32_t addressHeight);

class TOrbWebBrowser : public HostedView {
public:
    explicit TOrbWebBrowser(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    const std::wstring& url() const { return url_; }
    // Navigates there at once.
    void setUrl(const std::wstring& v);
    TOrbWebBrowserControlBarStyle controlBarStyle() const { return controlBarStyle_; }
    void setControlBarStyle(TOrbWebBrowserControlBarStyle v);
    bool designMode() const override { return designMode_; }
    void setDesignMode(bool v) override;

    // What control-interaction actions ask; nothing happens without a browser.
    void open(const std::wstring& address);
    void back();
    void forward();
    void home() { setUrl(url_); }
    void refresh();
    void stop();
    // The go button or Enter in the address box, with the box's text.
    void go(const std::wstring& typed);
    void interact(std::wstring_view verb, const std::wstring& parameter) override;

    // The bar's state: what the address box shows, which history buttons work.
    const std::wstring& shownAddress() const { return shownAddress_; }
    bool canGoBack() const { return canGoBack_; }
    bool canGoForward() const { return canGoForward_; }

    bool showMenu = true;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

protected:
    TextId missingTextId() const override { return TextId::NoIE4Message; }
    const wchar_t* downloadAddress() const override;

private:
    void navigate(const std::wstring& address);
    bool beforeNavigate(const std::wstring& target, const std::wstring& requester);

    std::wstring url_, shownAddress_;
    // A command link the menu itself asked for, trusted when the browser reports it.
    std::wstring ownCommandLink_;
    TOrbWebBrowserControlBarStyle controlBarStyle_ = TOrbWebBrowserControlBarStyle::awbNone;
    bool designMode_ = false;
    bool canGoBack_ = false, canGoForward_ = false;
};

}  // namespace orb
