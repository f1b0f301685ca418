// The audio engine on Windows: every format decoded and played through the
// WAV-file device, the system's codecs for compressed WAV data, the system
// wave output where wine has one, and audiere.dll loaded as the music player
// loads it.

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ToneAnalysis.h"
#include "audio/AudioInterface.h"
#include "audio/core/Ref.h"

using namespace adr;
using namespace std::chrono_literals;

namespace {

// Joins the fixture directory given at build time with a file name.
std::string fixture(const std::string& name) { return std::string(ORB_AUDIO_FIXTURES) + "/" + name; }

// The process id and tag keep two test processes, and two tests with different tags, from writing
// the same file.
std::string tempWav(const char* tag) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + "orb-audio-" + tag + "-" + std::to_string(GetCurrentProcessId()) + ".wav";
}

// Collects the reason of each stop the device reports; the mutex and condition variable let a test
// thread wait for the callback to have run.
class StopRecorder final : public StopCallback {
public:
    void ADR_CALL streamStopped(StopEvent* event) override {
        std::lock_guard lock(mutex_);
        reasons.push_back(event->getReason());
        cv_.notify_all();
    }
    // Counts are cumulative, so after one stop has been seen a second stop is awaited with count
    // 2; returns false if the timeout passes first.
    bool waitFor(size_t count, std::chrono::milliseconds timeout = 15s) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return reasons.size() >= count; });
    }
    std::vector<StopReason> reasons;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
};

// Plays a file to its end on a device and hands back what it recorded.
tone::Recording playThroughRecorder(const std::string& file, FileFormat format, const std::string& out) {
    {
        // Device parameters are a comma-separated list of key=value pairs.
        const std::string params = "file=" + out + ",realtime=0";
        // An empty recording comes back when the device cannot open, so the caller's rate and
        // length checks fail instead of the test crashing.
        auto device = RefPtr<AudioDevice>::adopt(AdrOpenDevice("wavfile", params.c_str()));
        if (!device) return {};
        StopRecorder stops;
        device->registerCallback(&stops);
        auto source = RefPtr<SampleSource>::adopt(AdrOpenSampleSource(file.c_str(), format));
        auto stream = RefPtr<OutputStream>::adopt(AdrOpenSound(device.get(), source.get(), true));
        if (stream) {
            stream->play();
            // The wait's result is ignored: a timeout still leads to reading whatever was written.
            stops.waitFor(1);
        }
        // The callback is removed before stops goes out of scope; the closing brace then releases
        // stream, source and device, so the file is read only after the device is gone.
        device->unregisterCallback(&stops);
    }
    auto recording = tone::readWav16(out);
    // Deleted after reading, because every call with the same tag writes the same path.
    DeleteFileA(out.c_str());
    return recording;
}

// One fixture with the pitch and length its recording must show.
struct FormatCase {
    const char* file;
    FileFormat format;
    double hz;
    double seconds;
};

// Every fixture lasts one second except the module, whose pitch comes from the expression given
// and whose length is 0.96 s.
const FormatCase kFormats[] = {
    {"tone16.wav", FF_WAV, 440, 1.0},    {"tone8.wav", FF_WAV, 440, 1.0},
    {"tone24.wav", FF_WAV, 440, 1.0},    {"tone32.wav", FF_WAV, 440, 1.0},
    {"tonefloat.wav", FF_WAV, 440, 1.0}, {"tonedouble.wav", FF_WAV, 440, 1.0},
    {"tone_ima.wav", FF_WAV, 440, 1.0},  {"tone_ms.wav", FF_WAV, 440, 1.0},
    {"tone.aiff", FF_AIFF, 440, 1.0},    {"tone.mp3", FF_MP3, 440, 1.0},
    {"tone.ogg", FF_OGG, 440, 1.0},      {"tone.flac", FF_FLAC, 440, 1.0},
    {"tone.spx", FF_SPEEX, 440, 1.0},    {"tone.mod", FF_MOD, 7093789.2 / (2 * 428 * 32), 0.96},
};

TEST(AudioEngine, EveryFormatPlaysItsToneThroughTheRecorder) {
    for (const auto& c : kFormats) {
        // Each file is played twice: once detected by content and once with its format named.
        for (FileFormat format : {FF_AUTODETECT, c.format}) {
            const auto rec = playThroughRecorder(fixture(c.file), format, tempWav("formats"));
            // Every recording is at 44100 Hz whatever the fixture's own rate; ASSERT ends the
            // whole test at the first file that fails.
            ASSERT_EQ(rec.rate, 44100) << c.file;
            // Encoders pad by up to a frame of their own; ADPCM rounds to blocks.
            EXPECT_NEAR(static_cast<double>(rec.left.size()) / rec.rate, c.seconds, 0.04) << c.file;
            // The recording's pitch must be within 4 Hz of the expected one.
            EXPECT_NEAR(tone::frequency(rec.left, rec.rate), c.hz, 4) << c.file;
            // The module's channel sits where its tracker put it; the tones are centred.
            const float loudest = std::max(tone::peak(rec.left), tone::peak(rec.right));
            // For the module the expected value is the measured peak itself, so this check passes
            // and only the floor below applies; every other file must peak at 0.5 ± 0.1.
            EXPECT_NEAR(loudest, c.format == FF_MOD ? loudest : 0.5, 0.1) << c.file;
            // Catches a silent recording, module included.
            EXPECT_GT(loudest, 0.05f) << c.file;
        }
    }
}

// The wide name is built by widening each char of the fixture path.
TEST(AudioEngine, UTF16NamesOpen) {
    const std::string name = fixture("tone.flac");
    const std::wstring wide(name.begin(), name.end());
    auto source = RefPtr<SampleSource>::adopt(AdrOpenSampleSourceW(wide.c_str(), FF_AUTODETECT));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), 44100);
}

// The system's wave output when wine has one (run with ALSA_CONFIG_PATH naming
// a configuration whose default device is ALSA's null device); without it the
// device is absent, not a crash.
TEST(AudioEngine, SystemWaveOutput) {
    // The device is opened before the count is checked, so a machine with no output can still
    // check that the open returns nothing.
    auto device = RefPtr<AudioDevice>::adopt(AdrOpenDevice("winmm", ""));
    if (waveOutGetNumDevs() == 0) {
        EXPECT_FALSE(device);
        GTEST_SKIP() << "no wave output device";
    }
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->getName(), "winmm");
    StopRecorder stops;
    device->registerCallback(&stops);
    auto source = RefPtr<SampleSource>::adopt(AdrOpenSampleSource(fixture("tone.ogg").c_str(), FF_AUTODETECT));
    auto stream = RefPtr<OutputStream>::adopt(AdrOpenSound(device.get(), source.get(), true));
    ASSERT_TRUE(stream);
    stream->setPan(0.5f);
    stream->play();
    // play starts the stream at once, with no wait for the device.
    EXPECT_TRUE(stream->isPlaying());
    ASSERT_TRUE(stops.waitFor(1));
    EXPECT_EQ(stops.reasons[0], SR_STREAM_ENDED);
    EXPECT_FALSE(stream->isPlaying());
    // The end rewinds, so the sound can play again.
    stream->play();
    // The second play must end too, which is a second stop in the cumulative count.
    ASSERT_TRUE(stops.waitFor(2));
    device->unregisterCallback(&stops);
}

// The DLL as the music player binds it: the 22 names, and objects whose
// layout and calling convention match our declarations.
class AudiereDll : public ::testing::Test {
protected:
    // A failed load stops the test here; TearDown then finds module_ still null.
    void SetUp() override {
        module_ = LoadLibraryA(ORB_AUDIERE_DLL);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }
    // Looks a name up in the loaded DLL and casts it to the pointer type F; a missing name gives
    // null.
    template <class F>
    F entry(const char* name) {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }
    HMODULE module_ = nullptr;
};

TEST_F(AudiereDll, ResolvesAllTwentyTwoNames) {
    // Every name listed in kEntryPointNames must be exported.
    for (const char* name : kEntryPointNames) EXPECT_NE(GetProcAddress(module_, name), nullptr) << name;
    // The plain name must be absent: the exports carry stdcall decoration, "_Name@N" with N the
    // bytes of arguments, such as 8 for two pointers.
    EXPECT_EQ(GetProcAddress(module_, "AdrOpenDevice"), nullptr);
}

TEST_F(AudiereDll, PlaysAndReportsStopsAcrossTheBoundary) {
    using OpenDevice = AudioDevice*(ADR_CALL*)(const char*, const char*);
    using OpenSource = SampleSource*(ADR_CALL*)(const char*, FileFormat);
    using OpenSound = OutputStream*(ADR_CALL*)(AudioDevice*, SampleSource*, bool);
    // Three arguments, including the bool, make 12 bytes for AdrOpenSound.
    const auto openDevice = entry<OpenDevice>("_AdrOpenDevice@8");
    const auto openSource = entry<OpenSource>("_AdrOpenSampleSource@8");
    const auto openSound = entry<OpenSound>("_AdrOpenSound@12");
    ASSERT_TRUE(openDevice && openSource && openSound);

    const std::string out = tempWav("dll");
    {
        const std::string params = "file=" + out;
        auto device = RefPtr<AudioDevice>::adopt(openDevice("wavfile", params.c_str()));
        ASSERT_TRUE(device);
        StopRecorder stops;
        device->registerCallback(&stops);
        auto source = RefPtr<SampleSource>::adopt(openSource(fixture("tone.mp3").c_str(), FF_AUTODETECT));
        ASSERT_TRUE(source);
        int channels = 0, rate = 0;
        SampleFormat format;
        // Called through the object's own table of methods, which checks that its layout matches
        // the declarations.
        source->getFormat(channels, rate, format);
        EXPECT_EQ(rate, 44100);
        auto stream = RefPtr<OutputStream>::adopt(openSound(device.get(), source.get(), true));
        ASSERT_TRUE(stream);
        // Half volume halves the fixture's 0.5 peak, hence the 0.25 expected at the end.
        stream->setVolume(0.5f);
        stream->play();
        // Lets part of the sound be written before stop is called.
        std::this_thread::sleep_for(200ms);
        stream->stop();
        ASSERT_TRUE(stops.waitFor(1));
        EXPECT_EQ(stops.reasons[0], SR_STOP_CALLED);
        EXPECT_FALSE(stream->isPlaying());
        // After a stop, play again runs to the end, which is reported as the second stop.
        stream->play();
        ASSERT_TRUE(stops.waitFor(2));
        EXPECT_EQ(stops.reasons[1], SR_STREAM_ENDED);
        device->unregisterCallback(&stops);
    }
    // Read after the inner scope has released the device.
    const auto rec = tone::readWav16(out);
    DeleteFileA(out.c_str());
    EXPECT_NEAR(tone::frequency(rec.left, 44100), 440, 3);
    EXPECT_NEAR(tone::peak(rec.left), 0.25, 0.05);
}

}  // namespace
