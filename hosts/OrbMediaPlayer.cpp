/*
 * Implements the media player page control on either of two player generations: the newer kind is
 * tried first and the older kind when it cannot be made, and olderPlayer() then chooses between
 * the older player's capitalised member names and the newer one's. Opening, playback and full
 * screen go through HostedSteps, with the newer player's transport reached through its controls
 * object. setDesignMode resets the player with its own auto-start off and reopens the URL;
 * formShown and showingChanged decide whether to start, resume or pause from AutoStart,
 * AutoStartWhenShowing and AutoPause. The address "[audio cd]" selects the CD-ROM drive's playlist
 * instead of a file.
 */
#include "hosts/OrbMediaPlayer.h"

#include <memory>

#include "actions/ActionText.h"
#include "actions/OrbMacros.h"

namespace orb {

namespace {

// Compared in lower-case ASCII, so "[Audio CD]" matches too.
bool isAudioDisc(const std::wstring& address) { return lowerAscii(address) == L"[audio cd]"; }

// An empty string counts as blank, as does one of only spaces, tabs or line breaks.
bool blank(const std::wstring& s) { return s.find_first_not_of(L" \t\r\n") == std::wstring::npos; }

// Only a to z change; drive letters are compared through it without regard to case.
wchar_t upperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

}  // namespace

const EnumType& mediaPlayerControlBarStyleType() {
    static const EnumType t{"TOrbMediaPlayerControlBarStyle", {"ambFull", "ambMini", "ambNone"}};
    return t;
}

TOrbMediaPlayer::TOrbMediaPlayer(Component* owner) : HostedView(owner) {
    // Keeps the current position and sets the default 301 by 241 size.
    setBounds(left(), top(), 301, 241);
    std::unique_ptr<HostedControl> player = MakeHostedControl(HostedKind::MediaPlayer7);
    if (!player) {
        // kind_ names the older kind even when that one cannot be made either; hosted() then stays
        // empty.
        player = MakeHostedControl(HostedKind::MediaPlayer6);
        kind_ = HostedKind::MediaPlayer6;
    }
    adoptHosted(std::move(player));
}

TOrbMediaPlayer::~TOrbMediaPlayer() {
    // Each generation is shut with its own member; without a player the chain does nothing.
    if (olderPlayer())
        HostedSteps(hosted()).call("Stop");
    else
        HostedSteps(hosted()).call("close");
}

const wchar_t* TOrbMediaPlayer::downloadAddress() const { return L"https://www.microsoft.com/windows/windowsmedia/"; }

void TOrbMediaPlayer::setControlBarStyle(TOrbMediaPlayerControlBarStyle v) {
    controlBarStyle_ = v;
    applyControlBarStyle();
}

void TOrbMediaPlayer::applyControlBarStyle() {
    using enum TOrbMediaPlayerControlBarStyle;
    HostedSteps player(hosted());
    // The newer player takes one uiMode string indexed by the enum's value; the older one takes
    // separate switches.
    if (!olderPlayer()) {
        static const wchar_t* const kModes[] = {L"full", L"mini", L"none"};
        player.put("uiMode", std::wstring(kModes[static_cast<int>(controlBarStyle_)]));
        return;
    }
    // ambNone hides the controls, ambMini shows them without tracker and position controls, and
    // ambFull shows both.
    player.put("ShowControls", controlBarStyle_ != ambNone);
    if (controlBarStyle_ != ambNone)
        player.put("ShowTracker", controlBarStyle_ == ambFull).put("ShowPositionControls", controlBarStyle_ == ambFull);
}

void TOrbMediaPlayer::setStretchToFit(bool v) {
    stretchToFit_ = v;
    if (olderPlayer())
        HostedSteps(hosted()).put("DisplaySize", v ? 4 : 0);
    else
        HostedSteps(hosted()).put("stretchToFit", v);
}

void TOrbMediaPlayer::open(const std::wstring& address) {
    if (!hosted()) return;
    if (olderPlayer()) {
        // The older player gets an empty file name in design mode or for an audio disc; the newer
        // one is given nothing in design mode.
        const bool named = !designMode_ && !isAudioDisc(address);
        HostedSteps(hosted()).put("FileName", named ? ExpandMacros(address) : std::wstring());
    } else if (!designMode_) {
        if (isAudioDisc(address))
            selectDiscPlaylist();
        else
            HostedSteps(hosted()).put("URL", ExpandMacros(address));
    }
}

void TOrbMediaPlayer::selectDiscPlaylist() {
    // Only the first character is matched against each drive's driveSpecifier, so a folder "E:"
    // matches a drive reported as "e:".
    const std::wstring& folder = processMacroValues().cdrom;
    if (folder.empty()) return;
    HostedSteps player(hosted());
    HostedSteps drives = player.child("cdromCollection");
    std::optional<int32_t> count = drives.integer("count");
    // The loop stops once any step fails, since drives, each drive and player all share one
    // failure flag.
    for (int32_t i = 0; count && i < *count && !player.failed(); ++i) {
        HostedSteps drive = drives.childOf("item", {i});
        std::optional<std::wstring> letter = drive.text("driveSpecifier");
        // A drive with another letter is skipped; the first match ends the search whether or not
        // its playlist could be read.
        if (!letter || letter->empty() || upperAscii((*letter)[0]) != upperAscii(folder[0])) continue;
        if (std::shared_ptr<HostedObject> playlist = drive.object("playlist")) player.put("currentPlaylist", playlist);
        return;
    }
}

// A player without a controls object fails the chain silently.
void TOrbMediaPlayer::transport(std::string_view method) { HostedSteps(hosted()).child("controls").call(method); }

int32_t TOrbMediaPlayer::playState() {
    // A failed read gives -1.
    return HostedSteps(hosted()).integer(olderPlayer() ? "PlayState" : "playState").value_or(-1);
}

void TOrbMediaPlayer::play() {
    if (!hosted()) return;
    if (!olderPlayer()) return transport("play");
    HostedSteps player(hosted());
    // The older player plays only when a non-blank file name is loaded.
    std::optional<std::wstring> file = player.text("FileName");
    if (file && !blank(*file)) player.call("Play");
}

void TOrbMediaPlayer::pause() {
    // Does nothing unless the current state counts as playing.
    if (!hosted() || !playingState(playState())) return;
    if (olderPlayer())
        HostedSteps(hosted()).call("Pause");
    else
        transport("pause");
}

void TOrbMediaPlayer::toggle() {
    if (!hosted()) return;
    const int32_t state = playState();
    // Playing media pauses and paused media resumes; any other state, including -1 from a failed
    // read, is left alone.
    if (playingState(state))
        pause();
    else if (pausedState(state))
        olderPlayer() ? (void)HostedSteps(hosted()).call("Play") : transport("play");
}

void TOrbMediaPlayer::stop() {
    if (!hosted()) return;
    if (olderPlayer())
        HostedSteps(hosted()).call("Stop");
    else
        transport("stop");
}

void TOrbMediaPlayer::fullScreen() {
    if (!hosted()) return;
    const int32_t state = playState();
    // Full screen is only asked for while media is playing or paused.
    if (!playingState(state) && !pausedState(state)) return;
    if (olderPlayer())
        HostedSteps(hosted()).put("DisplaySize", 3);
    else
        HostedSteps(hosted()).put("fullScreen", true);
}

void TOrbMediaPlayer::interact(std::wstring_view verb, const std::wstring& parameter) {
    // Opening here starts the media at once, unlike the Flash movie.
    if (verb == L"open") open(parameter);
    // open runs first, so an "open" verb plays the new address at once.
    if (verb == L"open" || verb == L"play") play();
    if (verb == L"pause") pause();
    if (verb == L"toggle") toggle();
    if (verb == L"stop") stop();
    if (verb == L"fullscreen") fullScreen();
}

void TOrbMediaPlayer::setDesignMode(bool v) {
    designMode_ = v;
    notify(ControlChange::Cursor);
    // Outside design mode with AutoRewind set the player is asked for 999 plays; otherwise for 1.
    const int32_t playCount = autoRewind && !v ? 999 : 1;
    if (hosted() && !olderPlayer()) {
        HostedSteps player(hosted());
        if (!v) player.put("enableContextMenu", showMenu);
        // Stopping, turning off auto-start and clearing the URL and playlist come before the
        // reopen below; a failure at any step skips the rest and the reopen.
        player.child("controls").call("stop");
        player.child("settings").put("autoStart", false).put("playCount", playCount);
        player.put("URL", std::wstring());
        player.child("currentPlaylist").call("clear");
        if (!player.failed()) {
            // Opening never starts the media: the player's own auto-start is off.
            open(url);
            // Without AutoStartWhenShowing the media starts here; otherwise showingChanged starts
            // it when the control first shows.
            if (!v && autoStart && !autoStartWhenShowing) transport("play");
        }
    } else if (hosted()) {
        HostedSteps player(hosted());
        if (!v) player.put("EnableContextMenu", showMenu);
        player.call("Stop").put("AutoStart", false).put("PlayCount", playCount);
    }
    // Back in run mode the media may auto-start once more.
    if (v) started = false;
}

void TOrbMediaPlayer::formShown() {
    // preparing keeps showingChanged from auto-starting or pausing while the visibility is
    // switched below.
    preparing = true;
    if (hosted() && !olderPlayer()) {
        // The player is made again from its own saved properties once the window shows.
        if (!hosted()->recreate()) {
            // A failed recreate drops the player for good and repaints the control.
            dropHosted();
            return;
        }
        if (isAudioDisc(url)) selectDiscPlaylist();
        if (autoStart && (!autoStartWhenShowing || showing())) play();
    } else if (hosted()) {
        const bool wasVisible = visible();
        // The older player is made visible while it is set up and shown, then given back its
        // earlier visibility, which is what AutoStartWhenShowing tests.
        setVisible(true);
        applyControlBarStyle();
        hosted()->show();
        HostedSteps player(hosted());
        const std::wstring file = isAudioDisc(url) ? std::wstring() : ExpandMacros(url);
        player.put("FileName", file);
        if (autoStart && (!autoStartWhenShowing || wasVisible) && !blank(file)) player.call("Play");
        setVisible(wasVisible);
    }
    preparing = false;
}

void TOrbMediaPlayer::showingChanged() {
    if (designMode_ || !hosted()) return;
    const bool nowShowing = showing();
    // Auto-start on showing happens once; started blocks a second start until design mode clears
    // it.
    if (autoStart && autoStartWhenShowing && !started && nowShowing && !preparing) {
        started = true;
        play();
    } else if (autoPause) {
        const int32_t state = playState();
        if (nowShowing && pausedState(state))
            olderPlayer() ? (void)HostedSteps(hosted()).call("Play") : transport("play");
        else if (!nowShowing && !preparing && playingState(state))
            pause();
    }
}

const ClassInfo& TOrbMediaPlayer::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbMediaPlayer;
        // AutoStartWhenShowing and ShowMenu default to true and the control bar to full.
        ClassBuilder<C> b("TOrbMediaPlayer", &WinControl::staticClass());
        b.wide("URL", &C::url);
        b.boolean("AutoStart", &C::autoStart);
        b.boolean("AutoStartWhenShowing", &C::autoStartWhenShowing, true);
        b.boolean("AutoPause", &C::autoPause);
        b.boolean("AutoRewind", &C::autoRewind);
        b.accessor("ControlBarStyle", PropKind::Enum, &C::controlBarStyle, &C::setControlBarStyle,
                   TOrbMediaPlayerControlBarStyle::ambFull);
        b.withEnum(mediaPlayerControlBarStyleType());
        b.boolean("ShowMenu", &C::showMenu, true);
        b.accessor("StretchToFit", PropKind::Bool, &C::stretchToFit, &C::setStretchToFit);
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.wide("IAName", &C::iaName);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
