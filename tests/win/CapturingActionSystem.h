#pragma once
// The real action system of a main window, except that its message boxes are
// written down instead of shown: a modal box would hold the test up.
#include <string>
#include <vector>

#include "app/win/WinActionSystem.h"

namespace orbtest {

struct CapturedMessage {
    std::wstring text, title;
    uint32_t flags = 0;
    bool systemBox = false;  // the system's box, not the menu's own
};

class CapturingActionSystem final : public orb::WinActionSystem {
public:
    using WinActionSystem::WinActionSystem;
    void menuMessage(const std::wstring& text) override { got.push_back({text, L"", 0, false}); }
    std::vector<CapturedMessage> got;

protected:
    void messageBox(const std::wstring& text, const std::wstring& title, uint32_t flags) override {
        got.push_back({text, title, flags, true});
    }
};

}  // namespace orbtest
