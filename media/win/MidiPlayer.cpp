/*
 * Plays fileName through the MCI sequencer, opening a fresh device on each play. A hidden popup
 * window is the notify target: windowProc routes MM_MCINOTIFY to the player stored in the window's
 * user data. finished then either closes the device or seeks to the start and plays again. The
 * winmm functions are looked up on first use.
 */
#include "media/win/MidiPlayer.h"

#include <mmsystem.h>

#include "framework/SystemLibrary.h"

namespace orb {

namespace {

constexpr wchar_t kWindowClass[] = L"TOrbMidiPlayerWindow";

// The sequencer's calls, from the system's multimedia library.
MCIERROR mci(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    using SendFn = MCIERROR(WINAPI*)(MCIDEVICEID, UINT, DWORD_PTR, DWORD_PTR);
    // Resolved once. Without it every command reports MCIERR_DEVICE_NOT_INSTALLED, so play stays
    // silent.
    static const auto send = systemFunction<SendFn>(L"winmm.dll", "mciSendCommandW");
    return send ? send(device, message, flags, parameters) : MCIERR_DEVICE_NOT_INSTALLED;
}

UINT waveOutputs() {
    static const auto count = systemFunction<UINT(WINAPI*)()>(L"winmm.dll", "waveOutGetNumDevs");
    // A missing export counts as zero outputs, so play returns without opening the sequencer.
    return count ? count() : 0;
}

bool fileExists(const std::wstring& name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TOrbMidiPlayer::TOrbMidiPlayer() {
    registerWindowClass(kWindowClass, &TOrbMidiPlayer::windowProc);
    window_ = CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    // The user data is set only once the window exists; windowProc treats a null pointer as no
    // player.
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TOrbMidiPlayer::~TOrbMidiPlayer() {
    stop();
    if (window_) DestroyWindow(window_);
}

void TOrbMidiPlayer::play() {
    if (playing_) stop();
    // The end notice of a device just closed must not reach the new one.
    MSG msg;
    // Every pending message of this thread is dispatched, which delivers any MM_MCINOTIFY still
    // queued for the old device. A WM_QUIT found here is posted again, so the outer loop still
    // ends.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!fileExists(fileName) || waveOutputs() == 0) return;
    MCI_OPEN_PARMSW open{};
    open.lpstrDeviceType = L"Sequencer";
    open.lpstrElementName = fileName.c_str();
    // If the open fails, playing_ stays false and device_ keeps its old value.
    if (mci(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0) return;
    device_ = open.wDeviceID;
    MCI_PLAY_PARMS parms{};
    parms.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
    mci(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&parms));
    playing_ = true;
}

void TOrbMidiPlayer::stop() {
    if (!playing_) return;
    mci(device_, MCI_CLOSE, 0, 0);
    playing_ = false;
}

void TOrbMidiPlayer::finished() {
    if (!loop) {
        stop();
        return;
    }
    // After a stop the device is closed: both commands then fail, harmlessly.
    mci(device_, MCI_SEEK, MCI_SEEK_TO_START, 0);
    MCI_PLAY_PARMS parms{};
    parms.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
    mci(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&parms));
}

LRESULT CALLBACK TOrbMidiPlayer::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == MM_MCINOTIFY) {
        // Any notification counts as the end, whatever result code wp carries.
        if (auto* self = reinterpret_cast<TOrbMidiPlayer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->finished();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace orb
