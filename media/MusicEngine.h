#pragma once
// What the music player control asks of its engine: the playlist and the
// transport. The program installs the engine that plays through the audio
// library; without one (the tools, the native tests) a player keeps its
// settings and plays nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "media/AudierePlayList.h"

namespace orb {

enum class PlayerState : uint8_t { Stopped = 0, Paused = 1, Playing = 2 };

struct TAudiereSongInfo {
    std::wstring FileName;
    bool Seekable = false;
    int32_t Channels = 1;
    int32_t Bitrate = 0;     // kilobits per second
    int32_t SampleRate = 0;  // Hz
    int32_t Duration = 0;    // whole seconds
    std::wstring Title, Artist;
};

class MusicEngine {
public:
    virtual ~MusicEngine() = default;
    virtual TAudierePlayList& playList() = 0;
    virtual void OpenAndPlay(const std::wstring& name) = 0;
    virtual void Play(bool restart) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop(bool releaseDevice) = 0;
    virtual void PlayNext() = 0;
    virtual void PlayPrevious() = 0;
    virtual void SetVolume(int32_t v) = 0;
    virtual void SetMute(bool m) = 0;
    virtual bool mute() const = 0;
    virtual PlayerState state() const = 0;
    virtual const TAudiereSongInfo& SongInfo() const = 0;
    virtual int32_t GetPositionSeconds() const = 0;
    // -100 (left) .. 100 (right).
    virtual void SetPan(int32_t pan) = 0;
    // Where the track stands, and where it is sent, in thousandths of its length.
    virtual int32_t GetPosition() const = 0;
    virtual void Seek(int32_t permille) = 0;

    // Every change of state, and every start and stop of a track.
    std::function<void()> OnStateChange, OnTrackChange;
};

using MusicEngineMaker = std::unique_ptr<MusicEngine> (*)();
void SetMusicEngineMaker(MusicEngineMaker maker);
// An engine from the installed maker; none without one.
std::unique_ptr<MusicEngine> MakeMusicEngine();

}  // namespace orb
