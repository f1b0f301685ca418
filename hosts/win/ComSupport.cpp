/*
 * Loads the OLE and OLE Automation entry points from the system libraries at the first call of
 * ole(), starts OLE on that thread, and remembers the result for every later caller. Bstr wraps
 * strings of the COM allocator through those functions, and parkingWindow supplies one hidden
 * window for components with no host window.
 */
#include "hosts/win/ComSupport.h"

#include "framework/SystemLibrary.h"

namespace orb {

namespace {

template <class F>
bool load(F& f, const wchar_t* library, const char* name) {
    // Null when the library or the name cannot be found.
    f = systemFunction<F>(library, name);
    return f != nullptr;
}

OleFunctions loadOle(bool& ok) {
    OleFunctions f{};
    // The chain stops at the first missing function, so all nine must load for ok to hold.
    ok = load(f.OleInitialize, L"ole32.dll", "OleInitialize") &&
         load(f.CoCreateInstance, L"ole32.dll", "CoCreateInstance") &&
         load(f.CLSIDFromProgID, L"ole32.dll", "CLSIDFromProgID") &&
         load(f.CreateStreamOnHGlobal, L"ole32.dll", "CreateStreamOnHGlobal") &&
         load(f.SysAllocStringLen, L"oleaut32.dll", "SysAllocStringLen") &&
         load(f.SysFreeString, L"oleaut32.dll", "SysFreeString") &&
         load(f.SysStringLen, L"oleaut32.dll", "SysStringLen") &&
         load(f.VariantClear, L"oleaut32.dll", "VariantClear") && load(f.VariantCopy, L"oleaut32.dll", "VariantCopy");
    // In-place activation, drag and drop and the clipboard of the components need OLE itself, not only COM.
    if (ok) ok = SUCCEEDED(f.OleInitialize(nullptr));
    return f;
}

}  // namespace

const OleFunctions* ole() {
    static bool ok = false;
    // The static is set up once; a failure is remembered and never retried, and every later call
    // returns null.
    static const OleFunctions functions = loadOle(ok);
    return ok ? &functions : nullptr;
}

Bstr::Bstr(const std::wstring& s) {
    // Without OLE the string stays null; the length is passed, so embedded nulls survive.
    if (ole()) s_ = ole()->SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
}

Bstr::~Bstr() {
    if (s_ && ole()) ole()->SysFreeString(s_);
}

// The length comes from SysStringLen, not from a terminator.
std::wstring Bstr::text(BSTR s) { return s && ole() ? std::wstring(s, ole()->SysStringLen(s)) : std::wstring(); }

HWND parkingWindow() {
    // Created once, at the first call: a zero-sized popup, with the tool window style so that it
    // stays off the taskbar.
    static HWND window = [] {
        registerWindowClass(L"TOrbParkingWindow", DefWindowProcW);
        return CreateWindowExW(WS_EX_TOOLWINDOW, L"TOrbParkingWindow", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }();
    return window;
}

}  // namespace orb
