#include "hosts/win/SystemComponents.h"

#include <exdisp.h>

#include "hosts/win/ActiveXHost.h"

namespace orb {

// Creates a hosted component of the given kind. The browser comes from its fixed class id and is
// the only one created with true. Every other kind tries its registered names in order, and the
// first that resolves to a class id wins. The result is null when OLE is unavailable or no name
// resolves.
std::unique_ptr<HostedControl> MakeSystemComponent(HostedKind kind) {
    const OleFunctions* functions = ole();
    if (!functions) return nullptr;
    if (kind == HostedKind::WebBrowser) return ActiveXHost::create(CLSID_WebBrowser, true);
    // The newest registered name first; a system has one of them or none.
    static const wchar_t* const kFlash[] = {L"ShockwaveFlash.ShockwaveFlash", nullptr};
    static const wchar_t* const kPlayer7[] = {L"WMPlayer.OCX", nullptr};
    static const wchar_t* const kPlayer6[] = {L"MediaPlayer.MediaPlayer.1", nullptr};
    static const wchar_t* const kPdf7[] = {L"AcroPDF.PDF", L"AcroPDF.PDF.1", nullptr};
    static const wchar_t* const kPdf4[] = {L"PDF.PdfCtrl.6", L"PDF.PdfCtrl.5", L"PDF.PdfCtrl.1", nullptr};
    // Kinds that the switch does not name keep the Flash list.
    const wchar_t* const* names = kFlash;
    switch (kind) {
        case HostedKind::MediaPlayer7: names = kPlayer7; break;
        case HostedKind::MediaPlayer6: names = kPlayer6; break;
        case HostedKind::PdfViewer7: names = kPdf7; break;
        case HostedKind::PdfViewer4: names = kPdf4; break;
        default: break;
    }
    // Each list ends with nullptr, which stops the search.
    for (; *names; ++names) {
        CLSID clsid;
        if (SUCCEEDED(functions->CLSIDFromProgID(*names, &clsid))) return ActiveXHost::create(clsid, false);
    }
    return nullptr;
}

}  // namespace orb
