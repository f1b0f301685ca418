#pragma once
// The arithmetic of the text animator: how far each character's size swings
// out at the start and on every tick, and the colour each drawn character
// takes as the cycle runs from one colour to the other and back.
#include <cstdint>
#include <vector>

#include "core/RandomSource.h"
#include "graphics/PixelRoutines.h"

namespace orb {

// How the characters' size offsets start.
enum class TOrbTextAnimatorStyle : int32_t { ataAll, ataRandom, ataWave, ataWind };

// Offsets in points, 0..swing, one per character, pulsing between 0 and swing.
class CharacterPulse {
public:
    void start(TOrbTextAnimatorStyle style, size_t count, int swing, RandomSource& random);
    // Two points on for every character; at either end the direction turns.
    void step(int swing);
    const std::vector<int>& offsets() const { return offsets_; }
    const std::vector<int>& directions() const { return directions_; }

private:
    std::vector<int> offsets_, directions_;
};

// Each channel moves one unit per step from the first colour toward the
// second; channels with less to go arrive early and wait; the step turns back
// at the largest difference and at 0.
class ColourCycle {
public:
    ColourCycle() { setColours(0, 0); }
    void setColours(Rgb begin, Rgb end);
    // The colour of the next character drawn.
    Rgb next();
    int step() const { return step_; }

private:
    int begin_[3] = {}, delta_[3] = {};
    int largest_ = 0, step_ = 0, stepDirection_ = 1;
};

}  // namespace orb
