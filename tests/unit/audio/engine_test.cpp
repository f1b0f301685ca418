/*
 * Drives the playback engine end to end, mostly through the wavfile device, which records the mix
 * to a temporary file that the tests read back and analyse. RecordingCallback collects stop events
 * under a mutex and lets the test wait for them. The Engine fixture gives each test its own file
 * and removes it afterwards. Most tests release the stream and device before reading that file.
 * Further tests cover device lookup by name, the environment hook, null arguments, a source
 * decoded up front and the stop callback's slot layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioInterface.h"

using namespace adr;
using namespace audiotest;
using namespace std::chrono_literals;

namespace {

// Records stop events and lets the test wait for them.
class RecordingCallback final : public StopCallback {
public:
    void ADR_CALL streamStopped(StopEvent* event) override {
        std::lock_guard lock(mutex_);
        reasons.push_back(event->getReason());
        streams.push_back(event->getOutputStream());
        // testThread_ is set when the callback is constructed on the test thread, so any other
        // thread id means the engine called back from its own thread.
        onEngineThread = std::this_thread::get_id() != testThread_;
        cv_.notify_all();
    }
    bool waitFor(size_t count, std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        // Waits until at least count stops are recorded, and returns false after the timeout.
        return cv_.wait_for(lock, timeout, [&] { return reasons.size() >= count; });
    }
    std::vector<StopReason> reasons;
    std::vector<OutputStream*> streams;
    bool onEngineThread = false;

private:
    std::thread::id testThread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable cv_;
};

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        // The thread's hash and the test name keep parallel or successive tests from sharing a
        // recording.
        path_ = (std::filesystem::temp_directory_path() /
                 ("orb-audio-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav"))
                    .string();
    }
    void TearDown() override { std::filesystem::remove(path_); }

    RefPtr<AudioDevice> openRecorder(bool realTime = false) {
        // realtime=0 lets the recorder mix as fast as it can; passing realTime keeps the pace of
        // playback.
        const std::string params = "file=" + path_ + (realTime ? "" : ",realtime=0");
        return RefPtr<AudioDevice>::adopt(AdrOpenDevice("wavfile", params.c_str()));
    }
    RefPtr<OutputStream> openStream(AudioDevice* device, const char* name) {
        auto source = RefPtr<SampleSource>::adopt(AdrOpenSampleSource(fixture(name).c_str(), FF_AUTODETECT));
        if (!source) return {};
        // true streams from the source; ABufferDecodedUpFrontPlaysLikeAStream passes false to
        // decode it up front.
        return RefPtr<OutputStream>::adopt(AdrOpenSound(device, source.get(), true));
    }

    std::string path_;
};

TEST_F(Engine, RecordsWhatPlaysAtTheDeviceRate) {
    RecordingCallback callback;
    {
        auto device = openRecorder();
        ASSERT_TRUE(device);
        EXPECT_STREQ(device->getName(), "wavfile");
        device->registerCallback(&callback);
        // 22.05 kHz stereo 8-bit: the mixer converts rate, width and channels.
        auto stream = openStream(device.get(), "tone8.wav");
        ASSERT_TRUE(stream);
        EXPECT_FALSE(stream->isPlaying());
        stream->play();
        EXPECT_TRUE(callback.waitFor(1));
        EXPECT_FALSE(stream->isPlaying());
        device->unregisterCallback(&callback);
    }
    // The device and stream were released above, before the recording is read back.
    ASSERT_EQ(callback.reasons.size(), 1u);
    EXPECT_EQ(callback.reasons[0], SR_STREAM_ENDED);
    EXPECT_TRUE(callback.onEngineThread);
    const auto rec = tone::readWav16(path_);
    EXPECT_EQ(rec.rate, 44100);
    // The 22.05 kHz source comes out as about 44100 frames at the device rate, still at 440 Hz.
    EXPECT_NEAR(static_cast<double>(rec.left.size()), 44100, 2);
    EXPECT_NEAR(tone::frequency(rec.left, rec.rate), 440, 1);
    // The stereo 8-bit source's right channel keeps its half-scale peak.
    EXPECT_NEAR(tone::peak(rec.right), 0.5, 0.02);
}

TEST_F(Engine, VolumeAndPanShapeTheRecording) {
    {
        auto device = openRecorder();
        RecordingCallback callback;
        device->registerCallback(&callback);
        auto stream = openStream(device.get(), "tone16.wav");
        ASSERT_TRUE(stream);
        stream->setVolume(0.5f);
        stream->setPan(-1.0f);
        EXPECT_FLOAT_EQ(stream->getVolume(), 0.5f);
        EXPECT_FLOAT_EQ(stream->getPan(), -1.0f);
        stream->play();
        ASSERT_TRUE(callback.waitFor(1));
        device->unregisterCallback(&callback);
    }
    const auto rec = tone::readWav16(path_);
    // Volume 0.5 on a half-scale tone gives 0.25 on the left, and panning fully left leaves the
    // right exactly silent.
    EXPECT_NEAR(tone::peak(rec.left), 0.25, 0.01);
    EXPECT_EQ(tone::peak(rec.right), 0.0f);
}

TEST_F(Engine, StopPausesKeepsThePositionAndReportsTheCall) {
    // Real-time pace, so that after 300 ms the stream is part way through its 44100 frames.
    auto device = openRecorder(true);
    RecordingCallback callback;
    device->registerCallback(&callback);
    auto stream = openStream(device.get(), "tone.flac");
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->isSeekable());
    EXPECT_EQ(stream->getLength(), 44100);
    stream->play();
    std::this_thread::sleep_for(300ms);
    stream->stop();
    EXPECT_FALSE(stream->isPlaying());
    ASSERT_TRUE(callback.waitFor(1));
    EXPECT_EQ(callback.reasons[0], SR_STOP_CALLED);
    EXPECT_EQ(callback.streams[0], stream.get());
    const int paused = stream->getPosition();
    EXPECT_GT(paused, 0);
    std::this_thread::sleep_for(100ms);
    // Once stopped, the position no longer advances.
    EXPECT_EQ(stream->getPosition(), paused);
    // A second stop changes nothing and reports nothing.
    stream->stop();
    stream->setPosition(40000);
    EXPECT_EQ(stream->getPosition(), 40000);
    // Only 4100 frames remain after 40000, so the stream ends and reports SR_STREAM_ENDED as the
    // second event.
    stream->play();
    ASSERT_TRUE(callback.waitFor(2));
    EXPECT_EQ(callback.reasons[1], SR_STREAM_ENDED);
    device->unregisterCallback(&callback);
}

TEST_F(Engine, RepeatPlaysOnUntilStopped) {
    auto device = openRecorder();
    RecordingCallback callback;
    device->registerCallback(&callback);
    auto stream = openStream(device.get(), "tone16.wav");
    stream->setRepeat(true);
    EXPECT_TRUE(stream->getRepeat());
    stream->play();
    // Unpaced, a second of sound takes a few milliseconds: well past the end.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(stream->isPlaying());
    // No end is reported while repeat is on.
    EXPECT_TRUE(callback.reasons.empty());
    stream->stop();
    ASSERT_TRUE(callback.waitFor(1));
    EXPECT_EQ(callback.reasons[0], SR_STOP_CALLED);
    device->unregisterCallback(&callback);
    // Both are released before the file is read; more than two seconds recorded shows that the
    // stream wrapped.
    stream = {};
    device = {};
    EXPECT_GT(tone::readWav16(path_).left.size(), 44100u * 2);
}

TEST_F(Engine, TwoStreamsMix) {
    {
        // At the pace of playback, so that the second starts while the first plays.
        auto device = openRecorder(true);
        RecordingCallback callback;
        device->registerCallback(&callback);
        auto a = openStream(device.get(), "tone16.wav");
        auto b = openStream(device.get(), "tone.ogg");
        a->setPan(-1);
        b->setPan(1);
        // Pitch 2 plays the one-second tone at 880 Hz in about 22050 frames.
        b->setPitchShift(2.0f);
        a->play();
        b->play();
        ASSERT_TRUE(callback.waitFor(2));
        device->unregisterCallback(&callback);
    }
    const auto rec = tone::readWav16(path_);
    EXPECT_NEAR(tone::frequency(rec.left, 44100), 440, 1);
    // Twice the pitch, over half the time, from wherever the second play began.
    const auto start = std::find_if(rec.right.begin(), rec.right.end(), [](float v) { return std::fabs(v) > 0.01f; });
    ASSERT_GT(rec.right.end() - start, 23000);
    // A 21000-frame window inside that stretch must be at 880 Hz, and from 23000 frames on the
    // right channel must be silent.
    EXPECT_NEAR(tone::frequency(std::vector<float>(start, start + 21000), 44100), 880, 2);
    EXPECT_EQ(tone::peak(std::vector<float>(start + 23000, rec.right.end())), 0.0f);
}

// Releasing the last reference to a playing stream stops it; the device
// outlives it for as long as the stream holds it.
TEST_F(Engine, ReleasingInAnyOrderIsSafe) {
    for (int round = 0; round < 20; ++round) {
        auto device = openRecorder(true);
        auto stream = openStream(device.get(), "tone.mp3");
        ASSERT_TRUE(stream);
        stream->play();
        // Odd rounds drop the device reference while the stream still plays.
        if (round % 2) device = {};
        // A wait of 0 to 4 ms varies the point in playback where the stream is released.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
        stream = {};
        device = {};
    }
}

TEST_F(Engine, UnregisteredCallbacksHearNothing) {
    auto device = openRecorder();
    RecordingCallback kept, dropped;
    device->registerCallback(&kept);
    device->registerCallback(&dropped);
    device->unregisterCallback(&dropped);
    auto stream = openStream(device.get(), "tone16.wav");
    stream->play();
    ASSERT_TRUE(kept.waitFor(1));
    EXPECT_TRUE(dropped.reasons.empty());
    // After clearCallbacks the second play's end reaches no callback, so kept still holds one
    // reason.
    device->clearCallbacks();
    stream->play();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(kept.reasons.size(), 1u);
}

TEST(Devices, ByNameAndThroughTheTestHook) {
    EXPECT_EQ(AdrOpenDevice("no such device", ""), nullptr);
    // wavfile without a file= parameter has nowhere to record and is refused.
    EXPECT_EQ(AdrOpenDevice("wavfile", ""), nullptr);
    auto null = RefPtr<AudioDevice>::adopt(AdrOpenDevice("null", nullptr));
    ASSERT_TRUE(null);
    EXPECT_STREQ(null->getName(), "null");

    const auto path = (std::filesystem::temp_directory_path() / "orb-audio-hook.wav").string();
    ::setenv("ORB_AUDIO_DEVICE", ("wavfile:" + path).c_str(), 1);
    {
        // An empty name asks for the default device, which the environment variable redirects to a
        // wavfile recorder at path.
        auto hooked = RefPtr<AudioDevice>::adopt(AdrOpenDevice("", ""));
        ASSERT_TRUE(hooked);
        EXPECT_STREQ(hooked->getName(), "wavfile");
        // Only the default device listens to the hook.
        auto named = RefPtr<AudioDevice>::adopt(AdrOpenDevice("null", ""));
        EXPECT_STREQ(named->getName(), "null");
    }
    ::unsetenv("ORB_AUDIO_DEVICE");
    // The hooked recorder created its file.
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

TEST(Devices, NullArgumentsAreRefused) {
    auto device = RefPtr<AudioDevice>::adopt(AdrOpenDevice("null", ""));
    EXPECT_EQ(AdrOpenSound(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(AdrOpenSound(device.get(), nullptr, true), nullptr);
    EXPECT_EQ(device->openStream(nullptr), nullptr);
    EXPECT_EQ(AdrOpenSampleSource(nullptr, FF_AUTODETECT), nullptr);
    EXPECT_EQ(AdrOpenSampleSource("/no/such/file.wav", FF_AUTODETECT), nullptr);
    EXPECT_EQ(AdrOpenSampleSourceW(nullptr, FF_AUTODETECT), nullptr);
    EXPECT_EQ(AdrCreateMemoryFile(nullptr, 10), nullptr);
    EXPECT_EQ(AdrOpenCDDevice(""), nullptr);
    EXPECT_EQ(AdrOpenMIDIDevice(""), nullptr);
    // With no CD devices the list is an empty string, not null.
    EXPECT_STREQ(AdrEnumerateCDDevices(), "");
    EXPECT_EQ(AdrGetSampleSize(SF_U8), 1);
    EXPECT_EQ(AdrGetSampleSize(SF_S16), 2);
    // Registering and unregistering null must be accepted without effect.
    device->registerCallback(nullptr);
    device->unregisterCallback(nullptr);
}

TEST(Devices, ABufferDecodedUpFrontPlaysLikeAStream) {
    auto device = RefPtr<AudioDevice>::adopt(AdrOpenDevice("null", ""));
    const std::string name = fixture("tone.ogg");
    // The wide-character path is built by widening each byte of the narrow one.
    auto source = RefPtr<SampleSource>::adopt(
        AdrOpenSampleSourceW(std::wstring(name.begin(), name.end()).c_str(), FF_AUTODETECT));
    ASSERT_TRUE(source);
    auto stream = RefPtr<OutputStream>::adopt(AdrOpenSound(device.get(), source.get(), false));
    ASSERT_TRUE(stream);
    // Decoded up front, the stream still reports the full 44100 frames and can seek.
    EXPECT_EQ(stream->getLength(), 44100);
    EXPECT_TRUE(stream->isSeekable());
}

}  // namespace

namespace {

// The stop callback's slots by position, as a caller that knows only the
// binary layout sees them: 3 is the event type, 4 forwards to 5.
TEST(StopCallbackLayout, SlotsInTheirOrder) {
    struct Probe final : StopCallback {
        void ADR_CALL streamStopped(StopEvent* event) override { seen = event; }
        StopEvent* seen = nullptr;
    } probe;
    // The first pointer in the object, seen through its Callback base, is read as its table of
    // virtual functions.
    void** slots = *reinterpret_cast<void***>(static_cast<Callback*>(&probe));
    using TypeSlot = int (*)(Callback*);
    using CallSlot = void (*)(Callback*, Event*);
    // Index 2 returns the event type, ET_STOP for a stop callback.
    EXPECT_EQ(reinterpret_cast<TypeSlot>(slots[2])(&probe), ET_STOP);
    struct Ended final : StopEvent {
        // The event lives on the stack, so its reference counting does nothing.
        void ADR_CALL ref() override {}
        void ADR_CALL unref() override {}
        EventType ADR_CALL getType() override { return ET_STOP; }
        OutputStream* ADR_CALL getOutputStream() override { return nullptr; }
        StopReason ADR_CALL getReason() override { return SR_STREAM_ENDED; }
    } event;
    // Index 3 takes a generic Event and must hand it to streamStopped unchanged.
    reinterpret_cast<CallSlot>(slots[3])(&probe, &event);
    EXPECT_EQ(probe.seen, &event);
}

}  // namespace
