#pragma once
// A page control that shows PDF documents through the system's PDF control,
// covered by a placeholder picture while no document is shown. Control-
// interaction actions find it by its IAName to open and print documents.
#include <cstdint>
#include <string>

#include "core/Control.h"

namespace orb {

class TOrbPDFViewer : public WinControl {
public:
    explicit TOrbPDFViewer(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    const std::wstring& fileName() const { return fileName_; }
    void setFileName(const std::wstring& v);
    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override;

    bool showToolbar = true;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

    // Run-time state: a document has been opened in the viewer.
    bool loaded = false;

private:
    void repaint() { notify(ControlChange::Repaint); }

    std::wstring fileName_;
    bool designMode_ = false;
};

}  // namespace orb
