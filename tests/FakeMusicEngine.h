#pragma once
// The tests' stand-in for the music engine: it writes down what the player
// asks of it and plays nothing; a test sets the track it reports.
#include <string>
#include <vector>

#include "core/RandomSource.h"
#include "media/MusicEngine.h"

namespace orbtest {

// An engine that writes down what the player asks of it.
class RecordingEngine final : public orb::MusicEngine {
public:
    orb::TAudierePlayList& playList() override { return list_; }
    void OpenAndPlay(const std::wstring& name) override { write(L"open " + name); }
    void Play(bool restart) override { write(restart ? L"play restart" : L"play"); }
    void Pause() override { write(L"pause"); }
    void Resume() override { write(L"resume"); }
    void Stop(bool) override { write(L"stop"); }
    void PlayNext() override { write(L"next"); }
    void PlayPrevious() override { write(L"previous"); }
    void SetVolume(int32_t v) override { write(L"volume " + std::to_wstring(v)); }
    void SetMute(bool m) override {
        muted_ = m;
        write(m ? L"mute" : L"unmute");
    }
    bool mute() const override { return muted_; }
    orb::PlayerState state() const override { return state_; }
    const orb::TAudiereSongInfo& SongInfo() const override { return info; }
    int32_t GetPositionSeconds() const override { return 42; }
    void SetPan(int32_t pan) override { write(L"pan " + std::to_wstring(pan)); }
    int32_t GetPosition() const override { return 250; }
    void Seek(int32_t permille) override { write(L"seek " + std::to_wstring(permille)); }

    void startTrack(orb::PlayerState s) {
        state_ = s;
        if (OnTrackChange) OnTrackChange();
    }

    orb::TAudiereSongInfo info;
    static inline std::vector<std::wstring>* log = nullptr;

private:
    void write(const std::wstring& line) {
        if (log) log->push_back(line);
    }
    orb::SeededRandom random_{1};
    bool muted_ = false;
    orb::TAudierePlayList list_{random_};
    orb::PlayerState state_ = orb::PlayerState::Stopped;
};

}  // namespace orbtest
