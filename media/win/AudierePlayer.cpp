/*
 * Plays playlist tracks through either the system's own player or the audio library, and reports
 * state, song details and track ends. PlayFile chooses the route: MP3, WMA and MIDI files try
 * SystemTrack first, and anything else, or an MP3 the system refuses, goes through a library
 * device, sample source and output stream. Both routes report a finished track by posting
 * kTrackEndMessage to a message-only window, so trackEnded runs on that window's thread. A track
 * whose file cannot be opened arms a timer that later moves on to the next track.
 */
#include "media/win/AudierePlayer.h"

#include <algorithm>
#include <cwctype>

#include "core/Text.h"
#include "media/SongTags.h"
#include "media/win/AudiereLibrary.h"
#include "media/win/SystemTrack.h"

namespace orb {

namespace {

constexpr wchar_t kWindowClass[] = L"TAudierePlayerWindow";
constexpr UINT_PTR kRetryTimer = 1;

// Returns the lower-case extension with its dot, or an empty string when the last dot lies before
// the last separator: "C:\a.b\song" gives an empty string, and "X.MP3" gives ".mp3".
std::wstring lowerExtension(const std::wstring& name) {
    size_t dot = name.find_last_of(L'.'), sep = name.find_last_of(L"\\/:");
    if (dot == std::wstring::npos || (sep != std::wstring::npos && dot < sep)) return {};
    std::wstring ext = name.substr(dot);
    for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
    return ext;
}

// The kinds the system's own player takes first.
bool systemKind(const std::wstring& ext) {
    return ext == L".mp3" || ext == L".wma" || ext == L".mid" || ext == L".rmi" || ext == L".midi";
}

// Unlike the tag reader's version, this one removes only whitespace.
std::wstring trimmed(std::wstring s) {
    size_t a = 0, b = s.size();
    while (a < b && std::iswspace(s[a])) ++a;
    while (b > a && std::iswspace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// A file open for reading beside whoever else reads it.
class SharedReader {
public:
    // Opens with FILE_SHARE_READ so the file can be read while another reader holds it. A failure
    // leaves INVALID_HANDLE_VALUE, which open() reports.
    explicit SharedReader(const std::wstring& name)
        : h_(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~SharedReader() {
        if (open()) CloseHandle(h_);
    }
    SharedReader(const SharedReader&) = delete;
    SharedReader& operator=(const SharedReader&) = delete;
    bool open() const { return h_ != INVALID_HANDLE_VALUE; }
    uint64_t size() const {
        LARGE_INTEGER s{};
        // A failed size query gives 0.
        return GetFileSizeEx(h_, &s) ? static_cast<uint64_t>(s.QuadPart) : 0;
    }
    std::vector<uint8_t> read(uint64_t at, size_t count) const {
        std::vector<uint8_t> bytes(count);
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(at);
        DWORD got = 0;
        // A failed seek or read yields an empty vector, and a short read is trimmed to the bytes
        // actually read, so callers must check the size they get.
        if (!SetFilePointerEx(h_, to, nullptr, FILE_BEGIN) ||
            !ReadFile(h_, bytes.data(), static_cast<DWORD>(count), &got, nullptr))
            got = 0;
        bytes.resize(got);
        return bytes;
    }

private:
    HANDLE h_;
};

}  // namespace

// Runs on the library's own thread: it only tells the engine's window.
class TAudierePlayer::StopCallback final : public adr::StopCallback {
public:
    explicit StopCallback(HWND window) : window_(window) {}
    // Only a stream that reached its end is reported. The stream pointer travels in lParam so the
    // window can ignore ends of streams that have since been replaced.
    void ADR_CALL streamStopped(adr::StopEvent* event) override {
        if (event && event->getReason() == adr::SR_STREAM_ENDED)
            PostMessageW(window_, kTrackEndMessage, 0, reinterpret_cast<LPARAM>(event->getOutputStream()));
    }

private:
    HWND window_;
};

TAudierePlayer::TAudierePlayer(AudiereLibrary& library)
    : library_(library), random_(GetTickCount()), playList_(random_) {
    registerWindowClass(kWindowClass, &WindowProc::proc);
    // A message-only window (HWND_MESSAGE) receives posted track ends, system notices and the
    // retry timer; this is passed as the creation parameter.
    CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    // The callback is built after the window so it captures window_ as it stands once creation
    // returns.
    stopCallback_ = std::make_unique<StopCallback>(window_);
}

std::unique_ptr<MusicEngine> TAudierePlayer::make() {
    // The library is asked for once, when the first player wants it.
    AudiereLibrary::instance().loadBesideProgram();
    return std::make_unique<TAudierePlayer>(AudiereLibrary::instance());
}

TAudierePlayer::~TAudierePlayer() {
    // destroying_ keeps an already queued retry timer message from starting a track. The callbacks
    // are cleared so that Stop notifies no one during teardown.
    destroying_ = true;
    if (window_) KillTimer(window_, kRetryTimer);
    OnStateChange = nullptr;
    OnTrackChange = nullptr;
    Stop(true);
    WindowProc::destroy(window_);
}

LRESULT TAudierePlayer::handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kTrackEndMessage) {
        // A stream that has since been replaced ended long ago.
        if (lp == 0 || reinterpret_cast<adr::OutputStream*>(lp) == stream_.get()) trackEnded();
        return 0;
    }
    if (SystemTrack::isEndNotice(msg, wp, lp, system_.get())) {
        // The system's notice becomes the same posted message, so both routes end tracks through
        // one path.
        PostMessageW(window_, kTrackEndMessage, 0, 0);
        return 0;
    }
    if (msg == WM_TIMER && wp == kRetryTimer) {
        // The timer fires once: it is killed before PlayNext so that a next track which also fails
        // can arm it again.
        KillTimer(window_, kRetryTimer);
        retryPending_ = false;
        if (!destroying_) PlayNext();
        return 0;
    }
    return DefWindowProcW(window_, msg, wp, lp);
}

void TAudierePlayer::trackEnded() {
    // The playlist's mode, current index and count decide whether the next track, the first track
    // or nothing follows.
    switch (stepAtTrackEnd(playList_.mode(), playList_.CurrentIndex(), playList_.count())) {
        case TrackEndStep::PlayNext: PlayNext(); break;
        case TrackEndStep::PlayFirst: PlayFirst(); break;
        case TrackEndStep::StopAndRelease: Stop(true); break;
    }
}

void TAudierePlayer::setState(PlayerState s) {
    state_ = s;
    if (OnStateChange) OnStateChange();
}

void TAudierePlayer::OpenAndPlay(const std::wstring& name) {
    if (playList_.LoadFrom(name)) Play(true);
}

void TAudierePlayer::Play(bool restart) {
    if (state_ == PlayerState::Playing && !restart) return;
    // Without restart, a paused track resumes and a playing one is left alone. With restart, the
    // playlist's current item is played from the start.
    if (state_ == PlayerState::Paused && !restart) {
        Resume();
        return;
    }
    PlayFile(playList_.TakeItem(playList_.CurrentIndex()), restart);
}

void TAudierePlayer::Pause() {
    // With no open track nothing changes and no state change is announced.
    if (system_)
        system_->pause();
    else if (stream_)
        stream_->stop();  // the library's stop keeps the position
    else
        return;
    setState(PlayerState::Paused);
}

void TAudierePlayer::Resume() {
    if (system_)
        system_->play();
    else if (stream_)
        stream_->play();
    else
        return;
    setState(PlayerState::Playing);
}

void TAudierePlayer::Stop(bool releaseDevice) {
    system_.reset();
    // The stream is stopped before its references are dropped. The device stays unless
    // releaseDevice is true, so the next library track can reuse it.
    if (stream_) stream_->stop();
    stream_ = {};
    source_ = {};
    if (releaseDevice) this->releaseDevice();
    currentFile_.clear();
    setState(PlayerState::Stopped);
    // With no track open, UpdateSongInfo leaves songInfo_ empty, and OnTrackChange reports that.
    UpdateSongInfo();
    if (OnTrackChange) OnTrackChange();
}

void TAudierePlayer::PlayFirst() { PlayFile(playList_.TakeItem(playList_.FirstIndex()), true); }
void TAudierePlayer::PlayNext() { PlayFile(playList_.TakeItem(playList_.NextIndex()), true); }
void TAudierePlayer::PlayPrevious() { PlayFile(playList_.TakeItem(playList_.PreviousIndex()), true); }

void TAudierePlayer::releaseDevice() {
    if (!device_) return;
    // Unregistered before the device reference that registered the callback is dropped.
    device_->unregisterCallback(stopCallback_.get());
    device_ = {};
}

bool TAudierePlayer::openLibraryTrack(const std::wstring& name, bool& noSource) {
    noSource = false;
    // The device is opened on the first library track and kept across tracks. A failed open
    // returns false with noSource still false, so no retry follows.
    if (!device_) {
        device_ = adr::RefPtr<adr::AudioDevice>::adopt(library_.openDevice("", ""));
        if (!device_) return false;
        device_->registerCallback(stopCallback_.get());
    }
    adr::SampleSource* source = nullptr;
    // NT-family systems get the wide name directly. Otherwise the file's short name is converted
    // to the ANSI code page, standing in for characters the code page lacks. GetShortPathNameW
    // returns 0 on failure, or MAX_PATH or more when the buffer is too small; both cases fall back
    // to the long name.
    if (isNtFamily()) {
        source = library_.openSampleSourceW(name.c_str(), adr::FF_AUTODETECT);
    } else {
        wchar_t shortName[MAX_PATH] = {};
        DWORD n = GetShortPathNameW(name.c_str(), shortName, MAX_PATH);
        std::string ansi = ansiCodePage().toAnsi(n > 0 && n < MAX_PATH ? std::wstring(shortName) : name);
        source = library_.openSampleSource(ansi.c_str(), adr::FF_AUTODETECT);
    }
    // noSource marks the one failure that leads to a retry: the file itself could not be opened as
    // audio.
    if (!source) {
        noSource = true;
        return false;
    }
    source_ = adr::RefPtr<adr::SampleSource>::adopt(source);
    stream_ = adr::RefPtr<adr::OutputStream>::adopt(library_.openSound(device_.get(), source_.get(), true));
    // Without a stream the source is released too, so no half-open track remains.
    if (!stream_) {
        source_ = {};
        return false;
    }
    return true;
}

void TAudierePlayer::retryLater() {
    // At most one retry is pending at a time. retryPending_ stays false when SetTimer fails, so a
    // later call may try again.
    if (retryPending_ || !window_) return;
    retryPending_ = SetTimer(window_, kRetryTimer, kRetryMs, nullptr) != 0;
}

void TAudierePlayer::PlayFile(const std::wstring& name, bool force) {
    if (!library_.available()) return;
    // The same file without force resumes instead of reopening.
    if (name == currentFile_ && !force) {
        Resume();
        return;
    }
    // Stop(false) clears the previous track and fires the change callbacks, but keeps the library
    // device.
    Stop(false);
    if (name.empty()) return;
    const std::wstring ext = lowerExtension(name);
    bool opened = false, failed = false;
    // On system success the library device is released because this track does not use it. A
    // failing WMA or MIDI file is marked failed and never reaches the library; a failing MP3 falls
    // through to it.
    if (systemKind(ext)) {
        system_ = SystemTrack::open(name, window_);
        if (system_) {
            releaseDevice();
            opened = true;
        } else if (ext != L".mp3") {
            failed = true;  // only an MP3 has a second way
        }
    }
    if (!opened && !failed) {
        bool noSource = false;
        opened = openLibraryTrack(name, noSource);
        // No device or no stream: nothing to wait for.
        if (!opened && !noSource) return;
    }
    // Both a failed system-kind file and an unopenable source arrive here. The retry timer later
    // moves to the next track rather than repeating this one.
    if (!opened) {
        retryLater();
        return;
    }
    // Volume and pan are applied before playback starts, so the new track begins at the current
    // settings.
    applyVolume();
    applyPan();
    if (system_)
        system_->play();
    else
        stream_->play();
    currentFile_ = name;
    setState(PlayerState::Playing);
    UpdateSongInfo();
    if (OnTrackChange) OnTrackChange();
}

void TAudierePlayer::SetVolume(int32_t v) {
    if (v == volume_) return;
    // Values outside 0..100 are held at the nearest end, unlike SetPan.
    volume_ = std::clamp(v, 0, 100);
    applyVolume();
}

void TAudierePlayer::SetMute(bool m) {
    if (m == mute_) return;
    mute_ = m;
    applyVolume();
}

void TAudierePlayer::SetPan(int32_t p) {
    if (p == pan_) return;
    // Out of range means the middle, not the nearest end.
    pan_ = p < -100 || p > 100 ? 0 : p;
    applyPan();
}

void TAudierePlayer::applyVolume() {
    // Volume 0..100 becomes 0..10000 for the system player and 0.0..1.0 for the stream. Mute sends
    // 0 to both without changing volume_, so unmuting restores the level.
    if (system_) system_->setVolume(mute_ ? 0 : volume_ * 100);
    if (stream_) stream_->setVolume(mute_ ? 0.f : static_cast<float>(volume_) / 100.f);
}

void TAudierePlayer::applyPan() {
    // The system's player has no balance of its own.
    if (stream_) stream_->setPan(static_cast<float>(pan_) / 100.f);
}

int32_t TAudierePlayer::GetPosition() const {
    // The system player reports milliseconds; a track that cannot seek reads as position 0.
    if (system_)
        return system_->seekable() ? positionPermille(double(system_->positionMs()), double(system_->durationMs())) : 0;
    if (stream_ && stream_->isSeekable()) return positionPermille(stream_->getPosition(), stream_->getLength());
    return 0;
}

int32_t TAudierePlayer::GetPositionSeconds() const {
    double fraction = 0;
    if (system_ && system_->seekable())
        fraction = double(system_->positionMs()) / double(system_->durationMs());
    else if (stream_ && stream_->isSeekable() && stream_->getLength() > 0)
        fraction = double(stream_->getPosition()) / stream_->getLength();
    // The played fraction scales songInfo_.Duration: halfway through a 240-second song gives 120.
    return static_cast<int32_t>(fraction * songInfo_.Duration);
}

void TAudierePlayer::Seek(int32_t permille) {
    if (system_) {
        system_->seekMs(seekTarget(permille, double(system_->durationMs())));
        // Moving the system's player stops it.
        if (state_ == PlayerState::Playing) system_->play();
    } else if (stream_ && stream_->isSeekable()) {
        // The target is truncated to int for the stream's position.
        stream_->setPosition(static_cast<int>(seekTarget(permille, stream_->getLength())));
    }
}

void TAudierePlayer::UpdateSongInfo() {
    // Starts from an empty record so nothing from the previous track survives.
    songInfo_ = TAudiereSongInfo{};
    if (!source_ && !system_) return;
    songInfo_.FileName = currentFile_;
    if (system_) {
        songInfo_.Seekable = system_->seekable();
        // Milliseconds are rounded up to whole seconds, so 61001 ms gives 62. Channels and rate
        // are fixed values on this route.
        songInfo_.Duration = static_cast<int32_t>((system_->durationMs() + 999) / 1000);
        songInfo_.Channels = 2;
        songInfo_.SampleRate = 44000;
    } else {
        songInfo_.Seekable = source_->isSeekable();
        int channels = 1, rate = 0;
        adr::SampleFormat format = adr::SF_S16;
        source_->getFormat(channels, rate, format);
        songInfo_.Channels = channels;
        songInfo_.SampleRate = rate;
        // getLength() divided by the rate gives whole seconds, truncated; with an unknown rate
        // Duration stays 0.
        if (rate > 0) songInfo_.Duration = source_->getLength() / rate;
    }
    SharedReader file(currentFile_);
    // The bitrate is averaged over the whole file size, tags included.
    if (songInfo_.Duration > 0 && file.open()) songInfo_.Bitrate = bitrateKbps(file.size(), songInfo_.Duration);
    bool tagged = false;
    if (file.open() && lowerExtension(currentFile_) == L".mp3") {
        // The first 10 bytes give the tag's full length, and only then is the whole tag read.
        const std::vector<uint8_t> head = file.read(0, 10);
        if (size_t length = id3v2Length(head)) {
            if (auto tags = readId3v2(file.read(0, length))) {
                songInfo_.Title = tags->title;
                songInfo_.Artist = tags->artist;
                tagged = true;
            }
        }
        // ID3v1 is tried only on the system route; library tracks fall back to the source's own
        // tags below.
        if (!tagged && system_ && file.size() >= 128) {
            if (auto tags = readId3v1(file.read(file.size() - 128, 128))) {
                songInfo_.Title = tags->title;
                songInfo_.Artist = tags->artist;
                tagged = true;
            }
        }
    }
    // The source's tags are read only when no ID3 tag was found.
    if (tagged || !source_) return;
    for (int i = 0; i < source_->getTagCount(); ++i) {
        const char* key = source_->getTagKey(i);
        const char* value = source_->getTagValue(i);
        const char* type = source_->getTagType(i);
        if (!key || !value) continue;
        std::string k = key;
        // Keys are compared in lower case. Values of type "vorbis" or "Speex" are decoded as
        // UTF-8; any other type is read in the ANSI code page.
        for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string t = type ? type : "";
        const std::wstring v =
            trimmed(t == "vorbis" || t == "Speex" ? utf8ToUtf16(value) : ansiCodePage().toWide(value));
        // "author" fills in only while no artist is set, whereas "artist" always replaces the
        // current value.
        if (k == "title")
            songInfo_.Title = v;
        else if (k == "artist" || (k == "author" && songInfo_.Artist.empty()))
            songInfo_.Artist = v;
    }
}

}  // namespace orb
