/*
 * Wraps a COM object's dispatch interface as a HostedObject, so members are reached by name rather
 * than by a compiled interface. put, get and call all go through invoke. invoke looks up the
 * member's DISPID, turns the HostedValue arguments into variants with toVariant, calls Invoke, and
 * turns the answer back with toValue. Objects cross the boundary both ways: another DispatchObject
 * passes its own IDispatch, and an IDispatch that comes back is wrapped in a new DispatchObject.
 */
#include "hosts/win/DispatchObject.h"

#include <vector>

namespace orb {

bool DispatchObject::toValue(const VARIANT& v, HostedValue& value) {
    switch (v.vt) {
        case VT_EMPTY: value = std::monostate{}; return true;
        // Any non-zero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
        case VT_BOOL: value = v.boolVal != VARIANT_FALSE; return true;
        // Every integer kind, signed or unsigned and of any width, is cast to int32_t. No range
        // check is made.
        case VT_I1: value = static_cast<int32_t>(v.cVal); return true;
        case VT_UI1: value = static_cast<int32_t>(v.bVal); return true;
        case VT_I2: value = static_cast<int32_t>(v.iVal); return true;
        case VT_UI2: value = static_cast<int32_t>(v.uiVal); return true;
        case VT_I4: value = static_cast<int32_t>(v.lVal); return true;
        case VT_UI4: value = static_cast<int32_t>(v.ulVal); return true;
        case VT_INT: value = static_cast<int32_t>(v.intVal); return true;
        case VT_UINT: value = static_cast<int32_t>(v.uintVal); return true;
        case VT_BSTR: value = Bstr::text(v.bstrVal); return true;
        case VT_DISPATCH: {
            // A null dispatch pointer still succeeds, as an empty object pointer.
            if (!v.pdispVal) {
                value = std::shared_ptr<HostedObject>();
                return true;
            }
            // The reference added here is the one given to adopt. The new wrapper then holds a
            // reference of its own, apart from the one the variant keeps.
            v.pdispVal->AddRef();
            value =
                std::shared_ptr<HostedObject>(std::make_shared<DispatchObject>(ComPtr<IDispatch>::adopt(v.pdispVal)));
            return true;
        }
        default: return false;
    }
}

void DispatchObject::toVariant(const HostedValue& value, Variant& v) {
    // Clearing first means a monostate value, or a kind with no branch below, leaves the variant
    // empty.
    v.clear();
    if (auto* b = std::get_if<bool>(&value)) {
        v.vt = VT_BOOL;
        v.boolVal = *b ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (auto* i = std::get_if<int32_t>(&value)) {
        v.vt = VT_I4;
        v.lVal = *i;
    } else if (auto* s = std::get_if<std::wstring>(&value)) {
        // Without ole() no BSTR can be allocated, so the variant stays empty.
        if (!ole()) return;
        v.vt = VT_BSTR;
        v.bstrVal = ole()->SysAllocStringLen(s->data(), static_cast<UINT>(s->size()));
    } else if (auto* o = std::get_if<std::shared_ptr<HostedObject>>(&value)) {
        // Only another DispatchObject can be passed on. Any other HostedObject, like a null one,
        // becomes a VT_DISPATCH holding null.
        auto* d = dynamic_cast<DispatchObject*>(o->get());
        v.vt = VT_DISPATCH;
        v.pdispVal = d ? d->dispatch_.get() : nullptr;
        // The variant gets its own reference, so that Variant can release it when it is cleared.
        if (v.pdispVal) v.pdispVal->AddRef();
    }
}

bool DispatchObject::invoke(std::string_view name, WORD flags, std::initializer_list<HostedValue> arguments,
                            HostedValue* result) {
    if (!dispatch_ || !ole()) return false;
    // Each char is widened by itself, which only maps plain ASCII member names correctly.
    std::wstring wide(name.begin(), name.end());
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;

    // Arguments go in last first.
    std::vector<Variant> args(arguments.size());
    size_t n = arguments.size();
    // IDispatch expects arguments last first. With {a, b, c}, n starts at 3: a goes to args[2], b
    // to args[1] and c to args[0].
    for (const HostedValue& a : arguments) toVariant(a, args[--n]);
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.cArgs = static_cast<UINT>(args.size());
    params.rgvarg = args.empty() ? nullptr : args.data();
    // Property puts must name their value argument DISPID_PROPERTYPUT, or Invoke rejects the call.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &putId;
    }
    Variant answer;
    EXCEPINFO error{};
    UINT badArgument = 0;
    HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &answer, &error, &badArgument);
    // The exception strings are freed whether or not the call failed, since Invoke may fill them
    // in either case.
    if (error.bstrDescription) ole()->SysFreeString(error.bstrDescription);
    if (error.bstrSource) ole()->SysFreeString(error.bstrSource);
    if (error.bstrHelpFile) ole()->SysFreeString(error.bstrHelpFile);
    if (FAILED(hr)) return false;
    // With no result wanted, success rests only on the HRESULT. Otherwise an answer of a kind
    // toValue cannot map makes the call fail.
    return !result || toValue(answer, *result);
}

bool DispatchObject::put(std::string_view property, const HostedValue& value) {
    // An object goes by reference where the component takes it no other way.
    if (invoke(property, DISPATCH_PROPERTYPUT, {value}, nullptr)) return true;
    // The by-reference retry happens only for object values, and only after a plain put fails.
    return std::holds_alternative<std::shared_ptr<HostedObject>>(value) &&
           invoke(property, DISPATCH_PROPERTYPUTREF, {value}, nullptr);
}

bool DispatchObject::get(std::string_view property, HostedValue& value) {
    return invoke(property, DISPATCH_PROPERTYGET, {}, &value);
}

bool DispatchObject::call(std::string_view method, std::initializer_list<HostedValue> arguments, HostedValue* result) {
    // Passing both flags lets call read a property as well as run a method.
    return invoke(method, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, result);
}

}  // namespace orb
