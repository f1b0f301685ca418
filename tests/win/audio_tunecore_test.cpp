// tunecore.dll loaded as menuhost loads it, listening through the WAV-file
// device that ORB_AUDIO_DEVICE puts in place of the default device.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ToneAnalysis.h"

using namespace std::chrono_literals;

namespace {

using PlayFn = void (*)(const void*, int32_t, uint8_t, int32_t);
using PlayFileFn = void (*)(const char*, uint8_t);
using StopFn = void (*)();
using IsPlayingFn = int32_t (*)();

// Casts an export of the DLL to the function pointer type F; null when the name is missing.
template <class F>
F procAddress(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Reads a whole fixture into memory; a file that cannot be opened gives an empty vector.
std::vector<char> bytesOf(const std::string& name) {
    std::ifstream in(std::string(ORB_AUDIO_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TuneCore : public ::testing::Test {
protected:
    // The device variable, "wavfile:" and the path, is set before the DLL is loaded, so it is
    // already in place whenever the DLL reads it.
    void SetUp() override {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        out_ = std::string(dir) + "orb-tunecore-" + std::to_string(GetCurrentProcessId()) + ".wav";
        _putenv_s("ORB_AUDIO_DEVICE", ("wavfile:" + out_).c_str());
        module_ = LoadLibraryA(ORB_TUNECORE_DLL);
        ASSERT_NE(module_, nullptr);
        play = procAddress<PlayFn>(module_, "Orb_Audiere_Play");
        playFile = procAddress<PlayFileFn>(module_, "Orb_Audiere_PlayFile");
        stop = procAddress<StopFn>(module_, "Orb_Audiere_Stop");
        isPlaying = procAddress<IsPlayingFn>(module_, "Orb_Audiere_IsPlaying");
        // Each of the four exports must resolve; the tests call them without checking again.
        ASSERT_TRUE(play && playFile && stop && isPlaying);
    }
    // stop runs before FreeLibrary, while the function pointer is still valid; an empty value
    // removes the variable so no later test inherits it.
    void TearDown() override {
        if (module_) {
            stop();
            FreeLibrary(module_);
        }
        _putenv_s("ORB_AUDIO_DEVICE", "");
        DeleteFileA(out_.c_str());
    }
    // Polls every 20 ms until isPlaying returns 0 or the timeout passes, and reports the last
    // state.
    bool waitUntilSilent(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (isPlaying() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
        return !isPlaying();
    }

    std::string out_;
    HMODULE module_ = nullptr;
    PlayFn play = nullptr;
    PlayFileFn playFile = nullptr;
    StopFn stop = nullptr;
    IsPlayingFn isPlaying = nullptr;
};

TEST_F(TuneCore, PlaysFromMemoryUntilTheEndAndKeepsTheSoundCurrent) {
    auto data = bytesOf("tone.ogg");
    ASSERT_FALSE(data.empty());
    // The third argument is 1 in the looping tests and 0 here; the fourth is the format code, 2 as
    // for tone.ogg in FormatCodesAndDetection.
    play(data.data(), static_cast<int32_t>(data.size()), 0, 2);
    // The caller's buffer may go as soon as Play returns.
    std::fill(data.begin(), data.end(), 0);
    // Playing counts from the moment play returns.
    EXPECT_EQ(isPlaying(), 1);
    ASSERT_TRUE(waitUntilSilent(5s));
    // Ended, but still current until Stop: Stop then releases the device.
    EXPECT_EQ(isPlaying(), 0);
    stop();
    const auto rec = tone::readWav16(out_);
    // The one-second tone must be about 44100 frames, within 200.
    EXPECT_NEAR(static_cast<double>(rec.left.size()), 44100, 200);
    EXPECT_NEAR(tone::frequency(rec.left, 44100), 440, 2);
}

TEST_F(TuneCore, FormatCodesAndDetection) {
    // Code 0 is given for FLAC and Speex, so those two must be found from their content.
    const std::pair<const char*, int32_t> cases[] = {{"tone16.wav", 1}, {"tone.ogg", 2},  {"tone.mp3", 4},
                                                     {"tone.mod", 5},   {"tone.flac", 0}, {"tone.spx", 0}};
    for (const auto& [name, format] : cases) {
        const auto data = bytesOf(name);
        play(data.data(), static_cast<int32_t>(data.size()), 0, format);
        EXPECT_EQ(isPlaying(), 1) << name;
        stop();
        EXPECT_EQ(isPlaying(), 0) << name;
    }
}

TEST_F(TuneCore, PlayWhilePlayingReplacesTheOldSound) {
    const auto looped = bytesOf("tone16.wav");
    const auto module = bytesOf("tone.mod");
    // tone16.wav loops, so it could only stop because of the next play.
    play(looped.data(), static_cast<int32_t>(looped.size()), 1, 1);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(isPlaying(), 1);
    play(module.data(), static_cast<int32_t>(module.size()), 0, 5);
    ASSERT_TRUE(waitUntilSilent(5s));
    stop();
    // The new device's recording holds the module alone: the looping tone was
    // stopped before it started, so nothing of 440 Hz is mixed in.
    const auto rec = tone::readWav16(out_);
    // 0.96 s is 42336 frames, allowed 1323 either way.
    EXPECT_NEAR(static_cast<double>(rec.left.size()), 0.96 * 44100, 0.03 * 44100);
    EXPECT_NEAR(tone::frequency(rec.left, 44100), 7093789.2 / (2 * 428 * 32), 4);
}

// Only the last sound's recording is kept: a device put in place by the second play records only
// what it plays.
TEST_F(TuneCore, LoopingKeepsPlayingPastTheEnd) {
    const auto data = bytesOf("tone.flac");
    play(data.data(), static_cast<int32_t>(data.size()), 1, 0);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(isPlaying(), 1);
    stop();
    EXPECT_EQ(isPlaying(), 0);
    // 1.5 s of looping a one-second file must leave more than 1.2 s, 52920 frames, on the
    // recording.
    EXPECT_GT(tone::readWav16(out_).left.size(), 44100u * 1.2);
}

TEST_F(TuneCore, StopWithoutASoundAndUndecodableData) {
    // stop with nothing playing, twice in a row, must do no harm.
    stop();
    stop();
    EXPECT_EQ(isPlaying(), 0);
    const std::string text = "not a sound, only words";
    play(text.data(), static_cast<int32_t>(text.size()), 0, 0);
    EXPECT_EQ(isPlaying(), 0);
    // Text named as format 4 must fail to decode and leave nothing playing.
    play(text.data(), static_cast<int32_t>(text.size()), 1, 4);
    EXPECT_EQ(isPlaying(), 0);
    // A null buffer with size 0 is treated the same way.
    play(nullptr, 0, 0, 0);
    EXPECT_EQ(isPlaying(), 0);
    stop();
    EXPECT_EQ(isPlaying(), 0);
}

TEST_F(TuneCore, PlayFileDetectsTheFormat) {
    // AIFF has no format argument here; the file's content decides.
    playFile((std::string(ORB_AUDIO_FIXTURES) + "/tone.aiff").c_str(), 0);
    EXPECT_EQ(isPlaying(), 1);
    ASSERT_TRUE(waitUntilSilent(5s));
    stop();
    EXPECT_NEAR(tone::frequency(tone::readWav16(out_).left, 44100), 440, 2);
    // A missing file and a null name both leave nothing playing.
    playFile("Z:/no/such/file.ogg", 0);
    EXPECT_EQ(isPlaying(), 0);
    playFile(nullptr, 0);
    EXPECT_EQ(isPlaying(), 0);
}

// Unloading with a sound playing stops it without hanging on the loader lock.
TEST_F(TuneCore, UnloadingStopsTheSound) {
    // The sound loops, so it is still playing when the DLL is unloaded.
    const auto data = bytesOf("tone16.wav");
    play(data.data(), static_cast<int32_t>(data.size()), 1, 1);
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(isPlaying(), 1);
    FreeLibrary(module_);
    // Cleared so TearDown neither calls stop in the unloaded DLL nor frees it twice.
    module_ = nullptr;
    const auto length = tone::readWav16(out_).left.size();
    std::this_thread::sleep_for(300ms);
    // The recording must not grow after the unload: the sound was stopped, not left writing.
    EXPECT_EQ(tone::readWav16(out_).left.size(), length);
}

}  // namespace
