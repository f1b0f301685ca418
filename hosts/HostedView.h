#pragma once
// What the page controls that show a system component share: the component is
// made with the control and lives as long as it; where the system lacks it, the
// control shows a message with a link to get it instead.
#include <memory>
#include <string>

#include "actions/InteractionTarget.h"
#include "app/OrbResource.h"
#include "core/Control.h"
#include "hosts/HostedObject.h"

namespace orb {

class TOrbForm;

class HostedView : public WinControl, public InteractionTarget {
public:
    using WinControl::WinControl;
    ~HostedView() override;

    // The component; none when the system does not have it.
    HostedControl* hosted() const { return hosted_.get(); }
    virtual bool designMode() const = 0;
    // The text shown where the component is missing, with its escapes decoded.
    std::wstring missingMessage() const;
    // The missing-component message was clicked: the page to get the component opens.
    void openDownloadPage();
    // The project's texts were translated: the message is read again.
    void refreshMessage() { notify(ControlChange::Caption); }
    // Whether the window behind the component is left unerased (the component covers it).
    virtual bool coversBackground() const { return false; }

protected:
    // The message's key, and the page it links to.
    virtual TextId missingTextId() const = 0;
    virtual const wchar_t* downloadAddress() const = 0;
    void adoptHosted(std::unique_ptr<HostedControl> control);
    // The component is gone for good (it failed to come back after being remade).
    void dropHosted() {
        hosted_.reset();
        notify(ControlChange::Repaint);
    }
    // The main window the control is on, for its actions; none outside one.
    TOrbForm* form() const;

private:
    std::unique_ptr<HostedControl> hosted_;
};

}  // namespace orb
