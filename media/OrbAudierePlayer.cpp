#include "media/OrbAudierePlayer.h"

#include <algorithm>
#include <cwctype>

#include "actions/OrbMacros.h"
#include "app/OrbForm.h"
#include "media/PlayerPanelRules.h"

namespace orb {

namespace {

std::wstring lowerCase(std::wstring s) {
    std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return s;
}

// The name after the last folder separator.
std::wstring baseName(const std::wstring& path) {
    size_t sep = path.find_last_of(L"\\/:");
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

std::wstring withoutExtension(const std::wstring& name) {
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace

std::wstring playerTrackTitle(const std::wstring& title, const std::wstring& artist, const std::wstring& fileName,
                              int32_t durationSeconds) {
    std::wstring text = title.empty() ? withoutExtension(baseName(fileName)) : title;
    if (!artist.empty()) text = artist + L" - " + text;
    return text + L" (" + clockText(durationSeconds) + L")";
}

bool isDroppableMusicFile(const std::wstring& name) {
    static const wchar_t* const kinds[] = {L".mp3", L".ogg", L".flac", L".xm",  L".it",   L".s3m", L".mod",
                                           L".mp2", L".mp1", L".wav",  L".spx", L".aiff", L".m3u", L".pls"};
    const std::wstring base = baseName(name);
    const size_t dot = base.find_last_of(L'.');
    if (dot == std::wstring::npos) return false;
    const std::wstring ext = lowerCase(base.substr(dot));
    return std::any_of(std::begin(kinds), std::end(kinds), [&ext](const wchar_t* k) { return ext == k; });
}

std::vector<std::wstring> skinMenuCaptions(const std::vector<std::wstring>& archiveFileNames) {
    std::vector<std::wstring> captions;
    for (const std::wstring& name : archiveFileNames) {
        const std::wstring base = baseName(name);
        if (base.empty() || base[0] == L'.') continue;
        captions.push_back(withoutExtension(base));
    }
    // Names equal but for case keep a fixed order among themselves.
    std::sort(captions.begin(), captions.end(), [](const std::wstring& a, const std::wstring& b) {
        const std::wstring la = lowerCase(a), lb = lowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    return captions;
}

TOrbAudierePlayer::TOrbAudierePlayer(Component* owner) : TWA2SkinUI(owner) {
    SetTitle(idleTitle_);
    // Options, minimise and close wait for their settings; shade, equaliser and playlist stay off.
    for (TWA2Button* b : {&options, &minimize, &shade, &close, static_cast<TWA2Button*>(&equalizer),
                          static_cast<TWA2Button*>(&playlist)})
        b->setEnabled(false);
    wireElements();
}

void TOrbAudierePlayer::wireElements() {
    previous.onClick = [this] {
        if (MusicEngine* e = engine()) e->PlayPrevious();
    };
    play.onClick = [this] {
        MusicEngine* e = engine();
        if (e && e->playList().count() > 0) e->Play(false);
    };
    pause.onClick = [this] {
        MusicEngine* e = engine();
        if (!e) return;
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
    shuffle.onClick = [this] { applyPlayMode(); };
    repeat.onClick = [this] { applyPlayMode(); };
}

void TOrbAudierePlayer::setIdleTitle(const std::wstring& v) {
    store(idleTitle_, v);
    if (!engine_ || engine_->state() == PlayerState::Stopped) SetTitle(idleTitle_);
}

void TOrbAudierePlayer::showTrack() {
    MusicEngine* e = engine_.get();
    if (!e || e->state() == PlayerState::Stopped) {
        SetChannels(0);
        SetKbps(-1);
        SetKhz(-1);
        SetTitle(idleTitle_);
        SetTime(-1);
        return;
    }
    const TAudiereSongInfo& info = e->SongInfo();
    SetChannels(info.Channels);
    SetKbps(info.Bitrate);
    SetKhz(info.SampleRate / 1000);
    SetTitle(playerTrackTitle(info.Title, info.Artist, info.FileName, info.Duration));
    SetTime(0);
}

void TOrbAudierePlayer::displayTick() {
    if (engine_ && engine_->state() == PlayerState::Playing) SetTime(engine_->GetPositionSeconds());
}

TOrbAudierePlayer::~TOrbAudierePlayer() {
    if (engine_) {
        engine_->OnStateChange = nullptr;
        engine_->OnTrackChange = nullptr;
    }
}

MusicEngine* TOrbAudierePlayer::engine() {
    if (!engineTried_) {
        engineTried_ = true;
        engine_ = MakeMusicEngine();
        if (engine_) {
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
    for (const std::wstring& entry : playList.lines) e->playList().AddFile(ExpandMacros(entry));
    if (autoPlay) e->Play(false);
}

void TOrbAudierePlayer::setVolume(int32_t v) {
    store(volume_, v < 0 ? 0 : v > 100 ? 100 : v);
    if (engine_) engine_->SetVolume(volume_);
}

void TOrbAudierePlayer::setRandom(bool v) {
    shuffle.setValue(v);
    applyPlayMode();
}

void TOrbAudierePlayer::setLoop(bool v) {
    repeat.setValue(v);
    applyPlayMode();
}

void TOrbAudierePlayer::applyPlayMode() {
    if (engine_) engine_->playList().SetMode(static_cast<PlayMode>(playMode()));
}

bool TOrbAudierePlayer::designMode() const {
    auto* form = dynamic_cast<const TOrbForm*>(owner());
    return form && form->designMode();
}

const ClassInfo& TOrbAudierePlayer::staticClass() {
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
