#pragma once
// The system components a page control shows its content through (the web
// browser, the Flash, media and PDF players), seen as objects whose members are
// called by name. The controls' rules are written against this, so the order in
// which they call members is checked natively against recording objects; the
// Windows layer answers it through the components' dispatch interfaces.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orb {

class HostedObject;
using HostedValue = std::variant<std::monostate, bool, int32_t, std::wstring, std::shared_ptr<HostedObject>>;

class HostedObject {
public:
    virtual ~HostedObject() = default;
    // Each answers false when the component raised an error or has no such member.
    virtual bool put(std::string_view property, const HostedValue& value) = 0;
    virtual bool get(std::string_view property, HostedValue& value) = 0;
    virtual bool call(std::string_view method, std::initializer_list<HostedValue> arguments, HostedValue* result) = 0;
};

// The components a host may make, in the order a host tries them.
enum class HostedKind { WebBrowser, Flash, MediaPlayer7, MediaPlayer6, PdfViewer7, PdfViewer4 };

// A component placed in a host: its members, and what it tells its host.
class HostedControl : public HostedObject {
public:
    // Saves every property, frees the component, makes a new one and loads them
    // back; false when the new one could not be made, and the control is then dead.
    virtual bool recreate() = 0;
    // The component's "show" verb.
    virtual void show() = 0;

    // The browser's events; a host that does not show pages leaves them unset.
    // Before a navigation: the target, and the location of the document that asks
    // for it (empty when unknown). True cancels it.
    std::function<bool(const std::wstring& target, const std::wstring& requester)> beforeNavigate;
    // Going back (false) or forward (true) became possible or impossible.
    std::function<void(bool forward, bool enabled)> historyChanged;
    std::function<void()> documentComplete;
    // The page's context menu is about to show; true keeps it hidden.
    std::function<bool()> contextMenu;
};

using HostedControlMaker = std::unique_ptr<HostedControl> (*)(HostedKind kind);
void SetHostedControlMaker(HostedControlMaker maker);
// A component of that kind from the installed maker; none without a maker or
// when the system does not have it.
std::unique_ptr<HostedControl> MakeHostedControl(HostedKind kind);

// Members called in sequence the way one guarded block runs: the first failure
// skips every later call of the block, and the block ends silently.
// A block without an object (no component) fails at once and calls nothing.
class HostedSteps {
public:
    explicit HostedSteps(HostedObject* object) : object_(object), failed_(std::make_shared<bool>(object == nullptr)) {}
    HostedSteps& put(std::string_view property, const HostedValue& value);
    HostedSteps& call(std::string_view method, std::initializer_list<HostedValue> arguments = {});
    // A property's value; none once the block has failed.
    std::optional<HostedValue> get(std::string_view property);
    std::optional<int32_t> integer(std::string_view property);
    std::optional<std::wstring> text(std::string_view property);
    // A property that holds an object; a property without one fails the block.
    std::shared_ptr<HostedObject> object(std::string_view property);
    // The object a property holds, or a method returns, called in the same block.
    HostedSteps child(std::string_view property) { return HostedSteps(object(property), failed_); }
    HostedSteps childOf(std::string_view method, std::initializer_list<HostedValue> arguments);
    bool failed() const { return *failed_; }

private:
    HostedSteps(std::shared_ptr<HostedObject> held, std::shared_ptr<bool> failed)
        : object_(held.get()), held_(std::move(held)), failed_(std::move(failed)) {}

    HostedObject* object_;
    std::shared_ptr<HostedObject> held_;
    std::shared_ptr<bool> failed_;
};

}  // namespace orb
