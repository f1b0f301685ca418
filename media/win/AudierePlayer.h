#pragma once
// The music player's engine: one track at a time from its playlist, through
// the audio library, or through the system's media player for the kinds the
// system plays better (.mp3 falling back to the library), moving on at each
// track's end by the playlist's mode, and telling its owner of every change.
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioInterface.h"
#include "audio/core/Ref.h"
#include "core/RandomSource.h"
#include "framework/InstanceWindowProc.h"
#include "framework/Win32.h"
#include "media/AudierePlayList.h"
#include "media/MusicEngine.h"

namespace orb {

class AudiereLibrary;

// What ends a track: the library's stream ended, or the system's player finished.
inline constexpr UINT kTrackEndMessage = 31624;

class SystemTrack;

class TAudierePlayer final : public MusicEngine {
public:
    explicit TAudierePlayer(AudiereLibrary& library);
    ~TAudierePlayer() override;
    TAudierePlayer(const TAudierePlayer&) = delete;
    TAudierePlayer& operator=(const TAudierePlayer&) = delete;

    void OpenAndPlay(const std::wstring& name) override;
    void Play(bool restart) override;
    void Pause() override;
    void Resume() override;
    void Stop(bool releaseDevice) override;
    void PlayFirst();
    void PlayNext() override;
    void PlayPrevious() override;
    void PlayFile(const std::wstring& name, bool force);

    int32_t volume() const { return volume_; }
    void SetVolume(int32_t v) override;
    bool mute() const override { return mute_; }
    void SetMute(bool m) override;
    int32_t pan() const { return pan_; }
    void SetPan(int32_t p) override;
    // Per mille of the track, and whole seconds; 0 with nothing seekable.
    int32_t GetPosition() const override;
    int32_t GetPositionSeconds() const override;
    void Seek(int32_t permille) override;

    PlayerState state() const override { return state_; }
    const std::wstring& currentFile() const { return currentFile_; }
    const TAudiereSongInfo& SongInfo() const override { return songInfo_; }
    TAudierePlayList& playList() override { return playList_; }

    // The window the end of a track is posted to.
    HWND messageWindow() const { return window_; }
    // The engine of the program, through the process's audio library.
    static std::unique_ptr<MusicEngine> make();
    // How long a track that would not open waits before the next is tried.
    static constexpr UINT kRetryMs = 1000;

private:
    class StopCallback;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void trackEnded();
    void retryLater();
    void setState(PlayerState s);
    bool openLibraryTrack(const std::wstring& name, bool& noSource);
    void releaseDevice();
    void applyVolume();
    void applyPan();
    void UpdateSongInfo();

    AudiereLibrary& library_;
    SeededRandom random_;
    TAudierePlayList playList_;
    adr::RefPtr<adr::AudioDevice> device_;
    adr::RefPtr<adr::SampleSource> source_;
    adr::RefPtr<adr::OutputStream> stream_;
    std::unique_ptr<StopCallback> stopCallback_;
    std::unique_ptr<SystemTrack> system_;
    PlayerState state_ = PlayerState::Stopped;
    std::wstring currentFile_;
    int32_t volume_ = 100, pan_ = 0;
    bool mute_ = false;
    TAudiereSongInfo songInfo_;
    HWND window_ = nullptr;
    bool retryPending_ = false, destroying_ = false;

    using WindowProc = InstanceWindowProc<TAudierePlayer, &TAudierePlayer::window_, &TAudierePlayer::handle>;
};

}  // namespace orb
