#pragma once
// The slide show's window: the view that shows each picture with its
// transition, the information line and the key guide over it, the step timer
// and the popup menu. What each step, key and click means is decided by
// actions/SlideShow; this window loads, composes, animates and paints.
#include <string>
#include <vector>

#include "actions/OrbThreadTimer.h"
#include "actions/SlideShow.h"
#include "app/win/OrbModalForm.h"
#include "framework/UiTimer.h"
#include "graphics/Transitions.h"

namespace orb {

class TOrbActionControl;
class TOrbForm;

// The folder's entries through the file system, all attributes.
class SystemFolderLister final : public FolderLister {
public:
    std::vector<FolderEntry> list(const std::wstring& folder) override;
};

class TfrmSlideShow final : public TOrbModalForm {
public:
    // A transition's length: long enough to be seen, short against the pause.
    static constexpr uint32_t kTransitionMs = 800;

    TfrmSlideShow(TOrbForm& form, std::vector<std::wstring> files, const std::wstring& folder,
                  const TOrbActionControl& settings);

    // Shows the window until the show ends or is closed.
    void run();

private:
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void paint(HDC dc, const RECT& client) override;

    void showNextSlide();
    Bitmap32 loadSlide(const std::wstring& file);
    void frameTick();
    void finishTransition();
    void stopTransition();
    void perform(SlideCommand command);
    void applyTimer(const SlideTimer& timer);
    void toggleMode();
    void openPopup(POINT screen);
    void updateTexts();

    SeededRandom random_;
    SlideShow show_;
    bool exactFit_, enlarge_;
    uint32_t background_;  // the view's colour, as a pixel
    SlideSize view_;
    SlideSize last_{};
    Bitmap32 shown_, incoming_, frame_;
    TransitionRequest request_;
    bool transitioning_ = false;
    uint32_t started_ = 0;
    TOrbThreadTimer stepTimer_{nullptr};
    UiTimer frames_;
    bool leftDown_ = false;
    bool showInfo_, showGuide_;
    std::wstring info_, guide_;
    COLORREF labelColor_;
};

}  // namespace orb
