#pragma once
// What the hosted components need of COM, loaded only when a menu shows one:
// the OLE libraries come from the system folder at first use, so a menu
// without web, Flash, media or PDF views never loads them. Owning wrappers
// for interface pointers, strings and variants.
#include "framework/Win32.h"

#include <ole2.h>
#include <oleauto.h>

#include <string>
#include <utility>

namespace orb {

// An owned reference to a COM interface.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already holds.
    static ComPtr adopt(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { reset(); }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For calls that hand out a new reference.
    T** put() {
        reset();
        return &p_;
    }
    template <class U>
    ComPtr<U> query(REFIID iid) const {
        ComPtr<U> out;
        if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
        return out;
    }

private:
    T* p_ = nullptr;
};

// The OLE functions, or none when the system's libraries cannot be loaded.
struct OleFunctions {
    HRESULT(WINAPI* OleInitialize)(LPVOID);
    HRESULT(WINAPI* CoCreateInstance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
    HRESULT(WINAPI* CLSIDFromProgID)(LPCOLESTR, LPCLSID);
    HRESULT(WINAPI* CreateStreamOnHGlobal)(HGLOBAL, BOOL, LPSTREAM*);
    BSTR(WINAPI* SysAllocStringLen)(const OLECHAR*, UINT);
    void(WINAPI* SysFreeString)(BSTR);
    UINT(WINAPI* SysStringLen)(BSTR);
    HRESULT(WINAPI* VariantClear)(VARIANTARG*);
    HRESULT(WINAPI* VariantCopy)(VARIANTARG*, const VARIANTARG*);
};
// Loaded and OLE started on this thread at the first call.
const OleFunctions* ole();

// An owned string of the COM allocator.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const std::wstring& s);
    ~Bstr();
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return s_; }
    // Takes the string from a variant that holds one, emptying nothing.
    static std::wstring text(BSTR s);

private:
    BSTR s_ = nullptr;
};

// An owned variant, cleared when it goes.
struct Variant : VARIANT {
    Variant() : VARIANT{} { vt = VT_EMPTY; }
    ~Variant() { clear(); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    void clear() {
        if (vt != VT_EMPTY && ole()) ole()->VariantClear(this);
        vt = VT_EMPTY;
    }
};

// A hidden window that holds components while no host window holds them.
HWND parkingWindow();

}  // namespace orb
