/*
 * Plays a TAudioData's sound with the player its kind needs: MIDI through a TOrbMidiPlayer fed
 * from a temporary file, and the other known kinds through the process's BuiltInEngine. state_
 * records which player holds the sound, so isPlaying and stop ask or silence only that player, and
 * play stops whatever was held before it starts. playbackOf gives each value one AudioPlayback,
 * made on first use. WavePlayer hands wave bytes to the system's PlaySoundW, either the value's
 * own bytes or its own clipped copy. It silences the system player before that copy is replaced
 * and when the WavePlayer is destroyed.
 */
#include "media/win/AudioPlayback.h"

#include <mmsystem.h>

#include "actions/win/TempFiles.h"
#include "framework/SystemLibrary.h"
#include "media/win/BuiltInEngine.h"

namespace orb {

namespace {

// Only reached for kinds other than Unknown and Midi; any kind not listed here, MpegAudio among
// them, gets the MpegAudio code.
EngineFormat engineFormatOf(AudioKind kind) {
    switch (kind) {
        case AudioKind::Wave: return EngineFormat::Wave;
        case AudioKind::TrackerModule: return EngineFormat::TrackerModule;
        case AudioKind::OggVorbis: return EngineFormat::OggVorbis;
        default: return EngineFormat::MpegAudio;
    }
}

}  // namespace

AudioPlayback::~AudioPlayback() { stop(); }

bool AudioPlayback::isPlaying() {
    switch (state_) {
        case AudioState::Midi: return midi_.isPlaying();
        case AudioState::None: return false;
        default: {
            const BuiltInEngine* engine = BuiltInEngine::current();
            return engine && engine->loaded() && engine->isPlaying();
        }
    }
}

void AudioPlayback::play(bool loop) {
    try {
        // An early return keeps a sound that is still playing from being restarted by a repeated
        // call.
        if (isPlaying()) return;
        // Clears any previous sound first, so an earlier MIDI temporary file is deleted before a
        // new one is made.
        stop();
        AudioKind kind = data_.detectFormat();
        switch (kind) {
            case AudioKind::Unknown: return;
            case AudioKind::Midi: playMidi(loop); return;
            default: {
                const BuiltInEngine* engine = BuiltInEngine::current();
                // Without a loaded engine nothing plays and state_ stays None.
                if (!engine || !engine->loaded()) return;
                const auto& bytes = data_.bytes();
                engine->play(bytes.data(), static_cast<int32_t>(bytes.size()), loop, engineFormatOf(kind));
                // The cast carries the kind's number into AudioState, so AudioKind's numbering
                // must match it (Wave 1, TrackerModule 3, MpegAudio 4, OggVorbis 5).
                state_ = static_cast<AudioState>(kind);
            }
        }
    } catch (...) {
        // Music that cannot play stays silent.
    }
}

void AudioPlayback::playMidi(bool loop) {
    tempFile_ = NewTempFileName();
    state_ = AudioState::Midi;  // from here on Stop removes the file
    FillTempFile(tempFile_, data_.bytes());
    midi_.fileName = tempFile_;
    midi_.loop = loop;
    midi_.play();
}

void AudioPlayback::stop() {
    switch (state_) {
        case AudioState::None: break;
        case AudioState::Midi:
            midi_.stop();
            if (!tempFile_.empty()) DeleteFileW(tempFile_.c_str());
            tempFile_.clear();
            break;
        default:
            // The engine is only told to stop while it is still loaded; state_ becomes None either
            // way.
            if (const BuiltInEngine* engine = BuiltInEngine::current(); engine && engine->loaded()) engine->stop();
    }
    state_ = AudioState::None;
}

AudioPlayback& playbackOf(TAudioData& data) {
    // If the value holds a player of some other type, it is replaced by a new AudioPlayback.
    auto* playback = dynamic_cast<AudioPlayback*>(data.player());
    if (!playback) {
        auto made = std::make_unique<AudioPlayback>(data);
        playback = made.get();
        data.setPlayer(std::move(made));
    }
    return *playback;
}

namespace {
BOOL WINAPI systemPlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    // The static resolves the export once. Without winmm.dll or the export, every call returns
    // FALSE and plays nothing.
    static const auto play = systemFunction<WavePlayer::PlaySoundFn>(L"winmm.dll", "PlaySoundW");
    return play ? play(sound, module, flags) : FALSE;
}
}  // namespace

// A null function means the system's own PlaySoundW.
WavePlayer::WavePlayer(PlaySoundFn playSound) : playSound_(playSound ? playSound : &systemPlaySound) {}

WavePlayer::~WavePlayer() { stopAll(); }

void WavePlayer::play(const TWaveData& sound, bool wait) {
    const std::vector<uint8_t>& bytes = sound.bytes();
    const uint8_t* from = bytes.data();
    switch (fitWave(bytes)) {
        case WaveFit::Refused: return;
        case WaveFit::AsIs: break;  // played from the value's own bytes; nothing is copied
        case WaveFit::Clipped:
            // A new sound stops the one playing, which may be the old copy: stop first.
            stopAll();
            clipped_ = clipWave(bytes);
            from = clipped_.data();
            break;
    }
    // The bytes are passed where a name would go, as the memory flag in these constants asks.
    playSound_(reinterpret_cast<LPCWSTR>(from), nullptr, wait ? kWaveFlagsSync : kWaveFlagsAsync);
}

void WavePlayer::stopAll() { playSound_(nullptr, nullptr, 0); }

}  // namespace orb
