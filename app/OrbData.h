#pragma once
// Embedded files (sounds, music, cursors, icons) carried in a project as
// "Data": a 4-byte size, then the file's bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/Component.h"
#include "core/Stream.h"

namespace orb {

class TCustomData : public Persistent {
public:
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
    bool readDefinedProperty(std::string_view name, const Value& value) override;

    void assign(const TCustomData& source);
    void readData(Stream& stream);
    void writeData(Stream& stream) const;
    void clear();
    void setData(const uint8_t* bytes, size_t count);
    bool isEmpty() const { return bytes_.empty(); }
    bool hasData() const { return !bytes_.empty(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    std::function<void()> onChange;

protected:
    void notify() {
        if (onChange) onChange();
    }

private:
    std::vector<uint8_t> bytes_;
};

// How the program plays one TAudioData: which player holds it, its temporary
// file. The media layer makes it on first play; it stops what it plays when it goes.
class AudioDataPlayer {
public:
    virtual ~AudioDataPlayer() = default;
};

// A short sound, played by the system's wave player straight from the bytes.
class TWaveData : public TCustomData {
public:
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
};

// What the system's wave player may be given. It takes a wave file from memory
// without its length and believes the sizes in its header, so every chunk it
// reads must lie inside the bytes held.
enum class WaveFit {
    AsIs,     // a RIFF "WAVE" file whose header and chunks lie inside the bytes
    Clipped,  // one whose sizes reach past the bytes: play clipWave's copy instead
    Refused,  // no wave file, or one without a format or data chunk inside the bytes
};
WaveFit fitWave(std::span<const uint8_t> bytes);
// A copy whose RIFF size and chunk sizes end where the bytes do.
std::vector<uint8_t> clipWave(std::span<const uint8_t> bytes);

// Kinds DetectFormat tells apart.
enum class AudioKind { Unknown = 0, Wave = 1, Midi = 2, TrackerModule = 3, MpegAudio = 4, OggVorbis = 5 };

// Music: the built-in engine's formats or MIDI.
class TAudioData : public TCustomData {
public:
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
    ~TAudioData() override;
    AudioKind detectFormat() const;

    AudioDataPlayer* player() const { return player_.get(); }
    void setPlayer(std::unique_ptr<AudioDataPlayer> player) { player_ = std::move(player); }

private:
    std::unique_ptr<AudioDataPlayer> player_;
};

class TCursorData : public TCustomData {
public:
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
};

class TIconData : public TCustomData {
public:
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
};

AudioKind detectAudioFormat(const uint8_t* data, size_t size);

}  // namespace orb
