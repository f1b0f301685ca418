#pragma once
// Where the slide show and the choice of a transition draw their chances, so
// that tests can hand in their own sequence and the program one seeded by the clock.
#include <cstdint>

namespace orb {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in 0..bound - 1; bound is at least 1.
    virtual uint32_t below(uint32_t bound) = 0;
};

// A small xorshift generator: the same seed gives the same sequence on every build.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t below(uint32_t bound) override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The high bits of a 64-bit product: no division, and no bias worth the name.
        return static_cast<uint32_t>((uint64_t{state_} * bound) >> 32);
    }

private:
    uint32_t state_;
};

}  // namespace orb
