/*
 * Implements the Flash page control. Each setter stores its value and forwards it to the player
 * through a one-shot HostedSteps chain, which does nothing when no player was made. open() expands
 * the movie's path, reloads only when it differs from the player's current Movie, and sets the
 * base folder from the path or the CD-ROM folder. interact() maps action verbs onto open, rewind,
 * play, pause and toggle, and staticClass() registers the stored properties with their defaults
 * and a factory.
 */
#include "hosts/OrbFlash.h"

#include <cstdio>
#include <memory>

#include "actions/OrbMacros.h"

namespace orb {

// Listed in the same order as TOrbFlashQuality's values, so each name's index is its value.
const EnumType& flashQualityType() {
    static const EnumType t{"TOrbFlashQuality", {"afqLow", "afqMedium", "afqHigh"}};
    return t;
}
const EnumType& flashScaleType() {
    static const EnumType t{"TOrbFlashScale", {"afsShowAll", "afsStretch", "afsNoScale"}};
    return t;
}

TOrbFlash::TOrbFlash(Component* owner) : HostedView(owner) {
    // Keeps the current position and sets the default 201 by 121 size.
    setBounds(left(), top(), 201, 121);
    adoptHosted(MakeHostedControl(HostedKind::Flash));
}

const wchar_t* TOrbFlash::downloadAddress() const { return L"https://get.adobe.com/flashplayer/"; }

void TOrbFlash::setMovie(const std::wstring& v) {
    // The player is never handed an empty movie name.
    movie_ = v.empty() ? std::wstring(L" ") : v;
    open(movie_);
}

void TOrbFlash::open(const std::wstring& movie) {
    // A newly opened movie shows in its own colour; white stands for that until
    // the project sets a colour again.
    backgroundColor_ = kClWhite;
    // The colour is reset even without a player or a movie name.
    if (!hosted() || movie.empty()) return;
    const std::wstring path = ExpandMacros(movie);
    HostedSteps player(hosted());
    std::optional<std::wstring> current = player.text("Movie");
    // A failed read of Movie, or an unchanged path, leaves the player alone, so opening the same
    // movie again does not reload it.
    if (player.failed() || *current == path) return;
    size_t slash = path.find_last_of(L"\\/");
    // Base is the folder part with its final separator: "D:\disc\intro.swf" gives "D:\disc\",
    // while a bare "intro.swf" falls back to the CD-ROM folder plus a backslash.
    std::wstring base = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    if (base.empty()) base = processMacroValues().cdrom + L"\\";
    // Playing is put false so the movie opens stopped, and Loop follows the stored flag; a failure
    // skips the remaining puts.
    HostedSteps(hosted())
        .put("BackgroundColor", -1)
        .put("Movie", path)
        .put("Base", base)
        .put("Playing", false)
        .put("Loop", loop_);
}

void TOrbFlash::setBackgroundColor(Color v) {
    backgroundColor_ = v;
    // The player takes red, green and blue as six lower-case hex digits.
    wchar_t hex[8];
    // Red sits in the low byte, so 0x00FF8000 gives "0080ff"; eight characters hold six digits and
    // the terminator.
    std::swprintf(hex, 8, L"%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    HostedSteps(hosted()).put("BGColor", std::wstring(hex));
    repaint();
}

void TOrbFlash::setQuality(TOrbFlashQuality v) {
    quality_ = v;
    static const wchar_t* const kNames[] = {L"Low", L"Medium", L"High"};
    HostedSteps(hosted())
        .put("Quality", v == TOrbFlashQuality::afqHigh ? 1 : 0)
        .put("Quality2", std::wstring(kNames[static_cast<int>(v)]));
}

void TOrbFlash::setScale(TOrbFlashScale v) {
    scale_ = v;
    static const int32_t kModes[] = {0, 2, 3};  // show all, exact fit, no scale
    HostedSteps(hosted()).put("ScaleMode", kModes[static_cast<int>(v)]);
}

void TOrbFlash::setLoop(bool v) {
    loop_ = v;
    HostedSteps(hosted()).put("Loop", v);
}

void TOrbFlash::setShowMenu(bool v) {
    showMenu_ = v;
    HostedSteps(hosted()).put("Menu", v);
}

bool TOrbFlash::playing() {
    std::optional<HostedValue> v = HostedSteps(hosted()).get("Playing");
    const bool* b = v ? std::get_if<bool>(&*v) : nullptr;
    // False when there is no player, the read fails, or Playing is not a boolean.
    return b && *b;
}

void TOrbFlash::play() {
    // Play is called only when the movie is not already playing.
    if (hosted() && !playing()) HostedSteps(hosted()).call("Play");
}

void TOrbFlash::pause() { HostedSteps(hosted()).call("Stop"); }

void TOrbFlash::toggle() {
    if (!hosted()) return;
    HostedSteps(hosted()).call(playing() ? "Stop" : "Play");
}

// Stop follows Rewind so the movie waits at its start; if Rewind fails, Stop is skipped.
void TOrbFlash::rewind() { HostedSteps(hosted()).call("Rewind").call("Stop"); }

void TOrbFlash::interact(std::wstring_view verb, const std::wstring& parameter) {
    // Verbs are tested in turn, not as alternatives: "oplay" opens then plays, and "replay"
    // rewinds then plays.
    if (verb == L"open" || verb == L"oplay") open(parameter);
    if (verb == L"rewind" || verb == L"replay") rewind();
    if (verb == L"play" || verb == L"oplay" || verb == L"replay") play();
    if (verb == L"pause") pause();
    if (verb == L"toggle") toggle();
}

void TOrbFlash::showingChanged() {
    // Acts only with AutoPause set outside design mode: showing the control starts a stopped movie
    // and hiding it stops a playing one.
    if (!autoPause || designMode_ || !hosted()) return;
    const bool nowPlaying = playing();
    if (showing() && !nowPlaying) HostedSteps(hosted()).call("Play");
    if (!showing() && nowPlaying) HostedSteps(hosted()).call("Stop");
}

void TOrbFlash::setBorderWidth(int32_t v) {
    // Negative widths become 0; an unchanged width skips the repaint.
    v = v < 0 ? 0 : v;
    if (v == borderWidth_) return;
    borderWidth_ = v;
    // The movie moves inside the new frame.
    repaint();
}

void TOrbFlash::setBorderColor(Color v) {
    if (v == borderColor_) return;
    borderColor_ = v;
    repaint();
}

void TOrbFlash::setDesignMode(bool v) {
    if (v == designMode_) return;
    designMode_ = v;
    notify(ControlChange::Cursor);
    // A project's movie starts when the main window switches it to the running menu.
    HostedSteps player(hosted());
    // Every switch rewinds and stops the movie; leaving design mode with playOnStart set then
    // plays it. A failed Rewind skips Stop and Play.
    player.call("Rewind").call("Stop");
    if (playOnStart && !v) player.call("Play");
}

const ClassInfo& TOrbFlash::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbFlash;
        // Where a default is given here it equals the member's initial value in the class.
        ClassBuilder<C> b("TOrbFlash", &WinControl::staticClass());
        b.accessor("Movie", PropKind::WideString, &C::movie, &C::setMovie);
        b.accessor("BackgroundColor", PropKind::Integer, &C::backgroundColor, &C::setBackgroundColor, kClWhite);
        b.withIdents(colorIdents());
        b.accessor("Quality", PropKind::Enum, &C::quality, &C::setQuality, TOrbFlashQuality::afqHigh);
        b.withEnum(flashQualityType());
        b.accessor("Scale", PropKind::Enum, &C::scale, &C::setScale, TOrbFlashScale::afsShowAll);
        b.withEnum(flashScaleType());
        b.boolean("Play", &C::playOnStart, true);
        b.accessor("Loop", PropKind::Bool, &C::loop, &C::setLoop);
        b.accessor("ShowMenu", PropKind::Bool, &C::showMenu, &C::setShowMenu, true);
        b.boolean("AutoPause", &C::autoPause);
        b.accessor("BorderWidth", PropKind::Integer, &C::borderWidth, &C::setBorderWidth, 1);
        b.accessor("BorderColor", PropKind::Integer, &C::borderColor, &C::setBorderColor, 0xFFCF90);
        b.withIdents(colorIdents());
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
