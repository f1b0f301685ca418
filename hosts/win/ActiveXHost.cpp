/*
 * Hosts one in-process COM component inside a window. ActiveXHost creates it, hands it a
 * ContainerSite that serves as client site, in-place site, frame, control site and browser UI
 * handler, loads or initialises its state, keeps its IDispatch for property access and, when
 * asked, connects a BrowserEvents sink to its DWebBrowserEvents2 point. Both helper objects hold a
 * plain pointer back to the host; stop detaches the component and then orphans them, so calls the
 * component makes later find no host and fall back to the parking window. recreate saves the state
 * to a memory stream and restarts with it; attach and place move the component's window and
 * rectangle.
 */
#include "hosts/win/ActiveXHost.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <ocidl.h>

#include <atomic>

namespace orb {

namespace {

// Reference counting of our own COM objects: they delete themselves at the
// last release, as the components expect of whatever they hold.
template <class Self>
class Counted {
protected:
    // Returns the new count, as AddRef must.
    ULONG addRef() { return ++refs_; }
    ULONG release(Self* self) {
        // The count starts at 1, so the creator's reference is the first one; the object deletes
        // itself when the last is released.
        ULONG left = --refs_;
        if (left == 0) delete self;
        return left;
    }

private:
    std::atomic<ULONG> refs_{1};
};

// The command values that DISPID_COMMANDSTATECHANGE reports for the forward and back buttons.
constexpr long kNavigateForward = 1;  // CSC_NAVIGATEFORWARD
constexpr long kNavigateBack = 2;     // CSC_NAVIGATEBACK

}  // namespace

// One object answers for every site interface; QueryInterface hands out the base that matches the
// requested one.
class ContainerSite final : public IOleClientSite,
                            public IOleInPlaceSite,
                            public IOleInPlaceFrame,
                            public IOleControlSite,
                            public IDocHostUIHandler,
                            Counted<ContainerSite> {
public:
    explicit ContainerSite(ActiveXHost* host) : host_(host) {}
    // The host is going: later calls of the component find no one home.
    void orphan() { host_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IOleWindow comes through IOleInPlaceSite and IOleInPlaceUIWindow through
        // IOleInPlaceFrame, since those derive from them.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow)
            *out = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == IID_IOleControlSite)
            *out = static_cast<IOleControlSite*>(this);
        else if (iid == IID_IDocHostUIHandler)
            *out = static_cast<IDocHostUIHandler*>(this);
        else
            return E_NOINTERFACE;
        // Every interface handed out carries its own reference for the caller to release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return addRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** m) override {
        if (m) *m = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** c) override {
        if (c) *c = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        // Without a host, the parking window, so the component is always given a real window.
        if (!window) return E_POINTER;
        *window = host_ ? host_->parent() : parkingWindow();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    // A component that takes the UI has the focus handed back through the host window.
    HRESULT STDMETHODCALLTYPE OnUIActivate() override {
        releaseFocus();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        // The frame is this same object, with a reference the caller releases.
        if (frame) {
            *frame = this;
            AddRef();
        }
        if (document) *document = nullptr;
        // Position and clip are both the host's rectangle, empty once orphaned.
        RECT r = host_ ? host_->rect() : RECT{0, 0, 0, 0};
        if (position) *position = r;
        if (clip) *clip = r;
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = host_ ? host_->parent() : parkingWindow();
            // No accelerator table, so the component is told there are no frame shortcuts.
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: the components get no menus, tools or status line.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** d) override {
        if (d) *d = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL gotFocus) override {
        if (gotFocus) releaseFocus();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }

    // IDocHostUIHandler: the browser asks its host; only the context menu and
    // dropping onto the page are ours to decide.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override {
        // S_OK tells the browser its host has handled the menu, so it shows none of its own; that
        // happens when the host's contextMenu callback is set and returns true, and otherwise
        // S_FALSE lets the browser show its own.
        return host_ && host_->contextMenu && host_->contextMenu() ? S_OK : S_FALSE;
    }
    // Accepted, leaving the structure as the browser passed it.
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                     IOleInPlaceUIWindow*) override {
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    // No registry key of our own for the browser's options.
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        if (key) *key = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** target) override {
        // Handled, with no target: nothing can be dropped onto the page.
        if (target) *target = nullptr;
        return S_OK;
    }
    // Scripts on the page get no external object.
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override {
        if (external) *external = nullptr;
        return S_FALSE;
    }
    // Every address is navigated as given.
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
        if (out) *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** out) override {
        if (out) *out = nullptr;
        return S_FALSE;
    }

private:
    friend class Counted<ContainerSite>;
    ~ContainerSite() = default;
    // Only for a real host window; the parking window is never sent the message.
    void releaseFocus() {
        // Asked of the host window rather than done here, in the middle of the component's activation.
        if (host_ && host_->parent() != parkingWindow()) PostMessageW(host_->parent(), kReleaseFocusMessage, 0, 0);
    }

    ActiveXHost* host_;
};

// The sink for the browser's events: a bare IDispatch without type information, whose Invoke
// dispatches on the event's DISPID.
class BrowserEvents final : public IDispatch, Counted<BrowserEvents> {
public:
    explicit BrowserEvents(ActiveXHost* host) : host_(host) {}
    void orphan() { host_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // DWebBrowserEvents2 is answered as well, since the connection point may ask for the
        // events interface itself.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID_DWebBrowserEvents2) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return addRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        // After orphan, or with no arguments, every event is ignored.
        if (!host_ || !params) return S_OK;
        // keep adopts the extra reference taken next and releases it on return, so a host callback
        // that stops the host and drops events_ cannot delete this object in the middle of Invoke.
        ComPtr<BrowserEvents> keep = ComPtr<BrowserEvents>::adopt(this);
        AddRef();
        switch (id) {
            case DISPID_BEFORENAVIGATE2: beforeNavigate(*params); break;
            case DISPID_COMMANDSTATECHANGE:
                if (params->cArgs == 2 && host_->historyChanged) {
                    long command = argument(*params, 1).lVal;
                    bool enabled = argument(*params, 0).boolVal != VARIANT_FALSE;
                    // Only back and forward reach historyChanged; other commands are dropped.
                    if (command == kNavigateForward || command == kNavigateBack)
                        host_->historyChanged(command == kNavigateForward, enabled);
                }
                break;
            case DISPID_DOCUMENTCOMPLETE:
                if (host_->documentComplete) host_->documentComplete();
                break;
            default: break;
        }
        return S_OK;
    }

private:
    friend class Counted<BrowserEvents>;
    ~BrowserEvents() = default;

    // Argument i of the event as declared (they arrive last first), through any by-reference wrapping.
    static const VARIANT& argument(const DISPPARAMS& params, UINT i) {
        // DISPPARAMS stores arguments in reverse: with seven arguments, declared index 1 (the URL)
        // is rgvarg[5]. The loop then follows VT_BYREF | VT_VARIANT wrappers to the value inside.
        const VARIANT* v = &params.rgvarg[params.cArgs - 1 - i];
        while ((v->vt & VT_BYREF) && v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
        return *v;
    }

    void beforeNavigate(DISPPARAMS& params) {
        // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
        if (params.cArgs != 7 || !host_->beforeNavigate) return;
        const VARIANT& url = argument(params, 1);
        // A URL that is not a string arrives as empty.
        std::wstring target = url.vt == VT_BSTR ? Bstr::text(url.bstrVal) : std::wstring();
        std::wstring requester;
        const VARIANT& who = argument(params, 0);
        if (who.vt == VT_DISPATCH && who.pdispVal) {
            ComPtr<IWebBrowser2> frame;
            // The first argument is the browser or frame that navigates; its current address
            // becomes the requester. A failed query leaves frame null and the requester empty.
            who.pdispVal->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(frame.put()));
            BSTR location = nullptr;
            if (frame && SUCCEEDED(frame->get_LocationURL(&location)) && location) {
                requester = Bstr::text(location);
                // get_LocationURL hands its string to the caller, who must free it.
                ole()->SysFreeString(location);
            }
        }
        // Cancel, declared last, is the first stored; setting its by-reference flag to
        // VARIANT_TRUE stops the navigation when the callback returns true.
        VARIANT& cancel = params.rgvarg[0];
        if (host_->beforeNavigate(target, requester) && cancel.vt == (VT_BYREF | VT_BOOL) && cancel.pboolVal)
            *cancel.pboolVal = VARIANT_TRUE;
    }

    ActiveXHost* host_;
};

ActiveXHost::ActiveXHost(const CLSID& component, bool browserEvents)
    : clsid_(component), browserEvents_(browserEvents) {}

std::unique_ptr<ActiveXHost> ActiveXHost::create(const CLSID& component, bool browserEvents) {
    // Without the OLE libraries no component can be made.
    if (!ole()) return nullptr;
    auto host = std::make_unique<ActiveXHost>(component, browserEvents);
    // A new host has no parent yet, so the component starts in the parking window with an empty
    // rectangle.
    if (!host->start(nullptr)) return nullptr;
    return host;
}

ActiveXHost::~ActiveXHost() { stop(); }

bool ActiveXHost::start(IStream* saved) {
    ComPtr<IOleObject> object;
    // Only components that run inside this process are created.
    if (FAILED(ole()->CoCreateInstance(clsid_, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                       reinterpret_cast<void**>(object.put()))))
        return false;
    // Our objects start with one reference, which the pointers below take over.
    site_ = ComPtr<ContainerSite>::adopt(new ContainerSite(this));
    object_ = object;
    // The site is given before the state is loaded, so a component that asks for its site while
    // loading finds it.
    object->SetClientSite(site_.get());
    if (auto persist = object.query<IPersistStreamInit>(IID_IPersistStreamInit)) {
        // A saved state that fails to load falls back to a fresh one; a component without
        // IPersistStreamInit gets neither call.
        HRESULT hr = saved ? persist->Load(saved) : persist->InitNew();
        if (FAILED(hr) && saved) persist->InitNew();
    }
    // put, get and call go through this dispatch interface.
    members_.reset(object.query<IDispatch>(IID_IDispatch));
    if (browserEvents_) {
        events_ = ComPtr<BrowserEvents>::adopt(new BrowserEvents(this));
        if (auto points = object.query<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
            ComPtr<IConnectionPoint> point;
            // When advising fails the cookie stays 0, and stop skips the unadvise.
            if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put())) && point)
                point->Advise(static_cast<IDispatch*>(events_.get()), &eventsCookie_);
        }
    }
    RECT r = rect_;
    // Activates in parent(), the parking window until attach; failure tears down what was built.
    if (FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, parent(), &r))) {
        stop();
        return false;
    }
    return true;
}

void ActiveXHost::stop() {
    // A second call returns here, so the destructor after a failed start or recreate does nothing
    // more.
    if (!object_) return;
    // Every step is tried; a component that fails one is still let go.
    if (eventsCookie_) {
        if (auto points = object_.query<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
            ComPtr<IConnectionPoint> point;
            if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put())) && point)
                point->Unadvise(eventsCookie_);
        }
        eventsCookie_ = 0;
    }
    // Events are disconnected before deactivation and close, so none arrive while the component is
    // taken down.
    if (auto inPlace = object_.query<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->InPlaceDeactivate();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    members_.reset();
    object_.reset();
    // The component may still hold references to the site and sink; orphaning makes its later
    // calls harmless, and each object is deleted when the last of those is released.
    if (site_) site_->orphan();
    if (events_) events_->orphan();
    site_.reset();
    events_.reset();
}

bool ActiveXHost::recreate() {
    if (!object_) return false;
    ComPtr<IStream> saved;
    if (auto persist = object_.query<IPersistStreamInit>(IID_IPersistStreamInit)) {
        // The stream frees its memory when released; the seek rewinds it so start reads the state
        // from its beginning. If creating or saving fails, the stream is dropped and the component
        // restarts fresh.
        if (SUCCEEDED(ole()->CreateStreamOnHGlobal(nullptr, TRUE, saved.put())) && saved &&
            SUCCEEDED(persist->Save(saved.get(), TRUE))) {
            LARGE_INTEGER start{};
            saved->Seek(start, STREAM_SEEK_SET, nullptr);
        } else {
            saved.reset();
        }
    }
    stop();
    // On failure the host is left with no component, and later calls return at their guards.
    if (!start(saved.get())) return false;
    // The rectangle is passed again through SetObjectRects after the new component is active.
    place(rect_);
    return true;
}

void ActiveXHost::show() {
    if (!object_) return;
    RECT r = rect_;
    // Asks the component to show itself in the current rectangle.
    object_->DoVerb(OLEIVERB_SHOW, nullptr, site_.get(), 0, parent(), &r);
}

// A null parent means parked.
HWND ActiveXHost::parent() const { return parent_ ? parent_ : parkingWindow(); }

HWND ActiveXHost::componentWindow() const {
    HWND window = nullptr;
    // Null when the component has no in-place object or no window of its own.
    if (auto inPlace = object_.query<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->GetWindow(&window);
    return window;
}

void ActiveXHost::attach(HWND parent) {
    parent_ = parent;
    // The component's window moves first; place then sets the rectangle within the new parent.
    if (HWND window = componentWindow()) SetParent(window, this->parent());
    place(rect_);
}

void ActiveXHost::place(const RECT& rect) {
    rect_ = rect;
    // The same rectangle serves as position and clip.
    if (auto inPlace = object_.query<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->SetObjectRects(&rect_, &rect_);
}

}  // namespace orb
