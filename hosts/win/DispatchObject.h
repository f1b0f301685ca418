#pragma once
// A component's members called by name through its dispatch interface.
#include "hosts/HostedObject.h"
#include "hosts/win/ComSupport.h"

namespace orb {

class DispatchObject : public HostedObject {
public:
    explicit DispatchObject(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}
    bool put(std::string_view property, const HostedValue& value) override;
    bool get(std::string_view property, HostedValue& value) override;
    bool call(std::string_view method, std::initializer_list<HostedValue> arguments, HostedValue* result) override;

    // A variant as a value: numbers, truth, text and objects; false for anything else.
    static bool toValue(const VARIANT& v, HostedValue& value);
    // A value into an empty variant.
    static void toVariant(const HostedValue& value, Variant& v);

    void reset(ComPtr<IDispatch> dispatch = nullptr) { dispatch_ = std::move(dispatch); }

private:
    bool invoke(std::string_view name, WORD flags, std::initializer_list<HostedValue> arguments, HostedValue* result);

    ComPtr<IDispatch> dispatch_;
};

}  // namespace orb
