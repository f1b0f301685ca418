/*
 * Keeps a size offset for each character that bounces between 0 and a swing, and a colour that
 * walks channel by channel from one RGB value toward another and back. CharacterPulse::start must
 * run first, because it sizes the two parallel vectors that step then walks, two points per call.
 * ColourCycle::next advances once per call, so when it is called per character the colour changes
 * along a line as well as from frame to frame.
 */
#include "hosts/TextAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orb {

void CharacterPulse::start(TOrbTextAnimatorStyle style, size_t count, int swing, RandomSource& random) {
    // All offsets start at 0 and rising; ataAll leaves them so, and every character pulses in
    // step.
    offsets_.assign(count, 0);
    directions_.assign(count, 1);
    const double n = static_cast<double>(count);
    constexpr double kPi = 3.14159265358979323846;
    for (size_t i = 0; i < count; ++i) {
        switch (style) {
            case TOrbTextAnimatorStyle::ataAll: break;
            case TOrbTextAnimatorStyle::ataRandom:
                offsets_[i] = static_cast<int>(random.below(static_cast<uint32_t>(swing) + 1));
                break;
            case TOrbTextAnimatorStyle::ataWave:
                // Half a sine wave over the characters: count 4 and swing 10 give 0, 7, 10, 7.
                offsets_[i] = static_cast<int>(std::trunc(std::sin(static_cast<double>(i) / n * kPi) * swing));
                break;
            case TOrbTextAnimatorStyle::ataWind:
                // A straight ramp, multiplied in 64 bits before the division; count 4 and swing 10
                // give 0, 2, 5, 7.
                offsets_[i] = static_cast<int>(static_cast<int64_t>(i) * swing / static_cast<int64_t>(count));
                break;
        }
    }
}

void CharacterPulse::step(int swing) {
    for (size_t i = 0; i < offsets_.size(); ++i) {
        int& offset = offsets_[i];
        offset += 2 * directions_[i];
        if (offset > swing) {
            // Bounces off the ends: swing 10 with offset 9 goes to 11 and is reflected to 9, now
            // falling; at 1 it goes to -1 and is reflected to 1, rising.
            offset = 2 * swing - offset;
            directions_[i] = -1;
        } else if (offset < 1) {
            offset = -offset;
            directions_[i] = 1;
        }
    }
}

void ColourCycle::setColours(Rgb begin, Rgb end) {
    largest_ = 0;
    for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;
        // Channel c is byte c counting from the low end; its delta may be negative.
        begin_[c] = static_cast<int>((begin >> shift) & 0xFF);
        delta_[c] = static_cast<int>((end >> shift) & 0xFF) - begin_[c];
        largest_ = std::max(largest_, std::abs(delta_[c]));
    }
    step_ = 0;
    stepDirection_ = 1;
}

Rgb ColourCycle::next() {
    Rgb colour = 0;
    for (int c = 0; c < 3; ++c) {
        const int d = delta_[c];
        int v = begin_[c];
        // Once the step passes a channel's difference, that channel holds at the end colour.
        if (std::abs(d) < step_)
            v += d;
        else if (d > 0)
            v += step_;
        else if (d < 0)
            v -= step_;
        colour |= static_cast<Rgb>(v & 0xFF) << (8 * c);
    }
    // Adding 256 keeps the sum non-negative while the step falls. When both colours are equal,
    // largest_ is 0, so the step climbs through 255 and wraps to 0 before turning, and the colour
    // never changes.
    step_ = (step_ + stepDirection_ + 256) % 256;
    if (step_ == largest_ || step_ == 0) stepDirection_ = -stepDirection_;
    return colour;
}

}  // namespace orb
