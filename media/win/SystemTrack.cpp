#include "media/win/SystemTrack.h"

#include <mmsystem.h>

#include <atomic>

#include "framework/SystemLibrary.h"

namespace orb {

namespace {

// Sends one command structure to the system's media player through mciSendCommandW, looked up once
// from winmm.dll on first use; when the lookup yields nothing, every call answers
// MCIERR_DEVICE_NOT_INSTALLED, so a failed open returns no track.
MCIERROR mci(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    using SendFn = MCIERROR(WINAPI*)(MCIDEVICEID, UINT, DWORD_PTR, DWORD_PTR);
    static const auto send = systemFunction<SendFn>(L"winmm.dll", "mciSendCommandW");
    return send ? send(device, message, flags, parameters) : MCIERR_DEVICE_NOT_INSTALLED;
}

// The text form of the command interface, looked up from winmm.dll the same way; it is used only
// for volume, and no reply text is collected.
MCIERROR mciText(const std::wstring& command) {
    using SendFn = MCIERROR(WINAPI*)(LPCWSTR, LPWSTR, UINT, HWND);
    static const auto send = systemFunction<SendFn>(L"winmm.dll", "mciSendStringW");
    return send ? send(command.c_str(), nullptr, 0, nullptr) : MCIERR_DEVICE_NOT_INSTALLED;
}

// Answers 0 whenever the status query fails, so a failing device reads as length 0 and position 0.
DWORD_PTR status(MCIDEVICEID device, DWORD item) {
    MCI_STATUS_PARMS parms{};
    parms.dwItem = item;
    return mci(device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms)) == 0 ? parms.dwReturn : 0;
}

}  // namespace

// Opens the device under a new alias, switches its time format to milliseconds so lengths,
// positions and seeks are in ms, and seeks to 0; if setting the time format fails, the device
// keeps whatever format it had.
std::unique_ptr<SystemTrack> SystemTrack::open(const std::wstring& name, HWND notifyWindow) {
    // Numbers the aliases so that tracks open at the same time never share one: the first open is
    // "orbtrack1", the next "orbtrack2".
    static std::atomic<unsigned> opened{0};
    // An alias of its own: the volume is set through the text commands, which name devices so.
    std::wstring alias = L"orbtrack" + std::to_wstring(++opened);
    MCI_OPEN_PARMSW parms{};
    parms.lpstrElementName = name.c_str();
    parms.lpstrAlias = alias.c_str();
    if (mci(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parms)) != 0)
        return nullptr;
    MCI_SET_PARMS format{};
    format.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    mci(parms.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&format));
    std::unique_ptr<SystemTrack> track(new SystemTrack(parms.wDeviceID, notifyWindow, std::move(alias)));
    track->seekMs(0);
    return track;
}

// Closes the device and waits for the close to finish.
SystemTrack::~SystemTrack() { mci(device_, MCI_CLOSE, MCI_WAIT, 0); }

// Returns without waiting; at the end of the play the device posts MM_MCINOTIFY to window_, which
// isEndNotice recognises.
void SystemTrack::play() {
    MCI_PLAY_PARMS parms{};
    parms.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
    mci(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&parms));
}

void SystemTrack::pause() { mci(device_, MCI_PAUSE, MCI_WAIT, 0); }

void SystemTrack::stop() {
    mci(device_, MCI_STOP, MCI_WAIT, 0);
    seekMs(0);
}

// A track whose length query fails, or whose length is 0, counts as not seekable.
bool SystemTrack::seekable() const { return durationMs() > 0; }
int64_t SystemTrack::durationMs() const { return static_cast<int64_t>(status(device_, MCI_STATUS_LENGTH)); }
int64_t SystemTrack::positionMs() const { return static_cast<int64_t>(status(device_, MCI_STATUS_POSITION)); }

void SystemTrack::seekMs(int64_t ms) {
    MCI_SEEK_PARMS parms{};
    // Negative positions clamp to the start.
    parms.dwTo = static_cast<DWORD>(ms < 0 ? 0 : ms);
    mci(device_, MCI_SEEK, MCI_TO | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parms));
}

// Divides by ten to map 0..10000 onto 0..1000: 5000 becomes 500, and negative values become 0.
void SystemTrack::setVolume(int32_t linear) {
    // The system's players take 0..1000.
    mciText(L"setaudio " + alias_ + L" volume to " + std::to_wstring((linear < 0 ? 0 : linear) / 10));
}

// The notice carries the device ID in lp, so only the track that played to its end matches. A null
// track never matches.
bool SystemTrack::isEndNotice(UINT msg, WPARAM wp, LPARAM lp, const SystemTrack* track) {
    return msg == MM_MCINOTIFY && wp == MCI_NOTIFY_SUCCESSFUL && track && static_cast<UINT>(lp) == track->device_;
}

}  // namespace orb
