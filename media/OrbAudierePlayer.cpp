/*
 * Implements the skinned music player control and the free helpers it shares. The helpers build
 * display text (track titles, skin menu captions) and filter dropped or chosen files by extension,
 * walking dropped folders within fixed bounds. The control creates its engine lazily through
 * engine(), then hooks the engine's state and track callbacks to its display and pushes its volume
 * and play mode into it. Buttons, sliders and script verbs all go through engine(), so each does
 * nothing when no engine maker is installed. Skins come from the project's stored archive bytes,
 * the built-in skin, or a .wsz file chosen from the skin folder.
 */
#include "media/OrbAudierePlayer.h"

#include <algorithm>
#include <cwctype>

#include "actions/ActionSystem.h"
#include "actions/OrbMacros.h"
#include "app/OrbForm.h"
#include "app/OrbResource.h"
#include "core/FileBytes.h"
#include "media/PlayerPanelRules.h"

namespace orb {

namespace {

// Lowers each character with the C library's rule, which follows the current locale.
std::wstring lowerCase(std::wstring s) {
    std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return s;
}

// The name after the last folder separator.
std::wstring baseName(const std::wstring& path) {
    // A colon counts as a separator too, so "C:song.mp3" gives "song.mp3".
    size_t sep = path.find_last_of(L"\\/:");
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

std::wstring withoutExtension(const std::wstring& name) {
    // Cuts at the last dot anywhere in the string; this file passes it only base names, so a dot
    // in a folder name never cuts.
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace

// Example: empty title, artist "A", file "C:\m\song.mp3" and 185 seconds give "A - song (" plus
// clockText's text for 185 and ")".
std::wstring playerTrackTitle(const std::wstring& title, const std::wstring& artist, const std::wstring& fileName,
                              int32_t durationSeconds) {
    std::wstring text = title.empty() ? withoutExtension(baseName(fileName)) : title;
    if (!artist.empty()) text = artist + L" - " + text;
    return text + L" (" + clockText(durationSeconds) + L")";
}

namespace {

// The extension of a file name, with its dot, in lower case; empty for none.
std::wstring lowerExtension(const std::wstring& name) {
    // Looking only at the base name means "C:\a.b\song" has no extension rather than ".b\song".
    const std::wstring base = baseName(name);
    const size_t dot = base.find_last_of(L'.');
    return dot == std::wstring::npos ? std::wstring() : lowerCase(base.substr(dot));
}

}  // namespace

bool isDroppableMusicFile(const std::wstring& name) {
    static const wchar_t* const kinds[] = {L".mp3", L".ogg", L".flac", L".xm",  L".it",   L".s3m", L".mod",
                                           L".mp2", L".mp1", L".wav",  L".spx", L".aiff", L".m3u", L".pls"};
    const std::wstring ext = lowerExtension(name);
    // A name without a dot is refused before the list is searched.
    if (ext.empty()) return false;
    return std::any_of(std::begin(kinds), std::end(kinds), [&ext](const wchar_t* k) { return ext == k; });
}

std::vector<std::wstring> skinMenuCaptions(const std::vector<std::wstring>& archiveFileNames) {
    std::vector<std::wstring> captions;
    for (const std::wstring& name : archiveFileNames) {
        const std::wstring base = baseName(name);
        // Empty names and names starting with a dot give no caption.
        if (base.empty() || base[0] == L'.') continue;
        captions.push_back(withoutExtension(base));
    }
    // Names equal but for case keep a fixed order among themselves.
    std::sort(captions.begin(), captions.end(), [](const std::wstring& a, const std::wstring& b) {
        // Example: "b", "a" and "A" sort as "A", "a", "b": the case-blind keys tie for the first
        // two, and 'A' (65) comes before 'a' (97).
        const std::wstring la = lowerCase(a), lb = lowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    return captions;
}

std::vector<std::wstring> collectDroppedMusic(const std::vector<FolderEntry>& dropped, ActionSystem& folders) {
    // Far beyond any real drop; a junction pointing up the tree stops here.
    constexpr size_t kMaxFiles = 100000, kMaxDepth = 32;
    std::vector<std::wstring> files;
    // A generic lambda cannot name itself, so it receives itself as self to recurse. Found files
    // are joined as folder + name, so folder must end in a backslash.
    auto addFolder = [&](auto& self, const std::wstring& folder, size_t depth) -> void {
        for (const FolderEntry& e : folders.listFolder(folder)) {
            // Once the cap is reached, this folder and every later one stop at their first entry.
            if (files.size() >= kMaxFiles) return;
            if (!e.isFolder) {
                if (isDroppableMusicFile(e.name)) files.push_back(folder + e.name);
            } else if (e.name != L"." && e.name != L".." && folder.size() > 3 && depth < kMaxDepth) {
                self(self, folder + e.name + L"\\", depth + 1);
            }
        }
    };
    for (const FolderEntry& d : dropped) {
        if (d.isFolder)
            addFolder(addFolder, d.name.empty() || d.name.back() == L'\\' ? d.name : d.name + L"\\", 0);
        else if (isDroppableMusicFile(d.name) && files.size() < kMaxFiles)
            files.push_back(d.name);
    }
    return files;
}

TOrbAudierePlayer::TOrbAudierePlayer(Component* owner) : TWA2SkinUI(owner) {
    SetTitle(idleTitle_);
    // Options, minimise and close wait for their settings; shade, equaliser and playlist stay off.
    for (TWA2Button* b : {&options, &minimize, &shade, &close, static_cast<TWA2Button*>(&equalizer),
                          static_cast<TWA2Button*>(&playlist)})
        b->setEnabled(false);
    // Each button's click is tied to the engine before any skin is loaded.
    wireElements();
    // Any change to the stored skin bytes reloads the skin at once.
    skinData.onChange = [this] { applySkinData(); };
}

ActionSystem* TOrbAudierePlayer::actionSystem() const {
    // Reached through the parent form; without a TOrbForm parent this is null and every caller
    // returns without acting.
    auto* form = dynamic_cast<const TOrbForm*>(parent());
    return form ? form->actionSystem() : nullptr;
}

void TOrbAudierePlayer::applySkinData() {
    // An empty current skin makes the skin menu check its first item, the default.
    currentSkin_.clear();
    if (skinData.isEmpty()) {
        // With no stored bytes the built-in skin is loaded when there is one; otherwise the shown
        // skin stays.
        if (const SheetSource* builtIn = BuiltInSkinSource()) loadSkin(*builtIn);
        return;
    }
    // Read from memory: nothing of the project's goes to the temporary folder.
    if (std::optional<SheetSource> sheets = archiveSheets(skinData.bytes())) loadSkin(*sheets);
}

void TOrbAudierePlayer::openSkinMenu() {
    ActionSystem* system = actionSystem();
    if (!system) return;
    std::wstring folder = ExpandMacros(skinPath_);
    if (folder.empty()) return;
    // The trailing separator lets folder + file name form a full path below.
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    std::vector<std::wstring> archives;
    for (const FolderEntry& e : system->listFolder(folder))
        if (!e.isFolder && lowerExtension(e.name) == L".wsz") archives.push_back(e.name);
    const std::vector<std::wstring> skins = skinMenuCaptions(archives);
    if (skins.empty()) return;
    // Items: 0 is the default skin, 1 an empty entry, the skins from 2. Example: skins {"Blue",
    // "Red"} with "Red" current checks item 3; a file skin not found leaves nothing checked (-1).
    std::vector<std::wstring> items{effectiveText(TextId::MusicPlayerDefaultSkin), L""};
    items.insert(items.end(), skins.begin(), skins.end());
    int checked = currentSkin_.empty() ? 0 : -1;
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i] == currentSkin_) checked = static_cast<int>(i + 2);
    const int chosen = system->chooseFromMenu(*this, items, checked);
    // Choosing 0 reloads the stored skin; 1 and anything outside the list change nothing.
    if (chosen == 0) {
        applySkinData();
    } else if (chosen >= 2 && chosen < static_cast<int>(items.size())) {
        const std::wstring& caption = items[static_cast<size_t>(chosen)];
        std::optional<std::vector<uint8_t>> bytes = readFileBytes(folder + caption + L".wsz");
        std::optional<SheetSource> sheets = bytes ? archiveSheets(std::move(*bytes)) : std::nullopt;
        // A skin that cannot be read leaves the one shown.
        if (!sheets) return;
        loadSkin(*sheets);
        // Recorded only after loading, so the check mark follows the skin actually shown.
        currentSkin_ = caption;
    }
}

void TOrbAudierePlayer::openFiles() {
    ActionSystem* system = actionSystem();
    MusicEngine* e = engine();
    if (!system || !e) return;
    // Caption and pattern alternate, split by "|": all supported files, music only, playlists
    // only.
    const std::wstring filter =
        effectiveText(TextId::MusicPlayerFilterAll) +
        L"|*.wav;*.ogg;*.mp3;*.mp2;*.mp1;*.wma;*.mod;*.xm;*.s3m;*.it;*.flac;*.spx;*.aiff;*.mid;*.rmi;*.midi;*.m3u;*."
        L"pls|" +
        effectiveText(TextId::MusicPlayerFilterMusic) +
        L"|*.wav;*.ogg;*.mp3;*.mp2;*.mp1;*.wma;*.mod;*.xm;*.s3m;*.it;*.flac;*.spx;*.aiff;*.mid;*.rmi;*.midi|" +
        effectiveText(TextId::MusicPlayerFilterPlaylist) + L"|*.m3u;*.pls";
    const std::vector<std::wstring> files = system->chooseFiles(filter, true);
    // A single file goes straight to OpenAndPlay; several, or none, go to playFiles, which ignores
    // an empty list.
    if (files.size() == 1)
        e->OpenAndPlay(files.front());
    else
        playFiles(files);
}

void TOrbAudierePlayer::playFiles(const std::vector<std::wstring>& files) {
    MusicEngine* e = engine();
    if (!e || files.empty()) return;
    // The list is replaced, not extended, then played from its start.
    e->playList().Clear();
    for (const std::wstring& f : files) e->playList().AddFile(f);
    e->Play(true);
}

void TOrbAudierePlayer::filesDropped(const std::vector<FolderEntry>& dropped) {
    ActionSystem* system = actionSystem();
    // Drops are ignored unless accepted, outside design mode, and with an action system to list
    // folders.
    if (!acceptsDroppedFiles_ || designMode() || !system) return;
    playFiles(collectDroppedMusic(dropped, *system));
}

void TOrbAudierePlayer::panelPressed(MouseButton button) {
    auto* form = dynamic_cast<TOrbForm*>(parent());
    // With wmHandle set, pressing the panel drags the form's window.
    if (wmHandle && form) form->dragWindow();
    // The right-button skin menu follows the options button: off while that button is disabled.
    if (button == MouseButton::Right && options.enabled()) openSkinMenu();
}

void TOrbAudierePlayer::wireElements() {
    previous.onClick = [this] {
        if (MusicEngine* e = engine()) e->PlayPrevious();
    };
    play.onClick = [this] {
        MusicEngine* e = engine();
        // With nothing in the list, pressing play opens the file chooser instead.
        if (e && e->playList().count() > 0)
            e->Play(false);
        else
            openFiles();
    };
    pause.onClick = [this] {
        MusicEngine* e = engine();
        if (!e) return;
        // The pause button toggles: it resumes a paused engine and pauses otherwise.
        if (e->state() == PlayerState::Paused)
            e->Resume();
        else
            e->Pause();
    };
    stop.onClick = [this] {
        if (MusicEngine* e = engine()) e->Stop(true);
    };
    next.onClick = [this] {
        if (MusicEngine* e = engine()) e->PlayNext();
    };
    eject.onClick = [this] { openFiles(); };
    options.onClick = [this] { openSkinMenu(); };
    minimize.onClick = [this] {
        if (ActionSystem* system = actionSystem()) system->minimize();
    };
    close.onClick = [this] {
        if (ActionSystem* system = actionSystem()) system->close();
    };
    shuffle.onClick = [this] { applyPlayMode(); };
    repeat.onClick = [this] { applyPlayMode(); };
    volumeSlider.onChange = [this] {
        volume_ = volumeSlider.value();
        if (MusicEngine* e = engine()) e->SetVolume(volume_);
    };
    balanceSlider.onChange = [this] {
        // Pan is twice the slider's value: a slider value of 50 sends 100, the right end.
        if (MusicEngine* e = engine()) e->SetPan(balanceSlider.value() * 2);
    };
    positionBar.onChange = [this] {
        // The bar's value is passed on as thousandths of the track's length.
        if (MusicEngine* e = engine()) e->Seek(positionBar.value());
    };
}

void TOrbAudierePlayer::setIdleTitle(const std::wstring& v) {
    store(idleTitle_, v);
    // The idle title is shown at once only while no track is playing or paused.
    if (!engine_ || engine_->state() == PlayerState::Stopped) SetTitle(idleTitle_);
}

void TOrbAudierePlayer::showTrack() {
    MusicEngine* e = engine_.get();
    // Without an engine, or when stopped, the display is reset and the position bar disabled and
    // set to zero.
    if (!e || e->state() == PlayerState::Stopped) {
        SetChannels(0);
        SetKbps(-1);
        SetKhz(-1);
        SetTitle(idleTitle_);
        SetTime(-1);
        positionBar.setEnabled(false);
        positionBar.setValue(0);
        return;
    }
    const TAudiereSongInfo& info = e->SongInfo();
    SetChannels(info.Channels);
    SetKbps(info.Bitrate);
    // Integer division: 44100 Hz shows as 44.
    SetKhz(info.SampleRate / 1000);
    SetTitle(playerTrackTitle(info.Title, info.Artist, info.FileName, info.Duration));
    SetTime(0);
    // A track of unknown or zero length keeps the bar disabled, so it cannot seek.
    positionBar.setEnabled(info.Duration > 0);
    positionBar.setValue(0);
    positionBar.duration = info.Duration;
}

void TOrbAudierePlayer::displayTick() {
    // Updates only while playing; a paused track keeps its last time and position.
    if (!engine_ || engine_->state() != PlayerState::Playing) return;
    SetTime(engine_->GetPositionSeconds());
    positionBar.setValue(engine_->GetPosition());
}

TOrbAudierePlayer::~TOrbAudierePlayer() {
    // Both callbacks capture this, so they are cleared before the player's members, the engine
    // among them, are destroyed.
    if (engine_) {
        engine_->OnStateChange = nullptr;
        engine_->OnTrackChange = nullptr;
    }
}

void TOrbAudierePlayer::interact(std::wstring_view verb, const std::wstring& parameter) {
    MusicEngine* e = engine();
    if (!e) return;
    // Each verb is tested on its own; unknown verbs do nothing, and only "open" uses the
    // parameter, after expanding its macros.
    if (verb == L"open") e->OpenAndPlay(ExpandMacros(parameter));
    if (verb == L"play") e->Play(false);
    if (verb == L"pause") e->Pause();
    // Paused goes on; stopped or playing pauses, which leaves a stopped engine as it is.
    if (verb == L"toggle") e->state() == PlayerState::Paused ? e->Resume() : e->Pause();
    if (verb == L"stop") e->Stop(true);
    if (verb == L"previous") e->PlayPrevious();
    if (verb == L"next") e->PlayNext();
    if (verb == L"mute") e->SetMute(true);
    if (verb == L"unmute") e->SetMute(false);
    if (verb == L"togglemute") e->SetMute(!e->mute());
}

MusicEngine* TOrbAudierePlayer::engine() {
    // The maker is asked once: if it gives no engine, later calls return null without asking
    // again.
    if (!engineTried_) {
        engineTried_ = true;
        engine_ = MakeMusicEngine();
        if (engine_) {
            // Hooked before the volume and mode are pushed, so any change those cause already
            // reaches the display.
            engine_->OnStateChange = [this] { SetPlayState(static_cast<uint8_t>(engine_->state())); };
            engine_->OnTrackChange = [this] { showTrack(); };
            engine_->SetVolume(volume_);
            applyPlayMode();
        }
    }
    return engine_.get();
}

void TOrbAudierePlayer::formShown() {
    MusicEngine* e = engine();
    if (!e) return;
    e->playList().Clear();
    // Each stored line is expanded and added on its own, so playlists among them are read out in
    // place.
    for (const std::wstring& entry : playList.lines) e->playList().AddFile(ExpandMacros(entry));
    if (autoPlay) e->Play(false);
}

void TOrbAudierePlayer::setVolume(int32_t v) {
    // Clamped to 0..100: 150 stores 100, -5 stores 0.
    store(volume_, v < 0 ? 0 : v > 100 ? 100 : v);
    volumeSlider.setValue(volume_);
    // engine_ is used, not engine(), so setting the property never creates an engine; a later
    // creation pushes volume_ itself.
    if (engine_) engine_->SetVolume(volume_);
}

void TOrbAudierePlayer::setRandom(bool v) {
    shuffle.setValue(v);
    // The mode is taken from the buttons' state, so the button is set before applying.
    applyPlayMode();
}

void TOrbAudierePlayer::setLoop(bool v) {
    repeat.setValue(v);
    applyPlayMode();
}

void TOrbAudierePlayer::applyPlayMode() {
    // Without an engine nothing is sent; engine() applies the mode when it creates one.
    if (engine_) engine_->playList().SetMode(static_cast<PlayMode>(playMode()));
}

bool TOrbAudierePlayer::designMode() const {
    // Unlike actionSystem(), this looks at the owner, not the parent.
    auto* form = dynamic_cast<const TOrbForm*>(owner());
    return form && form->designMode();
}

const ClassInfo& TOrbAudierePlayer::staticClass() {
    // Built once on first use: each stored property name is mapped to its member or accessor, with
    // Volume defaulting to 100 and IdleTitle to its given text.
    static const ClassInfo info = [] {
        using C = TOrbAudierePlayer;
        ClassBuilder<C> b("TOrbAudierePlayer", &WinControl::staticClass());
        b.boolean("WMHandle", &C::wmHandle);
        b.accessor("EnableBtnMin", PropKind::Bool, &C::enableBtnMin, &C::setEnableBtnMin);
        b.accessor("EnableBtnClose", PropKind::Bool, &C::enableBtnClose, &C::setEnableBtnClose);
        b.accessor("Volume", PropKind::Integer, &C::volume, &C::setVolume, 100);
        b.accessor("Random", PropKind::Bool, &C::random, &C::setRandom);
        b.accessor("Loop", PropKind::Bool, &C::loop, &C::setLoop);
        b.accessor("IdleTitle", PropKind::WideString, &C::idleTitle, &C::setIdleTitle, L"LUMORACRAFT");
        b.accessor("SkinPath", PropKind::WideString, &C::skinPath, &C::setSkinPath);
        b.object("SkinData", &C::skinData, TCustomData::staticClass());
        b.object("PlayList", &C::playList, WideStringList::staticClass());
        b.wide("IAName", &C::iaName);
        b.boolean("AutoPlay", &C::autoPlay);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
