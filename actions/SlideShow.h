#pragma once
// The slide show's rules without its window: which pictures a folder holds,
// how each is fitted to the view, and what each step, key, click and menu
// choice does. The Windows form keeps the timer, the transition view and the
// popup menu, and acts on the answers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "actions/FolderEntry.h"
#include "core/RandomSource.h"
#include "graphics/Bitmap32.h"
#include "graphics/PixelRoutines.h"

namespace orb {

// Full paths of the pictures (by extension) in folder, and in its
// sub-folders when recursive, sorted without regard to case. Names starting
// with "." are left out, folders too.
std::vector<std::wstring> CollectSlideFiles(const std::wstring& folder, bool recursive, FolderLister& lister);

struct SlideSize {
    int width = 0, height = 0;
    bool operator==(const SlideSize&) const = default;
};

// How one picture is shown: the bitmap the view centres, where on it the
// picture is drawn (stretched to that rectangle), and the area the next
// picture's transition must cover.
struct SlideFit {
    SlideSize canvas;
    IntRect picture;
    SlideSize last;
};
// last is the previous picture's area, 0 x 0 before the first.
SlideFit fitSlide(SlideSize view, SlideSize picture, SlideSize last, bool exactFit, bool enlarge);

// The canvas of fit, filled with background, the picture stretched onto it.
Bitmap32 composeSlide(const Bitmap32& picture, const SlideFit& fit, uint32_t background);
// The canvas centred on a view-sized bitmap of background: a transition's picture.
Bitmap32 centreOnView(const Bitmap32& canvas, SlideSize view, uint32_t background);

struct SlideShowOptions {
    bool manual = false, loop = false, random = false;
    bool showIndex = true, fileNameOnly = true;
    uint32_t pauseSeconds = 2;
    std::wstring effects = {};  // SS_Effects
};

// What the form does next: show the next or the previous picture, close, or nothing.
enum class SlideCommand { none, next, previous, close };
enum class SlideKey { enter, space, pageDown, right, down, pageUp, left, up, escape, other };

// The picture a step loads (by index into the files) and the transition
// style it asks for, which may be no style: the view then keeps its own.
struct SlideStep {
    int index;
    int style;
};

// The step timer after a change: whether it runs and, when it changes, its interval.
struct SlideTimer {
    bool runs;
    std::optional<uint32_t> intervalMs;
};

struct SlideMenu {
    bool playVisible, pauseVisible, resumeVisible, previousEnabled;
    std::vector<std::wstring> gotoItems;  // item i selects picture i
};

class SlideShow {
public:
    // The step timer's first wait, started when the window shows.
    static constexpr uint32_t kFirstStepMs = 50;

    SlideShow(std::vector<std::wstring> files, std::wstring folder, SlideShowOptions options, RandomSource& random);

    // The step timer stops, and this says what to load; nothing when the show
    // is over. A picture that fails to load keeps the previous one on screen,
    // and still counts as shown. The transition runs until transitionDone.
    std::optional<SlideStep> nextStep();
    // When the transition has finished or was stopped: the timer's new state.
    SlideTimer transitionDone();
    // The information line for the picture shown.
    std::wstring infoLine() const;

    // True: show the chosen picture, as Next does.
    bool previous();
    void gotoPicture(int index) { next_ = index; }
    // Play, Pause and Resume.
    SlideTimer toggleMode();

    SlideCommand keyPressed(SlideKey key) const;
    void leftPressed(uint32_t tickMs) { lastLeftPress_ = tickMs; }
    void popupClosed(uint32_t tickMs) { lastPopupClosed_ = tickMs; }
    // A click on the view (after leftPressed); a double-click.
    SlideCommand clicked() const;
    SlideCommand doubleClicked() const;
    SlideMenu menu() const;

    bool manual() const { return manual_; }
    bool transitionRunning() const { return running_; }
    int nextIndex() const { return next_; }
    int shownIndex() const { return shown_; }  // -1 before the first step
    const std::vector<std::wstring>& files() const { return files_; }

private:
    int count() const { return static_cast<int>(files_.size()); }
    int randomIndex() { return static_cast<int>(random_.below(static_cast<uint32_t>(count()))); }

    std::vector<std::wstring> files_;
    std::wstring folder_;
    SlideShowOptions options_;
    RandomSource& random_;
    int next_ = 0, shown_ = -1;
    bool manual_, wasAutomatic_, running_ = false;
    uint32_t lastLeftPress_ = 0, lastPopupClosed_ = 0;
};

}  // namespace orb
