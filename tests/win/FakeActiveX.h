/*
 * Provides a test-only COM control with the four interfaces a container uses to embed, place,
 * persist and script a control, plus a class factory that creates it. Every instance appends to
 * the shared static log, so a test reads the order of the container's calls from one list across
 * instances. lastParent records where the most recent activation put the window. Lifetime follows
 * the reference count, which starts at one. The factory keeps no count of its own.
 */
#pragma once
// A small ActiveX control of our own, made in-process through a class object
// registered for the test: it writes down every call its container makes
// ("SetClientSite", "DoVerb(-5)", "SetObjectRects(0,0,50,40)"...), asks the
// container's site what a real control asks during in-place activation, puts
// a window of its own where the site says, and answers a few members by name:
// Value (a number it keeps and saves), Echo(...) (its arguments joined by "|")
// and Fail (always an error).
#include <ole2.h>
#include <ocidl.h>

#include <string>
#include <vector>

namespace orbtest {

// {5A1B0C3D-7E21-4F6A-9B0C-1D2E3F405162}
inline constexpr CLSID kFakeActiveXClass = {
    0x5a1b0c3d, 0x7e21, 0x4f6a, {0x9b, 0x0c, 0x1d, 0x2e, 0x3f, 0x40, 0x51, 0x62}};

class FakeActiveX final : public IOleObject, public IOleInPlaceObject, public IPersistStreamInit, public IDispatch {
public:
    // Shared by every instance and never cleared here, so a test empties it itself before reading
    // a sequence of calls.
    static std::vector<std::wstring> log;
    // Parent window of the most recent successful in-place activation; it keeps that value after
    // the control is deactivated or freed.
    static HWND lastParent;

    // IOleWindow is answered with the IOleInPlaceObject part, which derives from it. Each pointer
    // handed out adds a reference, and a refused interface leaves *out null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *out = static_cast<IOleObject*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
            *out = static_cast<IOleInPlaceObject*>(this);
        else if (iid == IID_IPersistStreamInit)
            *out = static_cast<IPersistStreamInit*>(this);
        else if (iid == IID_IDispatch)
            *out = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // Logs freed before deleting, so a test can see when the container let go of its last
    // reference.
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            log.push_back(L"freed");
            delete this;
        }
        return left;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
        log.push_back(site ? L"SetClientSite" : L"SetClientSite(null)");
        // The old site is released before the new one is kept, and a null site simply drops the
        // reference. The destructor releases whatever site is left.
        if (site_) site_->Release();
        site_ = site;
        if (site_) site_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override {
        *site = site_;
        if (site_) site_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override {
        log.push_back(L"Close");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) override {
        log.push_back(L"DoVerb(" + std::to_wstring(verb) + L")");
        if (verb != OLEIVERB_INPLACEACTIVATE || !site) return S_OK;
        IOleInPlaceSite* inPlace = nullptr;
        if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) return E_FAIL;
        HRESULT can = inPlace->CanInPlaceActivate();
        inPlace->OnInPlaceActivate();
        HWND parent = nullptr;
        inPlace->GetWindow(&parent);
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* document = nullptr;
        RECT position{}, clip{};
        OLEINPLACEFRAMEINFO info{};
        info.cb = sizeof info;
        inPlace->GetWindowContext(&frame, &document, &position, &clip, &info);
        if (frame) frame->Release();
        if (document) document->Release();
        inPlace->Release();
        // A refusal is acted on only after all the questions were asked, so the site sees the full
        // sequence either way. On refusal no window is made and lastParent keeps its old value.
        if (can != S_OK) return E_FAIL;
        lastParent = parent;
        // The window goes at the position rectangle, in the parent's coordinates. For example,
        // 0,0,50,40 gives a 50 by 40 window at the parent's corner.
        window_ = CreateWindowExW(0, L"STATIC", L"fake", WS_CHILD | WS_VISIBLE, position.left, position.top,
                                  position.right - position.left, position.bottom - position.top, parent, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* c) override {
        *c = kFakeActiveXClass;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* s) override {
        *s = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
        *w = window_;
        // Fails until an activation has made a window, and again after InPlaceDeactivate.
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
        log.push_back(L"InPlaceDeactivate");
        if (window_) DestroyWindow(window_);
        window_ = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT p, LPCRECT) override {
        log.push_back(L"SetObjectRects(" + std::to_wstring(p->left) + L"," + std::to_wstring(p->top) + L"," +
                      std::to_wstring(p->right) + L"," + std::to_wstring(p->bottom) + L")");
        // Right and bottom become width and height; the window is moved without repainting.
        if (window_) MoveWindow(window_, p->left, p->top, p->right - p->left, p->bottom - p->top, FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // IPersistStreamInit: the one property it keeps.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* c) override {
        *c = kFakeActiveXClass;
        return S_OK;
    }
    // S_OK means dirty, so the container is always told there is something to save.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM s) override {
        ULONG read = 0;
        // Reads the four bytes of value_. A short read still logs whatever value_ then holds, and
        // then fails.
        s->Read(&value_, sizeof value_, &read);
        log.push_back(L"Load(" + std::to_wstring(value_) + L")");
        return read == sizeof value_ ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM s, BOOL) override {
        log.push_back(L"Save");
        // Returns the stream's own result, so a failing stream fails the save.
        return s->Write(&value_, sizeof value_, nullptr);
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew() override {
        log.push_back(L"InitNew");
        return S_OK;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        // Only the first name is looked up; any argument names after it get no ids.
        const std::wstring name = names[0];
        *id = name == L"Value" ? 1 : name == L"Echo" ? 2 : name == L"Fail" ? 3 : DISPID_UNKNOWN;
        return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // Ids are taken as given. Any id other than 1 and 3 is answered as Echo, including ids
        // GetIDsOfNames never handed out.
        if (id == 3) return E_FAIL;
        if (id == 1 && (flags & DISPATCH_PROPERTYPUT)) {
            // A put needs exactly one argument of type VT_I4; any other count or type leaves
            // value_ unchanged.
            if (params->cArgs != 1 || params->rgvarg[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
            value_ = params->rgvarg[0].lVal;
            return S_OK;
        }
        if (id == 1) {
            result->vt = VT_I4;
            result->lVal = value_;
            return S_OK;
        }
        // Echo: the arguments in the order written, joined.
        std::wstring joined;
        // rgvarg holds the arguments last first, so counting down gives the written order. Echo(7,
        // true, "x") arrives as x, true, 7 and joins to 7|true|x. Argument types other than the
        // three handled add only their separator, and no arguments give an empty string.
        for (UINT i = params->cArgs; i-- > 0;) {
            const VARIANT& a = params->rgvarg[i];
            joined += joined.empty() && i == params->cArgs - 1 ? L"" : L"|";
            if (a.vt == VT_I4) joined += std::to_wstring(a.lVal);
            if (a.vt == VT_BOOL) joined += a.boolVal ? L"true" : L"false";
            if (a.vt == VT_BSTR) joined += a.bstrVal;
        }
        result->vt = VT_BSTR;
        // The string is allocated into the result variant, which the caller then owns and frees.
        result->bstrVal = SysAllocString(joined.c_str());
        return S_OK;
    }

private:
    // Private, so only Release deletes an instance.
    ~FakeActiveX() {
        if (site_) site_->Release();
    }
    // Starts at one for the creator's reference; CreateInstance gives that reference back once the
    // caller holds its own.
    ULONG refs_ = 1;
    IOleClientSite* site_ = nullptr;
    HWND window_ = nullptr;
    LONG value_ = 0;
};

// Inline definitions let this header be included in several test files without duplicate symbols.
inline std::vector<std::wstring> FakeActiveX::log;
inline HWND FakeActiveX::lastParent = nullptr;

class FakeActiveXFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = this;
        return S_OK;
    }
    // AddRef and Release answer fixed numbers and never delete the factory. Its lifetime is
    // therefore up to whoever made it, and QueryInterface hands out this without counting.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* made = new FakeActiveX;  // owned by its references from here on
        // If the interface is refused, the Release below takes the count to zero, so the object is
        // freed at once and the log shows freed.
        HRESULT hr = made->QueryInterface(iid, out);
        made->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace orbtest
