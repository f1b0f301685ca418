// The engine's 22 entry points. None lets an exception out: each failure is
// a null result, as callers across the DLL boundary expect.

#include <cstdlib>
#include <string>

#include "audio/AudioInterface.h"
#include "audio/Platform.h"
#include "audio/core/Detect.h"
#include "audio/core/Engine.h"
#include "audio/core/Files.h"
#include "audio/core/Sinks.h"
#include "audio/core/Sources.h"

using namespace adr;

namespace {

// The one place exceptions stop: anything f throws becomes decltype(f())'s value-initialized
// result, which is null for every entry point that uses it.
template <class F>
auto guarded(F&& f) noexcept -> decltype(f()) {
    try {
        return f();
    } catch (...) {
        return {};
    }
}

// Null C strings become empty, since building a std::string from null is undefined.
std::string orEmpty(const char* s) { return s ? s : ""; }

// "file=PATH[,realtime=0]" or just the path.
RefPtr<AudioDevice> openWavFileDevice(const std::string& parameters) {
    // "file=out.wav,realtime=0" gives the path out.wav without real time; "file=out.wav" and a
    // plain "out.wav" both give out.wav in real time.
    std::string path = parameters;
    bool realTime = true;
    if (parameters.rfind("file=", 0) == 0) {
        path = parameters.substr(5);
        // rfind takes the last ",realtime=", and any value but "0" keeps real time; comma + 10
        // skips those ten characters.
        if (const auto comma = path.rfind(",realtime="); comma != std::string::npos) {
            realTime = path.substr(comma + 10) != "0";
            path.resize(comma);
        }
    }
    // An empty path, as from "file=", opens no device.
    if (path.empty()) return {};
    return makeMixerDevice("wavfile", WavFileSink::open(path, realTime));
}

RefPtr<AudioDevice> openNamedDevice(std::string name, std::string parameters) {
#ifdef ORB_TEST_HOOKS
    // The hook applies only when the default device is asked for.
    if (name.empty() || name == "autodetect") {
        // The one test hook, built only into the test builds: tests that need
        // to hear what is played point the default device elsewhere, as "null"
        // or "wavfile:PATH".
        if (const char* hook = std::getenv("ORB_AUDIO_DEVICE"); hook && *hook) {
            const std::string value = hook;
            // Split at the first colon, so "wavfile:C:\out.wav" gives the name wavfile and the
            // parameters C:\out.wav; with no colon, as in "null", the parameters are empty.
            const auto colon = value.find(':');
            name = value.substr(0, colon);
            parameters = colon == std::string::npos ? std::string() : value.substr(colon + 1);
        }
    }
#endif
    // Checked in this order; a name matching none gives null, and the system device itself may be
    // null.
    if (name == "null") return makeMixerDevice("null", std::make_unique<NullSink>());
    if (name == "wavfile") return openWavFileDevice(parameters);
    if (name.empty() || name == "autodetect" || name == platform::systemDeviceName())
        return platform::openSystemDevice(parameters);
    return {};
}

RefPtr<SampleSource> openByName(RefPtr<File> file, FileFormat format, const std::string& extension) {
    // Unlike the file-object entry, passes the name's extension on to openSource.
    return openSource(std::move(file), format, extension);
}

}  // namespace

extern "C" {

const char* ADR_CALL AdrGetVersion() { return "1.9.4 (menuhost engine)"; }

const char* ADR_CALL AdrGetSupportedFileFormats() {
    // Entries are separated by ';', each a description, then ':' and its comma-separated
    // extensions.
    return "MP3:mp3,mp2;Ogg Vorbis:ogg;FLAC:flac;Tracker modules:mod,s3m,xm,it;WAV:wav;AIFF:aiff,aifc,aif;Speex:spx";
}

const char* ADR_CALL AdrGetSupportedAudioDevices() {
    // Built once on the first call; being static, the returned pointer stays valid for the
    // process's life. The system entry leads only when the platform names one.
    static const std::string list = [] {
        std::string s;
        if (const char* system = platform::systemDeviceName(); system && *system)
            s = std::string(system) + ":System wave output;";
        return s + "null:Silence;wavfile:Writes what plays to a WAV file";
    }();
    return list.c_str();
}

// Any other format gives 0.
int ADR_CALL AdrGetSampleSize(SampleFormat format) { return format == SF_U8 ? 1 : format == SF_S16 ? 2 : 0; }

AudioDevice* ADR_CALL AdrOpenDevice(const char* name, const char* parameters) {
    // detach hands the new object's reference to the caller.
    return guarded([&] { return openNamedDevice(orEmpty(name), orEmpty(parameters)).detach(); });
}

SampleSource* ADR_CALL AdrOpenSampleSource(const char* fileName, FileFormat fileFormat) {
    return guarded([&] {
        const std::string name = orEmpty(fileName);
        // The extension comes from the name, so a null name gives an empty one.
        return openByName(openFile8(fileName, false), fileFormat, extensionOf(name)).detach();
    });
}

SampleSource* ADR_CALL AdrOpenSampleSourceW(const wchar_t* fileName, FileFormat fileFormat) {
    return guarded([&] {
        const std::wstring name = fileName ? fileName : L"";
        return openByName(openFileWide(fileName), fileFormat, extensionOf(name)).detach();
    });
}

SampleSource* ADR_CALL AdrOpenSampleSourceFromFile(File* file, FileFormat fileFormat) {
    return guarded([&] { return openSource(RefPtr<File>(file), fileFormat).detach(); });
}

SampleSource* ADR_CALL AdrCreateTone(double frequency) {
    return guarded([&] { return makeTone(frequency).detach(); });
}

SampleSource* ADR_CALL AdrCreateSquareWave(double frequency) {
    return guarded([&] { return makeSquareWave(frequency).detach(); });
}

SampleSource* ADR_CALL AdrCreateWhiteNoise() {
    return guarded([&] { return makeWhiteNoise().detach(); });
}

SampleSource* ADR_CALL AdrCreatePinkNoise() {
    return guarded([&] { return makePinkNoise().detach(); });
}

LoopPointSource* ADR_CALL AdrCreateLoopPointSource(SampleSource* source) {
    return guarded([&] { return makeLoopPointSource(source).detach(); });
}

OutputStream* ADR_CALL AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming) {
    return guarded([&]() -> OutputStream* {
        // A null device or source gives no stream.
        if (!device || !source) return nullptr;
        // keep holds a reference of its own on source until the lambda returns.
        RefPtr<SampleSource> keep(source);
        if (streaming) return device->openStream(source);
        // Short sounds are decoded once into memory.
        auto buffer = makeSampleBufferFromSource(source);
        // If decoding into memory fails, the original source is streamed instead.
        if (!buffer) return device->openStream(source);
        // adopt takes over the reference openStream returned; repeat is copied so a looping sound
        // still loops when played from memory.
        auto copy = RefPtr<SampleSource>::adopt(buffer->openStream());
        copy->setRepeat(source->getRepeat());
        return device->openStream(copy.get());
    });
}

SampleBuffer* ADR_CALL AdrCreateSampleBuffer(void* samples, int frameCount, int channelCount, int sampleRate,
                                             SampleFormat sampleFormat) {
    return guarded(
        [&] { return makeSampleBuffer(samples, frameCount, channelCount, sampleRate, sampleFormat).detach(); });
}

SampleBuffer* ADR_CALL AdrCreateSampleBufferFromSource(SampleSource* source) {
    return guarded([&] {
        RefPtr<SampleSource> keep(source);
        return makeSampleBufferFromSource(source).detach();
    });
}

SoundEffect* ADR_CALL AdrOpenSoundEffect(AudioDevice* device, SampleSource* source, SoundEffectType type) {
    return guarded([&] {
        RefPtr<SampleSource> keep(source);
        return makeSoundEffect(device, source, type).detach();
    });
}

File* ADR_CALL AdrOpenFile(const char* name, bool writeable) {
    return guarded([&] { return openFile8(name, writeable).detach(); });
}

File* ADR_CALL AdrCreateMemoryFile(const void* buffer, int size) {
    return guarded([&] { return makeMemoryFile(buffer, size).detach(); });
}

// No CD audio or MIDI output here: the music player never asks for them, and
// an empty list with null devices is what callers handle for absent hardware.
const char* ADR_CALL AdrEnumerateCDDevices() { return ""; }

CDDevice* ADR_CALL AdrOpenCDDevice(const char*) { return nullptr; }

MIDIDevice* ADR_CALL AdrOpenMIDIDevice(const char*) { return nullptr; }

}  // extern "C"
