// The music player's engine playing generated tracks into a recording device:
// the order of a playlist, moving on at each track's end, skipping a track
// that will not open after a second, and stopping after the last.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/audio/ToneAnalysis.h"
#include "media/win/AudiereLibrary.h"
#include "media/win/AudierePlayer.h"

using namespace orb;
using namespace std::chrono_literals;

namespace {

// A mono 16-bit tone of the given pitch and length.
void writeTone(const std::wstring& path, double hz, double seconds) {
    // Builds a complete WAV file in memory: a 44-byte header, then little-endian 16-bit samples at
    // 22050 Hz.
    const int rate = 22050, frames = static_cast<int>(rate * seconds);
    std::vector<uint8_t> b;
    auto put = [&b](uint32_t v, int n) {
        // Writes the low n bytes of v, least significant first, which is the byte order WAV
        // requires.
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size is the 36 header bytes after this field plus the data. For 0.4 s that is 8820
    // frames, 17640 data bytes and 17676 in total.
    put(36 + frames * 2, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Fields of the fmt chunk: chunk size 16, PCM format 1, one channel, the sample rate, byte
    // rate (rate*2), block align 2, and 16 bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(frames * 2, 4);
    // The amplitude of 12000 stays below the int16 limit. The cast through uint16_t keeps the
    // two's-complement bits for put.
    for (int i = 0; i < frames; ++i) put(uint16_t(int16_t(12000 * std::sin(2 * 3.14159265358979 * hz * i / rate))), 2);
    FILE* f = _wfopen(path.c_str(), L"wb");
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

void writeText(const std::wstring& path, const std::string& text) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Messages handled until the engine stops or the time is up.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Returns false once the deadline passes, so callers can fail the test instead of hanging.
        if (std::chrono::steady_clock::now() > end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    return true;
}

class AudiereEngine : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps the folders of concurrent test runs apart.
        dir_ = std::wstring(temp) + L"orb-engine-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(dir_.c_str(), nullptr);
        record_ = dir_ + L"heard.wav";
        // Points the engine's audio device at a file in the temp folder, which the first test
        // reads back.
        _wputenv_s(L"ORB_AUDIO_DEVICE", (L"wavfile:" + record_).c_str());
        library_.load(std::filesystem::path(ORB_AUDIERE_DLL).wstring());
        // A failed assertion in SetUp ends the test before its body runs.
        ASSERT_TRUE(library_.available());
    }
    void TearDown() override {
        // Clears the variable so later tests are not directed to a deleted file.
        _wputenv_s(L"ORB_AUDIO_DEVICE", L"");
        std::filesystem::remove_all(dir_);
    }
    std::wstring dir_, record_;
    AudiereLibrary library_;
};

}  // namespace

TEST_F(AudiereEngine, APlaylistPlaysInOrderMovingOnAtEachEndAndStopsAfterTheLast) {
    writeTone(dir_ + L"one.wav", 300, 0.4);
    writeTone(dir_ + L"two.wav", 600, 0.4);
    writeTone(dir_ + L"three.wav", 1200, 0.4);
    // The second line names a file that is not there: skipped after a second.
    writeText(dir_ + L"list.m3u", "#EXTM3U\r\none.wav\r\nmissing.wav\r\ntwo.wav\r\nthree.wav\r\n");

    std::vector<std::wstring> started;
    std::vector<PlayerState> states;
    {
        TAudierePlayer engine(library_);
        // A track is counted only while the engine reports Playing, so the expected list holds
        // just the three tracks that open.
        engine.OnTrackChange = [&] {
            if (engine.state() == PlayerState::Playing) started.push_back(engine.SongInfo().FileName);
        };
        engine.OnStateChange = [&] { states.push_back(engine.state()); };
        engine.OpenAndPlay(dir_ + L"list.m3u");
        ASSERT_EQ(engine.state(), PlayerState::Playing);
        EXPECT_EQ(engine.SongInfo().SampleRate, 22050);
        EXPECT_EQ(engine.SongInfo().Channels, 1);
        EXPECT_TRUE(engine.SongInfo().Seekable);
        // Three 0.4 s tracks plus the one-second skip take about 2.2 s. The 15 s timeout leaves
        // wide margin.
        ASSERT_TRUE(pumpUntil([&] { return started.size() == 3 && engine.state() == PlayerState::Stopped; }, 15s))
            << started.size();
        // Stopped at the end; asked to pause then, it stays stopped.
        engine.Pause();
        EXPECT_EQ(engine.state(), PlayerState::Stopped);
    }
    EXPECT_EQ(started, (std::vector<std::wstring>{dir_ + L"one.wav", dir_ + L"two.wav", dir_ + L"three.wav"}));

    // The recording is read only after the engine's scope closes above.
    tone::Recording heard = tone::readWav16(std::filesystem::path(record_).string());
    ASSERT_GT(heard.left.size(), size_t(heard.rate));
    // The first and last stretches of sound carry the first and last tracks' pitches.
    std::vector<float> sound;
    // Dropping near-silent samples (|s| <= 0.01) removes the gaps, including the skipped second,
    // so the first and last stretches are pure tone.
    for (float s : heard.left)
        if (std::fabs(s) > 0.01f) sound.push_back(s);
    // One fifth of a second: at 22050 Hz that is 4410 samples, half of each 0.4 s track.
    const size_t part = size_t(heard.rate) / 5;
    ASSERT_GT(sound.size(), 3 * part);
    EXPECT_NEAR(tone::frequency({sound.begin(), sound.begin() + part}, heard.rate), 300, 15);
    // The tolerance is wider at 1200 Hz, where each cycle spans fewer samples.
    EXPECT_NEAR(tone::frequency({sound.end() - part, sound.end()}, heard.rate), 1200, 40);
}

TEST_F(AudiereEngine, RepeatingStartsOverAndPauseResumeAndVolumeKeepTheirRules) {
    writeTone(dir_ + L"a.wav", 440, 0.3);
    writeTone(dir_ + L"b.wav", 880, 0.3);
    writeText(dir_ + L"two.m3u", "a.wav\nb.wav\n");
    TAudierePlayer engine(library_);
    std::vector<std::wstring> started;
    engine.OnTrackChange = [&] {
        if (engine.state() == PlayerState::Playing) started.push_back(engine.currentFile());
    };
    // With RepeatAll the list wraps, so the third track started is a.wav again.
    engine.playList().SetMode(PlayMode::RepeatAll);
    engine.OpenAndPlay(dir_ + L"two.m3u");
    ASSERT_TRUE(pumpUntil([&] { return started.size() >= 3; }, 10s));
    EXPECT_EQ(started[2], dir_ + L"a.wav");

    engine.Pause();
    EXPECT_EQ(engine.state(), PlayerState::Paused);
    engine.Play(false);
    EXPECT_EQ(engine.state(), PlayerState::Playing);
    // A volume above the range reads back as 100.
    engine.SetVolume(150);
    EXPECT_EQ(engine.volume(), 100);
    // A pan of 150 reads back as 0, while -40 is kept as given.
    engine.SetPan(150);
    EXPECT_EQ(engine.pan(), 0);
    engine.SetPan(-40);
    EXPECT_EQ(engine.pan(), -40);
    // After Stop(true) the song info is cleared and the position is 0.
    engine.Stop(true);
    EXPECT_EQ(engine.state(), PlayerState::Stopped);
    EXPECT_EQ(engine.SongInfo().FileName, L"");
    EXPECT_EQ(engine.GetPosition(), 0);
}
