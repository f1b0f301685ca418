#pragma once
// One track played by the system's media player (MCI): the route for the kinds
// the system decodes itself. It tells the window it was opened with when the
// track has played to its end.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Win32.h"

namespace orb {

class SystemTrack {
public:
    // The file opened and at its start; nothing when the system cannot play it.
    static std::unique_ptr<SystemTrack> open(const std::wstring& name, HWND notifyWindow);
    ~SystemTrack();
    SystemTrack(const SystemTrack&) = delete;
    SystemTrack& operator=(const SystemTrack&) = delete;

    // Plays from where it stands; the window hears kTrackEndMessage at the end.
    void play();
    void pause();
    // Stopped and back at the start.
    void stop();
    bool seekable() const;
    int64_t durationMs() const;
    int64_t positionMs() const;
    void seekMs(int64_t ms);
    // 0..10000, linear; players that have no volume ignore it.
    void setVolume(int32_t linear);

    // The system's notice of a finished play, as its window receives it.
    static bool isEndNotice(UINT msg, WPARAM wp, LPARAM lp, const SystemTrack* track);

private:
    SystemTrack(UINT device, HWND window, std::wstring alias)
        : device_(device), window_(window), alias_(std::move(alias)) {}
    UINT device_;
    HWND window_;
    std::wstring alias_;
};

}  // namespace orb
