#pragma once
// Hints on the menu's windows: watches the pointer in the message loop, finds
// the control it rests on, and lets the tracker decide when the hint window
// shows and goes. Listeners (the comment showers) hear of every new control
// under the pointer.
#include <memory>
#include <string>

#include "actions/HintTracker.h"
#include "actions/win/OrbHintWindow.h"
#include "core/Control.h"
#include "framework/UiTimer.h"
#include "framework/Win32.h"

namespace orb {

class HintPresenter final : public HintDisplay {
public:
    // The program's bubble or the system's look; the pauses as the form's hint settings give them.
    HintPresenter(WinControl& form, HWND formWindow, bool programHintWindow, HintPauses pauses,
                  HintListener* listener = nullptr);
    ~HintPresenter() override;
    HintPresenter(const HintPresenter&) = delete;
    HintPresenter& operator=(const HintPresenter&) = delete;

    void showHint(const Control& control, const std::wstring& text) override;
    void hideHint() override;
    void startCountdown(int32_t milliseconds) override;
    void stopCountdown() override;

    const HintWindow* window() const { return window_.get(); }
    const Control* hintTarget() const { return tracker_.target(); }

private:
    bool watch(const MSG& msg);
    // The control of ours at a point of one of our windows; none for other windows.
    const Control* controlAt(HWND window, POINT client) const;
    void pointerOver(const Control* control);

    WinControl& form_;
    HWND formWindow_;
    bool programHintWindow_;
    HintListener* listener_;
    HintTracker tracker_;
    UiTimer countdown_;
    std::unique_ptr<HintWindow> window_;
    const Control* under_ = nullptr;
    HWND tracked_ = nullptr;
    std::shared_ptr<bool> alive_;  // the message filter outlives us in the application
};

}  // namespace orb
