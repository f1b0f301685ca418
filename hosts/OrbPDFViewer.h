#pragma once
// A page control that shows PDF documents through the system's PDF control,
// covered by a placeholder picture while no document is shown. Control-
// interaction actions find it by its IAName to open and print documents.
#include <cstdint>
#include <string>

#include "core/Control.h"
#include "hosts/HostedView.h"

namespace orb {

class TOrbPDFViewer : public HostedView {
public:
    explicit TOrbPDFViewer(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    const std::wstring& fileName() const { return fileName_; }
    // Opens it at once.
    void setFileName(const std::wstring& v);
    bool designMode() const override { return designMode_; }
    void setDesignMode(bool v) override;
    bool showToolbar() const { return showToolbar_; }
    void setShowToolbar(bool v);
    // The placeholder picture covers the viewer: in design mode, or with no document.
    bool placeholderShown() const { return designMode_ || !loaded; }

    // What control-interaction actions ask; nothing happens without a viewer.
    void open(const std::wstring& path);
    void print();
    void firstPage();
    void interact(std::wstring_view verb, const std::wstring& parameter) override;
    void formShown() override;

    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

    // Run-time state: a document has been opened in the viewer.
    bool loaded = false;

protected:
    TextId missingTextId() const override { return TextId::NoAcrobatMessage; }
    const wchar_t* downloadAddress() const override;
    void showingChanged() override;

private:
    std::wstring fileName_;
    bool showToolbar_ = true;
    bool designMode_ = false;
};

}  // namespace orb
