/*
 * Exercises the sample-source side of the audio interface: an in-memory File, synthesized tones
 * and noise, SampleBuffers built from raw samples or by decoding a source, a LoopPointSource that
 * jumps back inside a buffer's stream, and sound effects on the "null" device. Objects returned by
 * the Adr* factories are wrapped with RefPtr::adopt, so the RefPtr holds the returned reference.
 * Several checks expect a factory to return null for an endless source or for bad arguments.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioInterface.h"

using namespace adr;
using namespace audiotest;

namespace {

TEST(MemoryFile, ReadSeekTellStayInBounds) {
    const char data[] = "0123456789";
    // The length is 10, which leaves out the literal's terminating NUL.
    auto file = RefPtr<File>::adopt(AdrCreateMemoryFile(data, 10));
    ASSERT_TRUE(file);
    char buf[16] = {};
    EXPECT_EQ(file->read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // Seeking −2 from the end puts the position at 8. The next read of 16 bytes then yields only 2
    // bytes, and the read after that yields 0.
    EXPECT_TRUE(file->seek(-2, SM_END));
    EXPECT_EQ(file->tell(), 8);
    EXPECT_EQ(file->read(buf, 16), 2);
    EXPECT_EQ(file->read(buf, 16), 0);
    // A seek before the start or past the end fails and leaves the position where it was, at 10.
    EXPECT_FALSE(file->seek(-1, SM_BEGIN));
    EXPECT_FALSE(file->seek(11, SM_BEGIN));
    EXPECT_EQ(file->tell(), 10);
    // This rewinds to 0. A negative read size then returns 0 instead of reading anything.
    EXPECT_TRUE(file->seek(-10, SM_CURRENT));
    EXPECT_EQ(file->read(buf, -5), 0);
}

TEST(MemoryFile, KeepsItsOwnCopyOfTheCallersBytes) {
    auto original = readAll(*openFile8(fixture("tone16.wav").c_str(), false));
    auto file = RefPtr<File>::adopt(AdrCreateMemoryFile(original.data(), static_cast<int>(original.size())));
    // The caller's bytes are zeroed and their storage is released. The decode below can only find
    // the tone if the memory file holds its own copy.
    std::fill(original.begin(), original.end(), 0);
    original.clear();
    original.shrink_to_fit();
    auto source = RefPtr<SampleSource>::adopt(AdrOpenSampleSourceFromFile(file.get(), FF_WAV));
    ASSERT_TRUE(source);
    // decodeLeft collects the source's left channel, and tone::frequency estimates its pitch at a
    // rate of 44100.
    EXPECT_NEAR(tone::frequency(decodeLeft(*source), 44100), 440, 1);
}

TEST(Synth, TonesAndNoise) {
    auto tone = RefPtr<SampleSource>::adopt(AdrCreateTone(1000));
    ASSERT_TRUE(tone);
    // The tone never ends, so decoding is capped at 44100 samples, which is one second.
    EXPECT_NEAR(tone::frequency(decodeLeft(*tone, 44100), 44100), 1000, 1);
    auto square = RefPtr<SampleSource>::adopt(AdrCreateSquareWave(500));
    EXPECT_NEAR(tone::frequency(decodeLeft(*square, 44100), 44100), 500, 1);
    // A negative or zero frequency produces no source.
    EXPECT_EQ(AdrCreateTone(-5), nullptr);
    EXPECT_EQ(AdrCreateTone(0), nullptr);
    // Each noise source must fill the whole request. Its peak must lie between 0.1 and 1.0, so it
    // is audible and stays within full scale.
    for (auto* noise : {AdrCreateWhiteNoise(), AdrCreatePinkNoise()}) {
        auto n = RefPtr<SampleSource>::adopt(noise);
        const auto samples = decodeLeft(*n, 44100);
        EXPECT_EQ(samples.size(), 44100u);
        EXPECT_GT(tone::peak(samples), 0.1f);
        EXPECT_LE(tone::peak(samples), 1.0f);
    }
}

TEST(SampleBuffer, FromSamplesAndFromASource) {
    const int16_t samples[] = {1, 2, 3, 4, 5, 6};
    // 3 frames of 2 channels at 8000 Hz. The const_cast is there because the factory takes a
    // non-const pointer. The memcmp below expects the buffer to expose the same sample values.
    auto buffer = RefPtr<SampleBuffer>::adopt(AdrCreateSampleBuffer(const_cast<int16_t*>(samples), 3, 2, 8000, SF_S16));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->getLength(), 3);
    EXPECT_EQ(std::memcmp(buffer->getSamples(), samples, sizeof samples), 0);
    auto stream = RefPtr<SampleSource>::adopt(buffer->openStream());
    // The buffer's own reference is dropped before the stream is read. The read must still see all
    // six samples.
    buffer = {};  // the stream keeps the samples alive
    int16_t out[6] = {};
    // Asking for 10 frames returns the 3 that exist. out[5] is the right sample of frame 3.
    EXPECT_EQ(stream->read(10, out), 3);
    EXPECT_EQ(out[5], 6);

    auto source = open("tone.flac");
    auto decoded = RefPtr<SampleBuffer>::adopt(AdrCreateSampleBufferFromSource(source.get()));
    ASSERT_TRUE(decoded);
    // The FLAC fixture holds one second at 44100 Hz, so the decoded buffer has 44100 frames.
    EXPECT_EQ(decoded->getLength(), 44100);
    // Endless sources have no buffer.
    auto tone = RefPtr<SampleSource>::adopt(AdrCreateTone(440));
    EXPECT_EQ(AdrCreateSampleBufferFromSource(tone.get()), nullptr);
    // A null sample pointer or zero channels makes the factory return null.
    EXPECT_EQ(AdrCreateSampleBuffer(nullptr, 3, 2, 8000, SF_S16), nullptr);
    EXPECT_EQ(AdrCreateSampleBuffer(out, 3, 0, 8000, SF_S16), nullptr);
}

TEST(LoopPoints, JumpBackTheGivenNumberOfTimes) {
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    auto buffer = RefPtr<SampleBuffer>::adopt(AdrCreateSampleBuffer(ramp.data(), 100, 1, 8000, SF_S16));
    auto source = RefPtr<SampleSource>::adopt(buffer->openStream());
    auto looped = RefPtr<LoopPointSource>::adopt(AdrCreateLoopPointSource(source.get()));
    ASSERT_TRUE(looped);
    // At frame 50 the stream jumps back to frame 40, twice. The second loop point is refused.
    looped->addLoopPoint(50, 40, 2);
    looped->addLoopPoint(10, 20, 1);  // a target after its location is refused
    EXPECT_EQ(looped->getLoopPointCount(), 1);
    std::vector<int16_t> out(200);
    // Trace: frames 0–49, then 40–49, then 40–49 again, then 50–99. That is 50 + 10 + 10 + 50 =
    // 120 frames, so the request for 200 returns 120.
    EXPECT_EQ(looped->read(200, out.data()), 120);
    EXPECT_EQ(out[49], 49);
    EXPECT_EQ(out[50], 40);
    EXPECT_EQ(out[60], 40);
    EXPECT_EQ(out[70], 50);
    EXPECT_EQ(out[119], 99);
    // After reset, the second read again returns 120, so the rewind also restores the remaining
    // jump counts.
    looped->reset();
    EXPECT_EQ(looped->read(200, out.data()), 120);
    int location, target, count;
    // getLoopPoint fills its out-parameters by index and returns false once the index is out of
    // range.
    EXPECT_TRUE(looped->getLoopPoint(0, location, target, count));
    EXPECT_EQ(target, 40);
    looped->removeLoopPoint(0);
    EXPECT_FALSE(looped->getLoopPoint(0, location, target, count));
    auto tone = RefPtr<SampleSource>::adopt(AdrCreateTone(440));
    // A source that never ends cannot take loop points.
    EXPECT_EQ(AdrCreateLoopPointSource(tone.get()), nullptr);
}

TEST(SoundEffects, PlayFromMemoryOnTheDevice) {
    // The effects play on the "null" device.
    auto device = RefPtr<AudioDevice>::adopt(AdrOpenDevice("null", ""));
    auto source = open("tone16.wav");
    for (SoundEffectType type : {SET_SINGLE, SET_MULTIPLE}) {
        auto effect = RefPtr<SoundEffect>::adopt(AdrOpenSoundEffect(device.get(), source.get(), type));
        ASSERT_TRUE(effect);
        effect->setVolume(0.5f);
        effect->play();
        // A second play() while the first is still going must be accepted for both effect types.
        effect->play();
        EXPECT_FLOAT_EQ(effect->getVolume(), 0.5f);
        effect->stop();
    }
    // Opening an effect without a source returns null.
    EXPECT_EQ(AdrOpenSoundEffect(device.get(), nullptr, SET_SINGLE), nullptr);
}

}  // namespace
