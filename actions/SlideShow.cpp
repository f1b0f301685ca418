/*
 * Implements the slide show's rules: gathering and sorting picture files, fitting and composing
 * each picture onto a canvas, and the SlideShow state that the form drives. The form calls
 * nextStep when its timer fires, runs the transition, then calls transitionDone to learn whether
 * the timer restarts. Keys, clicks and menu choices either return commands or change next_, which
 * the following nextStep consumes. next_ is the index to show next and shown_ the one on screen.
 */
#include "actions/SlideShow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "core/Text.h"
#include "graphics/OrbGradFill.h"
#include "graphics/Transitions.h"

namespace orb {

namespace {

bool isSlideExtension(const std::wstring& name) {
    // The extension runs from the last dot and is upper-cased, so "photo.Jpeg" matches; a name
    // with no dot never does.
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    const std::wstring ext = upperCase(std::wstring_view(name).substr(dot));
    for (const wchar_t* known : {L".BMP", L".JPG", L".PNG", L".GIF", L".JPEG", L".PCX"})
        if (ext == known) return true;
    return false;
}

void collect(const std::wstring& folder, bool recursive, FolderLister& lister, std::vector<std::wstring>& files) {
    for (const FolderEntry& entry : lister.list(folder)) {
        // Skips empty names and every dot name, "." and ".." among them.
        if (entry.name.empty() || entry.name[0] == L'.') continue;
        if (entry.isFolder) {
            // Folder paths always end in a backslash, so a sub-folder's path is the name plus one.
            if (recursive) collect(folder + entry.name + L'\\', recursive, lister, files);
        } else if (isSlideExtension(entry.name)) {
            files.push_back(folder + entry.name);
        }
    }
}

// a x b / c rounded to the nearest, for sizes (all positive).
int mulDiv(int a, int b, int c) { return static_cast<int>((2 * int64_t{a} * b + c) / (2 * int64_t{c})); }

IntRect centred(SlideSize outer, int width, int height) {
    // Odd remainders round down: a 600-wide rectangle in 801 starts at 100.
    const int left = (outer.width - width) / 2, top = (outer.height - height) / 2;
    return {left, top, left + width, top + height};
}

// Copies width x height pixels of source, whose rows are stride pixels long, to target at (left, top).
void place(const uint32_t* source, int width, int height, size_t stride, Bitmap32& target, int left, int top) {
    // The rectangle must lie inside target; nothing here clips it.
    for (int y = 0; y < height; ++y)
        std::memcpy(target.row(top + y) + left, source + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width) * sizeof(uint32_t));
}

}  // namespace

std::vector<std::wstring> CollectSlideFiles(const std::wstring& folder, bool recursive, FolderLister& lister) {
    std::wstring root = folder;
    if (root.empty() || root.back() != L'\\') root += L'\\';
    std::vector<std::wstring> files;
    collect(root, recursive, lister, files);
    // The C library's qsort is in the program already, where std::sort would
    // add its own copy. It moves bytes, so it sorts pointers to the
    // upper-cased keys, never the strings themselves.
    std::vector<std::wstring> keys;
    keys.reserve(files.size());
    for (const std::wstring& f : files) keys.push_back(upperCase(f));
    // Pointers into keys stay valid because keys is not resized after this.
    const auto order = std::make_unique<const std::wstring*[]>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = &keys[i];
    // An empty list skips qsort.
    if (!keys.empty())
        std::qsort(order.get(), keys.size(), sizeof(order[0]), [](const void* a, const void* b) {
            // Keys are compared by their upper-cased code units, so order ignores case.
            return (*static_cast<const std::wstring* const*>(a))->compare(**static_cast<const std::wstring* const*>(b));
        });
    std::vector<std::wstring> sorted;
    sorted.reserve(files.size());
    for (size_t i = 0; i < keys.size(); ++i)
        sorted.push_back(std::move(files[static_cast<size_t>(order[i] - keys.data())]));
    return sorted;
}

SlideFit fitSlide(SlideSize view, SlideSize picture, SlideSize last, bool exactFit, bool enlarge) {
    // The default keeps the picture at its own size, on a canvas of that size.
    SlideFit fit{picture, {0, 0, picture.width, picture.height}, {}};
    // Larger when either side exceeds the view; smaller only when both sides fall short.
    const bool larger = picture.width > view.width || picture.height > view.height;
    const bool smaller = picture.width < view.width && picture.height < view.height;
    if (picture.width <= 0 || picture.height <= 0 || view.width <= 0 || view.height <= 0) {
        // Nothing to scale; only the padding below applies.
    } else if (exactFit) {
        // Exact fit stretches to the view without keeping the aspect ratio.
        if (picture != view) fit = {view, {0, 0, view.width, view.height}, {}};
    } else if (larger || (enlarge && smaller)) {
        int w = view.width, h = view.height;
        // E.g. picture 1000x500, view 800x600: 1.25 > 0.83, so h = mulDiv(500, 800, 1000) = 400
        // and the picture goes to (0, 100, 800, 500) on an 800x600 canvas.
        if (double(picture.width) / view.width > double(picture.height) / view.height)
            h = mulDiv(picture.height, view.width, picture.width);
        else
            w = mulDiv(picture.width, view.height, picture.height);
        fit = {view, centred(view, w, h), {}};
    }
    const SlideSize own = fit.canvas;
    // Clipped to the view because centreOnView shows only a larger canvas's middle.
    fit.last = {std::min(own.width, view.width), std::min(own.height, view.height)};
    // E.g. last 800x600 and an unscaled 400x300 picture: canvas 800x600, picture rectangle shifted
    // to (200, 150, 600, 450).
    if (own.width < last.width || own.height < last.height) {
        // Padded to the previous picture's area, so the transition covers all of it.
        fit.canvas = {std::max(last.width, own.width), std::max(last.height, own.height)};
        const IntRect inner = centred(fit.canvas, own.width, own.height);
        fit.picture = {fit.picture.left + inner.left, fit.picture.top + inner.top, fit.picture.right + inner.left,
                       fit.picture.bottom + inner.top};
    }
    return fit;
}

Bitmap32 composeSlide(const Bitmap32& picture, const SlideFit& fit, uint32_t background) {
    Bitmap32 canvas = Bitmap32::create(fit.canvas.width, fit.canvas.height, background);
    const IntRect& r = fit.picture;
    const int width = r.right - r.left, height = r.bottom - r.top;
    // An empty canvas or picture, or a rectangle with no area, leaves plain background.
    if (canvas.empty() || picture.empty() || width <= 0 || height <= 0) return canvas;
    // Same size is copied row by row; any other size goes through stretchImage first.
    if (width == picture.width() && height == picture.height()) {
        place(picture.pixels().data(), width, height, static_cast<size_t>(width), canvas, r.left, r.top);
        return canvas;
    }
    const RgbImage stretched = stretchImage({picture.width(), picture.height(), picture.pixels()}, width, height);
    place(stretched.pixels.data(), width, height, static_cast<size_t>(width), canvas, r.left, r.top);
    return canvas;
}

Bitmap32 centreOnView(const Bitmap32& canvas, SlideSize view, uint32_t background) {
    Bitmap32 frame = Bitmap32::create(view.width, view.height, background);
    if (frame.empty() || canvas.empty()) return frame;
    // A canvas larger than the view shows its middle.
    const int width = std::min(canvas.width(), view.width), height = std::min(canvas.height(), view.height);
    const int fromX = (canvas.width() - width) / 2, fromY = (canvas.height() - height) / 2;
    place(canvas.row(fromY) + fromX, width, height, static_cast<size_t>(canvas.width()), frame,
          (view.width - width) / 2, (view.height - height) / 2);
    return frame;
}

SlideShow::SlideShow(std::vector<std::wstring> files, std::wstring folder, SlideShowOptions options,
                     RandomSource& random)
    : files_(std::move(files)),
      folder_(std::move(folder)),
      options_(std::move(options)),
      random_(random),
      manual_(options_.manual),
      wasAutomatic_(!options_.manual) {
    // The trailing backslash lets menu strip the folder prefix from each file.
    if (!folder_.empty() && folder_.back() != L'\\') folder_ += L'\\';
    // A random show starts at a random picture rather than the first.
    if (options_.random && !files_.empty()) next_ = randomIndex();
}

std::optional<SlideStep> SlideShow::nextStep() {
    if (files_.empty()) return std::nullopt;
    // Past the end the show ends, unless it loops and wraps to 0.
    if (next_ >= count()) {
        if (!options_.loop) return std::nullopt;
        next_ = 0;
    }
    shown_ = next_;
    if (options_.random) {
        next_ = randomIndex();
        while (count() > 1 && next_ == shown_) next_ = randomIndex();
    } else {
        ++next_;
    }
    // Stays true until transitionDone; meanwhile manual keys and clicks do nothing.
    running_ = true;
    return SlideStep{shown_, chooseTransitionStyle(options_.effects, random_)};
}

SlideTimer SlideShow::transitionDone() {
    running_ = false;
    // A manual show keeps the timer stopped; pauseSeconds 2 gives 2000 ms.
    return {!manual_, options_.pauseSeconds * 1000};
}

std::wstring SlideShow::infoLine() const {
    if (shown_ < 0 || shown_ >= count()) return {};
    const std::wstring& path = files_[static_cast<size_t>(shown_)];
    std::wstring line = path;
    if (options_.fileNameOnly) {
        const size_t slash = path.find_last_of(L"\\/");
        if (slash != std::wstring::npos) line = path.substr(slash + 1);
    }
    // Only an ordered show numbers the picture, e.g. shown_ 2 of 12 adds " [3/12]".
    if (!options_.random && options_.showIndex) {
        line += L" [";
        line += std::to_wstring(shown_ + 1);
        line += L'/';
        line += std::to_wstring(count());
        line += L']';
    }
    return line;
}

bool SlideShow::previous() {
    if (options_.random) {
        // A random show picks a new picture other than the one pending.
        const int current = next_;
        next_ = randomIndex();
        while (count() > 1 && next_ == current) next_ = randomIndex();
        return true;
    }
    next_ = shown_ - 1;
    // At the first picture there is none before it: it stays, next_ becomes 1, and false tells the
    // form to do nothing.
    if (next_ >= 0) return true;
    next_ = 1;
    return false;
}

SlideTimer SlideShow::toggleMode() {
    manual_ = !manual_;
    if (!manual_) wasAutomatic_ = true;
    // Back to automatic between transitions: the next picture comes soon, not after a whole pause.
    std::optional<uint32_t> interval;
    if (!manual_ && !running_) interval = 500;
    return {!manual_, interval};
}

SlideCommand SlideShow::keyPressed(SlideKey key) const {
    // Escape closes in any mode, even during a transition.
    if (key == SlideKey::escape) return SlideCommand::close;
    if (!manual_ || running_) return SlideCommand::none;
    switch (key) {
        case SlideKey::enter:
        case SlideKey::space:
        case SlideKey::pageDown:
        case SlideKey::right:
        case SlideKey::down: return SlideCommand::next;
        case SlideKey::pageUp:
        case SlideKey::left:
        case SlideKey::up: return SlideCommand::previous;
        default: return SlideCommand::none;
    }
}

SlideCommand SlideShow::clicked() const {
    // The press that closed the popup menu arrives as a click too; it must not also advance.
    const auto sincePopup = static_cast<int32_t>(lastLeftPress_ - lastPopupClosed_);
    return manual_ && !running_ && sincePopup >= 100 ? SlideCommand::next : SlideCommand::none;
}

// In manual mode single clicks already advance, so only automatic mode acts on a double-click.
SlideCommand SlideShow::doubleClicked() const { return manual_ ? SlideCommand::none : SlideCommand::next; }

SlideMenu SlideShow::menu() const {
    // Play shows for a manual show never yet automatic, Resume for one that was; Previous needs an
    // ordered show past its first picture.
    SlideMenu m{manual_ && !wasAutomatic_, !manual_, manual_ && wasAutomatic_, !options_.random && shown_ > 0, {}};
    const std::wstring folder = upperCase(folder_);
    for (const std::wstring& file : files_) {
        // The folder prefix is stripped without regard to case; files outside it keep their full
        // path.
        const bool inside = !folder.empty() && upperCase(std::wstring_view(file).substr(0, folder.size())) == folder;
        m.gotoItems.push_back(inside ? file.substr(folder.size()) : file);
    }
    return m;
}

}  // namespace orb
