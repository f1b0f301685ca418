#include "hosts/OrbPDFViewer.h"

#include <memory>

namespace orb {

TOrbPDFViewer::TOrbPDFViewer(Component* owner) : WinControl(owner) { setBounds(left(), top(), 301, 241); }

void TOrbPDFViewer::setFileName(const std::wstring& v) {
    fileName_ = v;
    // Until the viewer has opened the new document, the placeholder covers the old one.
    loaded = false;
    repaint();
}

void TOrbPDFViewer::setDesignMode(bool v) {
    if (v == designMode_) return;
    designMode_ = v;
    // The authoring view never shows a document, only the placeholder.
    if (v) loaded = false;
    notify(ControlChange::Cursor);
    repaint();
}

const ClassInfo& TOrbPDFViewer::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbPDFViewer;
        ClassBuilder<C> b("TOrbPDFViewer", &WinControl::staticClass());
        b.accessor("FileName", PropKind::WideString, &C::fileName, &C::setFileName);
        b.boolean("ShowToolbar", &C::showToolbar, true);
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
