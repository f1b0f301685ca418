/*
 * Checks the audio mixing helpers: pan gains from a volume and a pan, conversion of unsigned 8-bit
 * and signed 16-bit PCM with any channel count to interleaved stereo float, conversion back to
 * clamped 16-bit, and the Resampler. The Resampler tests give it a pull callback, Signal, which
 * hands out stereo frames from a vector. They then drain it in fixed-size blocks until a short
 * block ends the stream. They expect the identity at equal rates, one second of output at 440 Hz
 * after a rate change, and one frame out of a one-frame source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "AudioTestSupport.h"

using namespace adr;

namespace {

// Each row is volume, pan, expected left and expected right. The rows describe a balance: the side
// the pan moves toward keeps the full volume and the other side falls linearly, so volume 0.5 with
// pan 0.5 gives right 0.5 and left 0.5 × (1 − 0.5) = 0.25. The last two rows expect out-of-range
// input to be clamped: volume 2 with pan 3 gives 0 and 1, and volume −1 gives silence.
TEST(Mixing, PanIsABalance) {
    const struct {
        float volume, pan, left, right;
    } cases[] = {{1, 0, 1, 1},          {1, -1, 1, 0}, {1, 1, 0, 1}, {0.5f, 0.5f, 0.25f, 0.5f},
                 {1, -0.25f, 1, 0.75f}, {2, 3, 0, 1},  {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        const PanGains g = panGains(c.volume, c.pan);
        EXPECT_FLOAT_EQ(g.left, c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(g.right, c.right) << c.volume << " " << c.pan;
    }
}

TEST(Mixing, ChannelsAndFormatsToStereoFloat) {
    const uint8_t u8[] = {0, 128, 255};
    float out[6];
    // Three mono frames become three stereo frames, with each sample copied to both channels. 0
    // maps to −1, 128 is the midpoint and maps to 0, and 255 maps to (255 − 128) / 128 = 127/128.
    toStereoFloat(u8, SF_U8, 1, 3, out);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    EXPECT_NEAR(out[4], 127 / 128.0, 1e-6);
    const int16_t quad[] = {16384, -16384, 1, 1, -32768, 32767, 1, 1};
    // Two frames of four channels. The expected out[0..2] are 16384/32768, −16384/32768 and
    // −32768/32768, so only the first two channels of each frame reach the stereo output.
    toStereoFloat(quad, SF_S16, 4, 2, out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    EXPECT_FLOAT_EQ(out[2], -1.0f);
    int16_t pcm[4];
    const float loud[] = {1.5f, -1.5f, 0.5f, 0.0f};
    // Values beyond ±1 saturate symmetrically to ±32767, so −1.5 gives −32767 and not −32768.
    toS16(loud, 4, pcm);
    EXPECT_EQ(pcm[0], 32767);
    EXPECT_EQ(pcm[1], -32767);
    EXPECT_EQ(pcm[2], 16384);
    EXPECT_EQ(pcm[3], 0);
}

// Pulls from a stereo ramp or sine of n frames.
struct Signal {
    // Interleaved left/right pairs, so the frame count is size() / 2.
    std::vector<float> frames;
    // The next frame to hand out. It persists across calls, so each pull continues where the last
    // one stopped.
    size_t pos = 0;
    // Used as the Resampler's source. It copies at most n frames into dst and returns how many it
    // copied, which is 0 once every frame has been handed out.
    size_t operator()(float* dst, size_t n) {
        size_t k = 0;
        for (; k < n && pos < frames.size() / 2; ++k, ++pos) {
            dst[2 * k] = frames[2 * pos];
            dst[2 * k + 1] = frames[2 * pos + 1];
        }
        return k;
    }
};

// A pull that returns fewer than block frames is taken as the end of the stream. Each pull appends
// 2 × n floats, because the frames are stereo.
std::vector<float> runResampler(Resampler& r, Signal& s, size_t block = 700) {
    std::vector<float> out, buf(block * 2);
    for (;;) {
        const size_t n = r.process(buf.data(), block, s);
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<ptrdiff_t>(2 * n));
        if (n < block) return out;
    }
}

TEST(Resampler, SameRateIsTheIdentityAcrossPulls) {
    Signal s;
    // The right channel is the negated left channel, so a swapped or shifted channel would show in
    // the comparison.
    for (int i = 0; i < 5000; ++i) s.frames.insert(s.frames.end(), {static_cast<float>(i), -static_cast<float>(i)});
    Resampler r;
    // With 700-frame blocks, the 5000 frames arrive as seven full pulls and a last pull of 100
    // frames, which ends the loop. A default-constructed Resampler must pass them through
    // unchanged.
    const auto out = runResampler(r, s);
    ASSERT_EQ(out.size(), s.frames.size());
    EXPECT_EQ(out, s.frames);
}

TEST(Resampler, RateChangesKeepPitchAndDuration) {
    for (const auto& [inRate, outRate] : {std::pair{22050, 44100}, std::pair{48000, 44100}, std::pair{8000, 44100}}) {
        Signal s;
        for (int i = 0; i < inRate; ++i) {
            const float v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / inRate));
            s.frames.insert(s.frames.end(), {v, v});
        }
        Resampler r;
        // The step is input frames per output frame, for example 22050 / 44100 = 0.5, so each
        // input frame yields about two output frames.
        r.setStep(static_cast<double>(inRate) / outRate);
        const auto out = runResampler(r, s);
        std::vector<float> left;
        for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
        // One second of input at any rate must give one second of output, within 2 frames.
        EXPECT_NEAR(static_cast<double>(left.size()), outRate, 2) << inRate;
        EXPECT_NEAR(tone::frequency(left, outRate), 440, 1) << inRate;
    }
}

TEST(Resampler, AOneFrameSourceStillSounds) {
    Signal s{{0.25f, -0.25f}};
    Resampler r;
    const auto out = runResampler(r, s);
    // The lone frame must come out exactly once: it is neither dropped nor repeated.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

}  // namespace
