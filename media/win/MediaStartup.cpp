#include "media/win/MediaStartup.h"

#include "media/win/AudiereLibrary.h"
#include "media/win/AudioPlayback.h"
#include "media/win/BuiltInEngine.h"

namespace orb {

MediaRuntime::MediaRuntime() {
    try {
        engine_ = std::make_unique<BuiltInEngine>();
    } catch (...) {
        // No engine (no temporary folder we may write to, say) means no music,
        // not no menu: the values that need it stay silent.
    }
}

MediaRuntime::~MediaRuntime() { shutdown(); }

void MediaRuntime::shutdown() {
    AudiereLibrary::instance().unload();
    engine_.reset();
}

void WarnMissingAudioEngine(const TOrbForm& form) {
    bool hasPlayer = false;
    for (const Control* c : form.controls()) hasPlayer |= c->usesAudioLibrary();
    if (!hasPlayer) return;
    // The music player loads the library when it is created; asking again costs nothing.
    AudiereLibrary::instance().loadBesideProgram();
    if (!AudiereLibrary::instance().available())
        MessageBoxW(nullptr, L"Unable to load audiere.dll, music player control may not work.", form.caption().c_str(),
                    MB_ICONEXCLAMATION);
}

void StartBackgroundMusic(TOrbForm& form, FormWindow& window) {
    AudioPlayback& music = playbackOf(form.startupSound);
    if (form.autoPlayMusic) music.play(form.loop);
    window.addMessageHandler([&form, &music](UINT msg, WPARAM wp, LPARAM, LRESULT&) {
        if (msg == WM_ACTIVATEAPP && form.autoMusic) {
            if (wp)
                music.play(form.loop);
            else
                music.stop();
        }
        return false;  // others want to see activation too
    });
}

}  // namespace orb
