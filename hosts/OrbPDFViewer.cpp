/*
 * Runs a page control that shows PDF files in a hosted viewer control. The constructor picks the
 * newer viewer kind only if it answers a version query, and otherwise falls back to the older
 * kind. Opening expands macros and accepts only a readable file ending in ".pdf". It then loads
 * the file and applies the toolbar setting in one chain of steps. `loaded` records whether that
 * chain succeeded, and with design mode it decides whether the placeholder covers the viewer. Form
 * show reopens the stored file name and turns to the first page.
 */
#include "hosts/OrbPDFViewer.h"

#include <memory>

#include "actions/ActionText.h"
#include "actions/OrbMacros.h"
#include "core/FileBytes.h"

namespace orb {

namespace {

// The extension is the text from the last dot and is compared lower-cased, so "a.PDF" passes while
// "report" (no dot) and "a.pdf.txt" fail; only then is the file checked for readability.
bool isExistingPdf(const std::wstring& path) {
    size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || lowerAscii(path.substr(dot)) != L".pdf") return false;
    return fileReadable(path);
}

}  // namespace

TOrbPDFViewer::TOrbPDFViewer(Component* owner) : HostedView(owner) {
    // Keeps the position and gives the control its default 301 by 241 size.
    setBounds(left(), top(), 301, 241);
    // The current viewer counts only when it can tell its versions.
    std::unique_ptr<HostedControl> viewer = MakeHostedControl(HostedKind::PdfViewer7);
    // A newer viewer whose "GetVersions" call fails is dropped, so the older kind is tried next.
    if (viewer && !viewer->call("GetVersions", {}, nullptr)) viewer.reset();
    if (!viewer) viewer = MakeHostedControl(HostedKind::PdfViewer4);
    adoptHosted(std::move(viewer));
}

const wchar_t* TOrbPDFViewer::downloadAddress() const { return L"https://get.adobe.com/reader/"; }

void TOrbPDFViewer::setFileName(const std::wstring& v) {
    fileName_ = v;
    open(v);
}

void TOrbPDFViewer::open(const std::wstring& path) {
    // Cleared first, so any early exit or failed step leaves the placeholder covering the viewer.
    loaded = false;
    const std::wstring file = ExpandMacros(path);
    if (hosted() && isExistingPdf(file)) {
        HostedSteps viewer(hosted());
        viewer.call("LoadFile", {file}).call("setShowToolbar", {showToolbar_});
        // `loaded` becomes true only when the chained steps report no failure.
        if (!viewer.failed()) loaded = true;
    }
    // A file that is not a document leaves the old one in the viewer, covered.
    notify(ControlChange::Repaint);
}

void TOrbPDFViewer::setShowToolbar(bool v) {
    // Same value: nothing is sent to the viewer.
    if (v == showToolbar_) return;
    showToolbar_ = v;
    HostedSteps(hosted()).call("setShowToolbar", {v});
}

void TOrbPDFViewer::print() { HostedSteps(hosted()).call("printWithDialog"); }

void TOrbPDFViewer::firstPage() { HostedSteps(hosted()).call("gotoFirstPage"); }

void TOrbPDFViewer::interact(std::wstring_view verb, const std::wstring& parameter) {
    // Verbs match exactly; any other verb is ignored.
    if (verb == L"open") open(parameter);
    if (verb == L"print") print();
}

void TOrbPDFViewer::formShown() {
    // The stored file name is reopened at show time, then the viewer goes to page one.
    open(fileName_);
    firstPage();
}

void TOrbPDFViewer::showingChanged() {
    // The viewer comes back to life when its page shows again.
    if (showing() && hosted()) hosted()->show();
}

void TOrbPDFViewer::setDesignMode(bool v) {
    if (v == designMode_) return;
    designMode_ = v;
    // The authoring view never shows a document, only the placeholder.
    if (v) loaded = false;
    notify(ControlChange::Cursor);
    notify(ControlChange::Repaint);
}

const ClassInfo& TOrbPDFViewer::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbPDFViewer;
        ClassBuilder<C> b("TOrbPDFViewer", &WinControl::staticClass());
        b.accessor("FileName", PropKind::WideString, &C::fileName, &C::setFileName);
        b.accessor("ShowToolbar", PropKind::Bool, &C::showToolbar, &C::setShowToolbar, true);
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.wide("IAName", &C::iaName);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
