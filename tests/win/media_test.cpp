// menuhost's media layer: the built-in engine carried as a resource, the
// audio library binding, the players behind the media values, MIDI through
// the sequencer and cursors from bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ToneAnalysis.h"
#include "app/OrbData.h"
#include "app/OrbForm.h"
#include "app/win/WinActionSystem.h"
#include "media/win/AudiereLibrary.h"
#include "media/win/AudioPlayback.h"
#include "media/win/BuiltInEngine.h"
#include "media/win/CursorData.h"
#include "media/win/MediaStartup.h"
#include "media/win/MidiPlayer.h"

#include <mmsystem.h>

using namespace orb;
using namespace std::chrono_literals;

namespace {

// Returns the path GetTempPathA gives, which ends in a backslash, so callers can append a file
// name or pattern to it directly, as orbTempFiles does with orb*.tmp.
std::string tempFolder() {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return dir;
}

// The names of our temporary files now in the temporary folder.
std::set<std::string> orbTempFiles() {
    // Comparing this set before and after a test shows whether an orb*.tmp file was left behind;
    // the names are bare file names, not full paths.
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((tempFolder() + "orb*.tmp").c_str(), &found);
    // No match at all gives INVALID_HANDLE_VALUE, so the result is an empty set and there is no
    // handle to close.
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled found with the first match, so the loop records an entry
    // before it asks FindNextFileA for the next one.
    do names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

bool fileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Reads a whole fixture from the folder named by ORB_AUDIO_FIXTURES; a file that does not open
// leaves the stream failed, and the result is then an empty vector rather than an error.
std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(ORB_AUDIO_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a whole file as raw bytes so it can be compared with what was packed or written; a missing
// file gives an empty vector.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A one-track MIDI file: a second of middle C.
std::vector<uint8_t> midiFile() {
    // A track name first: the file must be long enough to be told apart from other data.
    std::vector<uint8_t> track = {0x00, 0xFF, 0x03, 0x09, 'm',  'e',  'd',  'i',  'a',  ' ',  't',  'e',  's',
                                  't',  0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x60, 0x83, 0x60, 0x80, 0x3C, 0x00,
                                  0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    // The cast writes the track length into the last of the four length bytes only, with the three
    // bytes before it zero, so the track has to stay shorter than 256 bytes.
    const uint8_t header[] = {'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                              1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())};
    // track.size() was read while the header was built, before this insert, so the recorded length
    // covers the track bytes alone and not the header.
    track.insert(track.begin(), std::begin(header), std::end(header));
    return track;
}

}  // namespace

// --- the built-in engine ---------------------------------------------------

struct EngineCase {
    // Name of the resource in the test executable that the engine is built from.
    const wchar_t* resource;
    // Whether engine.loaded() is expected to be true for this resource.
    bool loads;
    const char* original;  // the file the resource was packed from
};

// Takes one EngineCase per instance, so each resource runs the same checks under its own test
// name.
class BuiltInEngineExtraction : public ::testing::TestWithParam<EngineCase> {};

TEST_P(BuiltInEngineExtraction, LoadsOnlyTheEngineAndAlwaysDeletesItsFile) {
    const EngineCase c = GetParam();
    const std::set<std::string> before = orbTempFiles();
    // Declared outside the block so the path is still known after the engine is gone, when the
    // checks look for leftover files.
    std::filesystem::path path;
    {
        // GetModuleHandleW(nullptr) is the test executable, so the resource is looked up among the
        // test's own resources.
        BuiltInEngine engine(GetModuleHandleW(nullptr), c.resource);
        path = engine.libraryPath();
        // While an engine is alive, current() must point at it; after the block it must be null
        // again.
        EXPECT_EQ(BuiltInEngine::current(), &engine);
        EXPECT_EQ(engine.loaded(), c.loads);
        // The file must exist even for resources that do not load, so extraction happens before,
        // and apart from, loading the library.
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(path.filename(), "tunecore.dll");
        const std::vector<uint8_t> original = fileBytes(c.original);
        EXPECT_FALSE(original.empty()) << c.original;
        // Byte equality with the file the resource was packed from shows the unpacking gives the
        // original back exactly.
        EXPECT_EQ(fileBytes(path), original) << "not the file that was packed";
        // In a folder of its own in the temporary folder, where nobody else can put a library beside it.
        std::string folder = path.parent_path().filename().string();
        EXPECT_EQ(folder.substr(0, 3), "orb");
        // tempFolder() ends in a backslash, so its parent_path() only drops that trailing
        // separator; for a temporary folder T given as T followed by a backslash, the engine's
        // folder must sit directly inside T.
        EXPECT_EQ(path.parent_path().parent_path(), std::filesystem::path(tempFolder()).parent_path());
        // DeleteFileW must fail while the engine lives, as the library file is still held.
        EXPECT_FALSE(DeleteFileW(path.wstring().c_str())) << "the library file is held while it is in use";
        // Stop with nothing playing does nothing; a library that did not load is never called.
        engine.stop();
        EXPECT_FALSE(engine.isPlaying());
    }
    // These checks run after the engine's destructor: the library file, its folder and every new
    // orb*.tmp name must all be gone, whether or not the library loaded.
    EXPECT_EQ(BuiltInEngine::current(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_FALSE(std::filesystem::exists(path.parent_path())) << path;
    EXPECT_EQ(orbTempFiles(), before);
}

// Three resources: one that loads, one that is not a library at all and one that is a library but
// fails to load.
INSTANTIATE_TEST_SUITE_P(Resources, BuiltInEngineExtraction,
                         ::testing::Values(EngineCase{L"BINP", true, ORB_TUNECORE_DLL},
                                           EngineCase{L"NOTDLL", false, ORB_NOT_A_LIBRARY},
                                           EngineCase{L"NOEXPORTS", false, ORB_AUDIERE_INCOMPLETE_DLL}),
                         [](const auto& info) {
                             // Widens nothing and narrows each wchar_t to a char, which keeps
                             // plain ASCII resource names such as BINP intact as the test name
                             // suffix.
                             return std::string(info.param.resource, info.param.resource + wcslen(info.param.resource));
                         });

// Both resources must make the constructor throw, leaving no current engine and no new temporary
// file.
TEST(BuiltInEngine, AMissingOrBrokenResourceIsAnErrorAndLeavesNoFile) {
    // A library stored as it is, not packed, is as broken as a cut one.
    for (const wchar_t* resource : {L"NOSUCHRESOURCE", L"UNPACKED"}) {
        const std::set<std::string> before = orbTempFiles();
        // The engine is a temporary here, so the throw has to come from the constructor itself.
        EXPECT_THROW(BuiltInEngine(GetModuleHandleW(nullptr), resource), std::exception);
        EXPECT_EQ(BuiltInEngine::current(), nullptr);
        EXPECT_EQ(orbTempFiles(), before);
    }
}

// --- the audio library binding --------------------------------------------

TEST(AudiereLibrary, AvailableOnlyWithAllTwentyTwoNames) {
    // One library file to try, with whether the binding should report it available.
    struct Case {
        const char* name;
        std::wstring file;
        bool available;
    };
    // Widens each char on its own, which only gives the right path for ASCII paths.
    auto wide = [](const char* s) { return std::wstring(s, s + strlen(s)); };
    // A complete library, one lacking an entry, and a path that does not exist.
    for (const Case& c :
         {Case{"ours", wide(ORB_AUDIERE_DLL), true}, Case{"one name short", wide(ORB_AUDIERE_INCOMPLETE_DLL), false},
          Case{"absent", L"Z:\\no\\such\\audiere.dll", false}}) {
        SCOPED_TRACE(c.name);
        AudiereLibrary library;
        library.load(c.file);
        EXPECT_EQ(library.available(), c.available);
        // For each of kEntryCount entries the pointer must be set exactly when the library is
        // available; none may be set on its own for a library that is incomplete.
        for (size_t i = 0; i < AudiereLibrary::kEntryCount; ++i) EXPECT_EQ(library.entry(i) != nullptr, c.available);
        // Once present, later loads keep the library that is there.
        library.load(L"Z:\\no\\such\\audiere.dll");
        EXPECT_EQ(library.available(), c.available);
        // After unload the binding must be unavailable, and openDevice must then give nullptr
        // rather than reach into a library that is gone.
        library.unload();
        EXPECT_FALSE(library.available());
        EXPECT_EQ(library.openDevice("null", ""), nullptr);
    }
}

// A complete library is copied into a folder that is then made the current directory, and loading
// it by bare name or by a dot-relative path must both fail.
TEST(AudiereLibrary, NeverTakenFromTheWorkingFolderOrByABareName) {
    // A complete library in the working folder, as a download folder may hold one.
    std::filesystem::path folder = std::filesystem::path(tempFolder()) / "orb-working-folder";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(ORB_AUDIERE_DLL), folder / "audiere.dll",
                               std::filesystem::copy_options::overwrite_existing);
    wchar_t saved[MAX_PATH];
    // The current directory is saved and restored so that later tests run in the folder they
    // started in.
    GetCurrentDirectoryW(MAX_PATH, saved);
    SetCurrentDirectoryW(folder.wstring().c_str());
    for (const wchar_t* name : {L"audiere.dll", L".\\audiere.dll"}) {
        AudiereLibrary library;
        library.load(name);
        EXPECT_FALSE(library.available()) << std::filesystem::path(name).string();
    }
    SetCurrentDirectoryW(saved);
    // remove_all with an error_code reports failure there instead of throwing, so cleanup cannot
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Opens a null device and the same file through the narrow and the wide opener; both must give the
// same length and a sound stream must open on the device.
TEST(AudiereLibrary, TheMusicPlayersEntriesReachTheLibrary) {
    AudiereLibrary library;
    library.load(std::filesystem::path(ORB_AUDIERE_DLL).wstring());
    ASSERT_TRUE(library.available());
    adr::AudioDevice* device = library.openDevice("null", "");
    ASSERT_NE(device, nullptr);
    std::string tone = std::string(ORB_AUDIO_FIXTURES) + "/tone16.wav";
    adr::SampleSource* source = library.openSampleSource(tone.c_str(), adr::FF_AUTODETECT);
    ASSERT_NE(source, nullptr);
    adr::SampleSource* wideSource =
        library.openSampleSourceW(std::filesystem::path(tone).wstring().c_str(), adr::FF_AUTODETECT);
    ASSERT_NE(wideSource, nullptr);
    EXPECT_EQ(wideSource->getLength(), source->getLength());
    adr::OutputStream* stream = library.openSound(device, source, true);
    ASSERT_NE(stream, nullptr);
    // Every object is released through unref, the stream first and the device last, the reverse of
    // the order they were opened.
    stream->unref();
    wideSource->unref();
    source->unref();
    device->unref();
}

// --- the system's wave player ---------------------------------------------

namespace {
// One recorded call to the wave-playing function: the sound pointer passed and its flags.
struct PlaySoundCall {
    const void* sound;
    DWORD flags;
};
// Kept at namespace scope because recordPlaySound is passed as a plain function pointer and has
// nowhere else to store calls; each test clears it before it starts.
std::vector<PlaySoundCall> g_playSoundCalls;
// Has the same signature as PlaySoundW, so WavePlayer can take it in place of the system function;
// it records the call and reports success.
BOOL WINAPI recordPlaySound(LPCWSTR sound, HMODULE, DWORD flags) {
    g_playSoundCalls.push_back({sound, flags});
    return TRUE;
}
}  // namespace

// Five calls on the player must give exactly three recorded calls: the two plays of the wave
// first, then one with a null sound.
TEST(WaveData, PlaysItsOwnBytesFromMemoryWithTheSystemPlayersFlags) {
    g_playSoundCalls.clear();
    WavePlayer player(&recordPlaySound);
    TWaveData wave, empty;
    std::vector<uint8_t> bytes = fixture("tone16.wav");
    wave.setData(bytes.data(), bytes.size());

    player.play(wave, false);
    player.play(wave, true);
    player.play(empty, false);
    player.play(empty, true);
    player.stopAll();
    ASSERT_EQ(g_playSoundCalls.size(), 3u);
    // The pointer is the value's own buffer, so the player plays from memory the value owns
    // without copying it.
    EXPECT_EQ(g_playSoundCalls[0].sound, wave.bytes().data());
    EXPECT_EQ(g_playSoundCalls[0].flags, 0x2007u);  // memory, asynchronous, no default sound, no wait
    EXPECT_EQ(g_playSoundCalls[1].sound, wave.bytes().data());
    // The looped play differs from the single play only in its flags.
    EXPECT_EQ(g_playSoundCalls[1].flags, 0x2006u);
    EXPECT_EQ(g_playSoundCalls[2].sound, nullptr);  // stopping works without a sound of its own
}

TEST(WaveData, AHeaderThatOverreachesPlaysFromACheckedCopyAndNoWaveNotAtAll) {
    g_playSoundCalls.clear();
    std::vector<uint8_t> bytes = fixture("tone16.wav");
    const std::string_view dataTag = "data";
    // The search starts past the first twelve bytes, the RIFF header, so it finds the data chunk's
    // tag.
    auto data = std::search(bytes.begin() + 12, bytes.end(), dataTag.begin(), dataTag.end());
    ASSERT_NE(data, bytes.end());
    std::fill(data + 4, data + 8, uint8_t{0xFF});  // the data chunk claims 4 GB
    TWaveData overreaching, noWave;
    overreaching.setData(bytes.data(), bytes.size());
    // Starts with the RIFF tag but the rest is zero, so it is not a wave the player can use.
    const uint8_t junk[64] = {'R', 'I', 'F', 'F'};
    noWave.setData(junk, sizeof junk);
    {
        WavePlayer player(&recordPlaySound);
        player.play(noWave, false);
        // Data that is not a wave at all makes no call, not even a stop.
        EXPECT_TRUE(g_playSoundCalls.empty());
        player.play(overreaching, false);
        ASSERT_EQ(g_playSoundCalls.size(), 2u);  // what played stops first, then the copy plays
        const auto* played = static_cast<const uint8_t*>(g_playSoundCalls[1].sound);
        // The bytes played are a copy, not the value's own buffer, as the header cannot be played
        // as it stands.
        EXPECT_NE(played, overreaching.bytes().data());
        // The copy is as long as the original file and must fit as it is, so its header no longer
        // claims more than the bytes hold.
        EXPECT_EQ(fitWave({played, bytes.size()}), WaveFit::AsIs);
        // Cleared inside the block so that the only call recorded afterwards is the one the
        // player's destructor makes.
        g_playSoundCalls.clear();
    }
    // The player stops its sound when it goes, before the bytes go with it.
    ASSERT_EQ(g_playSoundCalls.size(), 1u);
    EXPECT_EQ(g_playSoundCalls[0].sound, nullptr);
}

// The main window's action system is built on recordPlaySound, so a looped play requested through
// form.actionSystem() must reach it once with the value's own bytes and the looped flags.
TEST(WaveData, ClicksPlayThroughTheMainWindowsWavePlayer) {
    g_playSoundCalls.clear();
    TfrmMain form{nullptr};
    WinActionSystem system(form, &recordPlaySound);
    TWaveData wave;
    std::vector<uint8_t> bytes = fixture("tone16.wav");
    wave.setData(bytes.data(), bytes.size());
    form.actionSystem()->playSound(wave, true);
    ASSERT_EQ(g_playSoundCalls.size(), 1u);
    EXPECT_EQ(g_playSoundCalls[0].sound, wave.bytes().data());
    EXPECT_EQ(g_playSoundCalls[0].flags, 0x2006u);
}

TEST(WaveData, TheRealPlayerAcceptsTheBytesWhereThereIsAnOutput) {
    // Skipped where no wave output device exists, as the system player has nothing to play on.
    if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "no wave output device";
    std::vector<uint8_t> bytes = fixture("tone16.wav");
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(bytes.data()), nullptr, kWaveFlagsAsync));
    // Stops the asynchronous sound so it cannot run on into later tests.
    PlaySoundW(nullptr, nullptr, 0);
}

// --- music through the built-in engine ------------------------------------

class AudioDataPlaying : public ::testing::Test {
protected:
    // The output file name carries the process id, so runs in separate processes do not write to
    // the same file.
    void SetUp() override {
        out_ = tempFolder() + "orb-media-" + std::to_string(GetCurrentProcessId()) + ".wav";
        // The file device is set in the environment before the engine is made, and it is cleared
        // only in TearDown, after the engine is gone.
        _putenv_s("ORB_AUDIO_DEVICE", ("wavfile:" + out_).c_str());
        engine_ = std::make_unique<BuiltInEngine>(GetModuleHandleW(nullptr));
        // An assertion failing in SetUp skips the test body, so no test runs without a loaded
        // engine.
        ASSERT_TRUE(engine_->loaded());
    }
    void TearDown() override {
        // The engine is destroyed first, so the output file is deleted only once the engine that
        // writes it no longer exists.
        engine_.reset();
        _putenv_s("ORB_AUDIO_DEVICE", "");
        DeleteFileA(out_.c_str());
    }
    // Copies the bytes into the value through setData, as each test does for its fixture.
    void fill(TAudioData& data, const std::vector<uint8_t>& bytes) { data.setData(bytes.data(), bytes.size()); }

    std::string out_;
    std::unique_ptr<BuiltInEngine> engine_;
};

// Each of the three formats is played, checked and stopped in turn, all into the same output file
// that is measured at the end.
TEST_F(AudioDataPlaying, MusicPlaysThroughTheEngineOnceUntilStopped) {
    for (const char* name : {"tone16.wav", "tone.ogg", "tone.mp3"}) {
        SCOPED_TRACE(name);
        TAudioData music;
        fill(music, fixture(name));
        AudioPlayback playback(music);
        playback.play(true);
        EXPECT_TRUE(playback.isPlaying());
        // The cast compares the two enums by number, so the playback state for each format must
        // carry the same number as the kind that detectFormat gives.
        EXPECT_EQ(static_cast<int>(playback.state()), static_cast<int>(music.detectFormat()));
        // Leaves time for sound to reach the output file before the second play and the stop.
        std::this_thread::sleep_for(300ms);
        playback.play(true);  // still playing: not restarted
        EXPECT_TRUE(playback.isPlaying());
        playback.stop();
        EXPECT_FALSE(playback.isPlaying());
        // Stopping must also reset the state, not only end the sound.
        EXPECT_EQ(playback.state(), AudioState::None);
    }
    tone::Recording heard = tone::readWav16(out_);
    ASSERT_GT(heard.left.size(), 4410u);
    // The recording of all three formats together must measure within 5 Hz of 440.
    EXPECT_NEAR(tone::frequency(heard.left, heard.rate), 440.0, 5.0);
}

// Two thousand zero bytes decode as nothing, yet the playback is still passed on as MPEG audio and
// simply never plays.
TEST_F(AudioDataPlaying, DataNothingDecodesIsPassedOnAsMpegAudioAndStaysSilent) {
    TAudioData music;
    fill(music, std::vector<uint8_t>(2000, 0));
    AudioPlayback& playback = playbackOf(music);
    playback.play(false);
    EXPECT_EQ(playback.state(), AudioState::MpegAudio);
    EXPECT_FALSE(playback.isPlaying());
    playback.stop();  // a later Stop is harmless
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(&playbackOf(music), &playback);  // the value keeps its playback
}

// With the engine destroyed before the play, the state stays None instead of naming a format.
TEST_F(AudioDataPlaying, WithoutALoadedEngineCompressedMusicIsSilent) {
    engine_.reset();
    TAudioData music;
    fill(music, fixture("tone16.wav"));
    AudioPlayback playback(music);
    playback.play(false);
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(playback.state(), AudioState::None);
}

// --- MIDI ------------------------------------------------------------------

TEST(MidiMusic, PlaysFromATemporaryFileThatStopAndDestructionDelete) {
    // The playback lives in a block so the checks after it see what its destructor left behind.
    const std::set<std::string> before = orbTempFiles();
    std::wstring file;
    {
        TAudioData music;
        // Each midiFile() call builds its own vector; the pointer's temporary lives until the end
        // of the statement, and both vectors have the same size.
        music.setData(midiFile().data(), midiFile().size());
        ASSERT_EQ(music.detectFormat(), AudioKind::Midi);
        AudioPlayback playback(music);
        playback.play(false);
        EXPECT_EQ(playback.state(), AudioState::Midi);
        // The temporary file must hold the MIDI bytes exactly, and it must be the file the
        // sequencer's player was given.
        file = playback.tempFile();
        EXPECT_EQ(fileBytes(file), midiFile());
        EXPECT_EQ(playback.midiPlayer().fileName, file);
        playback.stop();
        // Stop deletes the temporary file at once, leaving the orb*.tmp set as it was.
        EXPECT_FALSE(fileExists(file));
        EXPECT_EQ(orbTempFiles(), before);

        // A second, looping play writes a new temporary file, which is left to the destructor to
        // delete.
        playback.play(true);
        file = playback.tempFile();
        EXPECT_TRUE(fileExists(file));
    }
    EXPECT_FALSE(fileExists(file));
    EXPECT_EQ(orbTempFiles(), before);
}

TEST(MidiPlayer, AMissingFileDoesNotPlayAndStopTwiceIsHarmless) {
    TOrbMidiPlayer player;
    player.fileName = L"Z:\\no\\such\\file.mid";
    // A missing file must leave the player stopped; the two stops that follow must both be
    // harmless.
    player.play();
    EXPECT_FALSE(player.isPlaying());
    player.stop();
    player.stop();
    EXPECT_FALSE(player.isPlaying());
}

TEST(MidiPlayer, TheEndNoticeClosesTheDeviceUnlessLooping) {
    std::string path = tempFolder() + "orb-media-test.mid";
    {
        std::ofstream out(path, std::ios::binary);
        auto bytes = midiFile();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TOrbMidiPlayer player;
    player.fileName = std::filesystem::path(path).wstring();
    player.play();
    // Where the sequencer could not open, the file is removed and the test is skipped rather than
    // failed.
    if (!player.isPlaying()) {
        DeleteFileA(path.c_str());
        GTEST_SKIP() << "the sequencer did not open here (no wave output device)";
    }
    player.loop = true;
    // SendMessageW runs the notify window's handler before it returns, so the state can be checked
    // on the next line.
    SendMessageW(player.notifyWindow(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
    // With loop set, the end notice keeps the player going instead of closing the device.
    EXPECT_TRUE(player.isPlaying());
    player.play();  // again from the beginning, with a fresh device
    EXPECT_TRUE(player.isPlaying());
    player.loop = false;
    SendMessageW(player.notifyWindow(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
    // Without loop, the same notice closes the device and the player stops.
    EXPECT_FALSE(player.isPlaying());
    // A late notice for the closed device, while looping, changes nothing.
    player.loop = true;
    SendMessageW(player.notifyWindow(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
    EXPECT_FALSE(player.isPlaying());
    DeleteFileA(path.c_str());
}

// --- cursors ---------------------------------------------------------------

namespace {
// A 32 x 32 monochrome cursor file: an XOR mask with a square, hot spot 3,4.
std::vector<uint8_t> cursorFile() {
    std::vector<uint8_t> f = {0, 0, 2, 0, 1, 0, 32, 32, 2, 0, 3, 0, 4, 0};
    // Appends v as four bytes, least significant first.
    auto le32 = [&f](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // 40 bytes of header, 8 bytes for the two palette entries, then 32 rows of 4 bytes each, 128
    // bytes, for each of the two masks.
    const uint32_t imageSize = 40 + 8 + 128 + 128;
    le32(imageSize);
    // 22 is the count of bytes written before the image begins: the 14 listed bytes and the two
    // four-byte values.
    le32(22);
    le32(40), le32(32), le32(64);  // header, width, height of both masks
    f.insert(f.end(), {1, 0, 1, 0});
    for (int i = 0; i < 6; ++i) le32(0);
    le32(0), le32(0xFFFFFF);                                                         // palette: black, white
    // Rows 8 to 23, sixteen rows, carry set bits; the rest of the mask is clear.
    for (int row = 0; row < 32; ++row) le32(row >= 8 && row < 24 ? 0x00FFFF00 : 0);  // XOR
    for (int row = 0; row < 32; ++row) le32(0);                                      // AND
    return f;
}
}  // namespace

// A good file, 200 bytes of junk and an empty value: only the good one may give a cursor, and none
// may leave a temporary file.
TEST(CursorData, LoadsThroughATemporaryFileThatIsGoneAfterwards) {
    const std::set<std::string> before = orbTempFiles();
    TCursorData good, bad, empty;
    good.setData(cursorFile().data(), cursorFile().size());
    std::string junk(200, 'x');
    bad.setData(reinterpret_cast<const uint8_t*>(junk.data()), junk.size());
    CursorHandle cursor = cursorFromData(good);
    ASSERT_TRUE(cursor);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor.get(), &info));
    // fIcon false marks a cursor, and the hot spot must be the one written in the file.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 4u);
    // GetIconInfo hands back new bitmaps that the caller must delete.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    EXPECT_FALSE(cursorFromData(bad));
    EXPECT_FALSE(cursorFromData(empty));
    EXPECT_EQ(orbTempFiles(), before);
}

// A slot takes a cursor that loads, keeps its current one when the data fails, and goes back to
// its starting cursor when the data is empty.
TEST(CursorData, SlotsTakeLoadedCursorsKeepTheirsOnFailureAndResetWhenEmptied) {
    CursorTable table;
    TCursorData good, bad, empty;
    good.setData(cursorFile().data(), cursorFile().size());
    std::string junk(200, 'x');
    bad.setData(reinterpret_cast<const uint8_t*>(junk.data()), junk.size());
    // The starting cursors are read first so the test can show that emptying a slot restores them.
    const HCURSOR arrow = table.get(kCursorSlotHot), ibeam = table.get(kCursorSlotEdit);

    fillCursorSlot(table, kCursorSlotHot, good);
    HCURSOR loaded = table.get(kCursorSlotHot);
    EXPECT_NE(loaded, arrow);
    fillCursorSlot(table, kCursorSlotHot, bad);
    EXPECT_EQ(table.get(kCursorSlotHot), loaded);
    fillCursorSlot(table, kCursorSlotHot, empty);
    // Emptying the hot slot brings back the cursor it started with.
    EXPECT_EQ(table.get(kCursorSlotHot), arrow);

    fillCursorSlot(table, kCursorSlotEdit, good);
    EXPECT_NE(table.get(kCursorSlotEdit), ibeam);
    fillCursorSlot(table, kCursorSlotEdit, empty);
    // The edit slot starts with its own cursor and returns to it the same way.
    EXPECT_EQ(table.get(kCursorSlotEdit), ibeam);
}

// --- background music ------------------------------------------------------

TEST_F(AudioDataPlaying, BackgroundMusicStartsAndFollowsActivationOnlyWithAutoMusic) {
    // Both settings start the music at start-up; only with autoMusic set does it stop when the
    // application loses activation.
    for (bool autoMusic : {true, false}) {
        SCOPED_TRACE(autoMusic ? "AutoMusic" : "no AutoMusic");
        TfrmMain form{nullptr};
        fill(form.startupSound, fixture("tone16.wav"));
        form.autoPlayMusic = true;
        form.loop = true;
        form.autoMusic = autoMusic;
        auto peer = std::make_unique<FormWindow>(form, L"TMediaTest");
        // The raw pointer is kept before the peer is moved into the form, which then owns it.
        FormWindow* window = peer.get();
        form.setPeer(std::move(peer));
        StartBackgroundMusic(form, *window);
        AudioPlayback& music = playbackOf(form.startupSound);
        EXPECT_TRUE(music.isPlaying());
        // WM_ACTIVATEAPP with FALSE reports that the application lost activation.
        SendMessageW(window->hwnd(), WM_ACTIVATEAPP, FALSE, 0);
        EXPECT_EQ(music.isPlaying(), !autoMusic);
        // Reactivation must leave the music playing in both cases.
        SendMessageW(window->hwnd(), WM_ACTIVATEAPP, TRUE, 0);
        EXPECT_TRUE(music.isPlaying());
    }
}

// With autoPlayMusic off, StartBackgroundMusic must not start the startup sound.
TEST_F(AudioDataPlaying, WithoutAutoPlayNothingStartsAtStartUp) {
    TfrmMain form{nullptr};
    fill(form.startupSound, fixture("tone16.wav"));
    form.autoPlayMusic = false;
    auto peer = std::make_unique<FormWindow>(form, L"TMediaTest");
    FormWindow* window = peer.get();
    form.setPeer(std::move(peer));
    StartBackgroundMusic(form, *window);
    EXPECT_FALSE(playbackOf(form.startupSound).isPlaying());
}
