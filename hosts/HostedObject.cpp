/*
 * Keeps the one installed component maker and runs chains of member calls on hosted objects. A
 * HostedSteps and every child made from it share one failure flag, so once any put, call or get
 * fails, every later step on the chain or its children does nothing and reads give no value. A
 * child made from a returned object keeps it alive through held_ while the child lives.
 */
#include "hosts/HostedObject.h"

namespace orb {

namespace {
HostedControlMaker& installedMaker() {
    static HostedControlMaker maker = nullptr;
    return maker;
}
}  // namespace

void SetHostedControlMaker(HostedControlMaker maker) { installedMaker() = maker; }

std::unique_ptr<HostedControl> MakeHostedControl(HostedKind kind) {
    // With no maker installed every kind gives null.
    HostedControlMaker maker = installedMaker();
    return maker ? maker(kind) : nullptr;
}

HostedSteps& HostedSteps::put(std::string_view property, const HostedValue& value) {
    if (!*failed_) *failed_ = !object_->put(property, value);
    return *this;
}

HostedSteps& HostedSteps::call(std::string_view method, std::initializer_list<HostedValue> arguments) {
    if (!*failed_) *failed_ = !object_->call(method, arguments, nullptr);
    return *this;
}

std::optional<HostedValue> HostedSteps::get(std::string_view property) {
    if (*failed_) return std::nullopt;
    HostedValue value;
    *failed_ = !object_->get(property, value);
    if (*failed_) return std::nullopt;
    return value;
}

std::shared_ptr<HostedObject> HostedSteps::object(std::string_view property) {
    std::optional<HostedValue> value = get(property);
    auto* held = value ? std::get_if<std::shared_ptr<HostedObject>>(&*value) : nullptr;
    // A property holding no object, or a null one, fails the block just as an error would.
    if (!held || !*held) {
        *failed_ = true;
        return nullptr;
    }
    return *held;
}

HostedSteps HostedSteps::childOf(std::string_view method, std::initializer_list<HostedValue> arguments) {
    std::shared_ptr<HostedObject> result;
    if (!*failed_) {
        HostedValue value;
        *failed_ = !object_->call(method, arguments, &value);
        auto* held = *failed_ ? nullptr : std::get_if<std::shared_ptr<HostedObject>>(&value);
        if (held && *held)
            result = *held;
        else
            *failed_ = true;
    }
    // A child comes back even after a failure, with no object and the same flag, so steps chained
    // on it do nothing.
    return HostedSteps(std::move(result), failed_);
}

std::optional<int32_t> HostedSteps::integer(std::string_view property) {
    std::optional<HostedValue> value = get(property);
    if (!value) return std::nullopt;
    if (auto* i = std::get_if<int32_t>(&*value)) return *i;
    // A boolean reads as 1 or 0; a string or object fails the block.
    if (auto* b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
    *failed_ = true;
    return std::nullopt;
}

std::optional<std::wstring> HostedSteps::text(std::string_view property) {
    std::optional<HostedValue> value = get(property);
    if (!value) return std::nullopt;
    if (auto* s = std::get_if<std::wstring>(&*value)) return *s;
    *failed_ = true;
    return std::nullopt;
}

}  // namespace orb
