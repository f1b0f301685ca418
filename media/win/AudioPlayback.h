#pragma once
// Playing the media values: short sounds through the system's wave player
// straight from memory, music through the built-in engine or, for MIDI, the
// sequencer with a temporary file that lives exactly as long as the sound.
#include <memory>
#include <string>

#include "app/OrbData.h"
#include "media/win/MidiPlayer.h"

namespace orb {

// The system's sound-player flags: from memory, no default sound, no waiting
// when the player is busy; asynchronous unless the caller waits.
inline constexpr DWORD kWaveFlagsAsync = 0x2007, kWaveFlagsSync = 0x2006;

// Which player holds a TAudioData's sound.
enum class AudioState { None = 0, Wave = 1, Midi = 2, TrackerModule = 3, MpegAudio = 4, OggVorbis = 5 };

class AudioPlayback final : public AudioDataPlayer {
public:
    explicit AudioPlayback(const TAudioData& data) : data_(data) {}
    ~AudioPlayback() override;
    AudioPlayback(const AudioPlayback&) = delete;
    AudioPlayback& operator=(const AudioPlayback&) = delete;

    bool isPlaying();
    // A sound that is still playing is not restarted.
    void play(bool loop);
    void stop();

    AudioState state() const { return state_; }
    const std::wstring& tempFile() const { return tempFile_; }
    const TOrbMidiPlayer& midiPlayer() const { return midi_; }

private:
    void playMidi(bool loop);

    const TAudioData& data_;
    TOrbMidiPlayer midi_;
    AudioState state_ = AudioState::None;
    std::wstring tempFile_;
};

// The playback of a music value, made on first use and kept by the value.
AudioPlayback& playbackOf(TAudioData& data);

// The system's wave player, playing a sound straight from the value's bytes,
// or from a copy whose header sizes end where the bytes do. The system plays
// one sound at a time; whatever plays stops when the player goes, so no sound
// outlives the bytes it plays from.
class WavePlayer {
public:
    // How the system's sound player is called; replaceable to watch the calls.
    using PlaySoundFn = BOOL(WINAPI*)(LPCWSTR sound, HMODULE module, DWORD flags);

    explicit WavePlayer(PlaySoundFn playSound = nullptr);
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Nothing when empty or no wave file; with wait, returns when the sound has finished.
    void play(const TWaveData& sound, bool wait);
    // Silences whatever the wave player plays.
    void stopAll();

private:
    PlaySoundFn playSound_;
    std::vector<uint8_t> clipped_;  // what plays when the value's own header overreaches
};

}  // namespace orb
