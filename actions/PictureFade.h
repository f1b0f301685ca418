#pragma once
// The fading picture viewer's clock: it fades in by steps of 100 ms to full
// opacity, waits there, and fades out by the same steps when the user asks,
// closing at nothing. Clicks while it fades in are not asks.
#include <cstdint>

namespace orb {

class PictureFade {
public:
    static constexpr int32_t kStepMs = 100;

    // fadeSeconds below 0 count as 0: the picture then shows at once and goes at once.
    explicit PictureFade(int32_t fadeSeconds) : duration_(fadeSeconds > 0 ? fadeSeconds * 1000 : 0) {}

    enum class Next { keepGoing, stopTimer, close };
    // One timer step: the opacity to show now is opacity() after it.
    Next step() {
        if (fadingOut_) {
            position_ -= kStepMs;
            return position_ <= 0 ? Next::close : Next::keepGoing;
        }
        position_ += kStepMs;
        if (position_ >= duration_) {
            position_ = duration_;
            return Next::stopTimer;
        }
        return Next::keepGoing;
    }
    // A click or Escape: true when it starts the fade-out (the timer runs again).
    bool askToClose() {
        if (fadingOut_ || position_ != duration_) return false;
        fadingOut_ = true;
        return true;
    }
    // 0 to 255. With no fade time the picture is whole at once, where the
    // plain formula would divide by nothing.
    int opacity() const {
        if (duration_ == 0) return fadingOut_ ? 0 : 255;
        const int32_t shown = position_ < duration_ ? (position_ > 0 ? position_ : 0) : duration_;
        return static_cast<int>(int64_t{shown} * 255 / duration_);
    }
    bool fadingOut() const { return fadingOut_; }

private:
    int32_t duration_;
    int32_t position_ = 0;
    bool fadingOut_ = false;
};

}  // namespace orb
