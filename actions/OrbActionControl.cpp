#include "actions/OrbActionControl.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "actions/ActionDispatch.h"
#include "app/OrbForm.h"
#include "actions/OrbEscape.h"
#include "app/OrbResource.h"
#include "core/Text.h"

namespace orb {

// The text before the first separator, or the whole line when there is none.
std::wstring popupMenuCaption(std::wstring_view line) {
    size_t at = line.find(PopupMenuSeparator);
    return std::wstring(at == std::wstring_view::npos ? line : line.substr(0, at));
}

std::wstring popupMenuCommand(std::wstring_view line) {
    size_t at = line.find(PopupMenuSeparator);
    // A line without a separator gives an empty link to the dispatcher.
    if (at == std::wstring_view::npos) return {};
    return std::wstring(line.substr(at + PopupMenuSeparator.size()));
}

// The result is compared with the stored Password property when a click needs unlocking.
std::string ScramblePassword(std::string_view text) {
    static constexpr char kAlphabet[] = "BCDEFGHIJKLMNOPQRSTUVWXYZ0135789";
    std::string bytes;
    bytes.reserve(text.size());
    uint16_t key = 5923;
    for (char c : text) {
        // Each byte is XORed with the key's high byte, and the key then advances from that output
        // byte, so every output byte depends on all the bytes before it.
        auto out = static_cast<uint8_t>(static_cast<uint8_t>(c) ^ (key >> 8));
        bytes.push_back(static_cast<char>(out));
        key = static_cast<uint16_t>((static_cast<uint32_t>(key + out) * 10581u + 90349u) & 0xFFFFu);
    }
    std::string result;
    // Five bytes (40 bits) become eight 5-bit letters, high bits first. A short last group is
    // zero-padded, and letters past those it needs become 'A'. For example, 7 bytes give 8 letters
    // plus 4 letters and 4 'A', so 16 characters in all.
    for (size_t start = 0; start < bytes.size(); start += 5) {
        size_t n = std::min<size_t>(5, bytes.size() - start);
        uint64_t group = 0;
        for (size_t i = 0; i < 5; ++i) group = (group << 8) | (i < n ? static_cast<uint8_t>(bytes[start + i]) : 0u);
        // 1..5 bytes carry 8n bits, which need ceil(8n / 5) letters.
        size_t letters = (n * 8 + 4) / 5;
        for (size_t i = 0; i < 8; ++i) result.push_back(i < letters ? kAlphabet[(group >> (35 - 5 * i)) & 31] : 'A');
    }
    return result;
}

// The character after the first single '&'; a trailing '&' is ignored. For example, "Save &&
// &Quit" skips the "&&" and gives 'Q'. Returns 0 when there is none.
wchar_t acceleratorOf(std::wstring_view caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] != L'&') return caption[i + 1];
        ++i;  // "&&" is a plain ampersand
    }
    return 0;
}

namespace {

bool isOneOf(TOrbActionType t, std::initializer_list<TOrbActionType> set) {
    for (TOrbActionType x : set)
        if (t == x) return true;
    return false;
}

}  // namespace

TOrbActionControl::TOrbActionControl(Component* owner) : GraphicControl(owner) {
    showHint = true;
    ssInfoFont.name = "Tahoma";
    ssInfoFont.setSize(8);
    ssInfoFont.color = 0x00FF00;
}

TOrbActionControl::~TOrbActionControl() = default;

TOrbForm* TOrbActionControl::actionForm() const { return dynamic_cast<TOrbForm*>(owner()); }
TOrbForm* TOrbActionControl::parentForm() const { return dynamic_cast<TOrbForm*>(parent()); }

ActionSystem* TOrbActionControl::actionSystem() const {
    TOrbForm* form = actionForm();
    return form ? form->actionSystem() : nullptr;
}

std::wstring TOrbActionControl::displayedCaption() const {
    try {
        return UnescapeText(caption());
    } catch (const std::exception&) {
        return caption();  // a broken escape shows as written
    }
}

CursorRole TOrbActionControl::cursorRole() const {
    return hasAction() && !ignoreHotCursor ? CursorRole::Action : CursorRole::Normal;
}

void TOrbActionControl::setDesignMode(bool v) {
    if (v == designMode_) return;
    designMode_ = v;
    // Every visual flag is reset on each switch, and unlocked is reset too, so the password is
    // asked again afterwards.
    mouseInside = pressed = visited = unlocked = false;
    repaint();
}

// The control's own sound wins. Otherwise the parent form's common enter or click sound plays,
// unless common sounds are ignored. There is no sound in design mode or without an action.
const TWaveData* TOrbActionControl::chosenSound(const TWaveData& own, bool enter) const {
    if (designMode_ || !hasAction()) return nullptr;
    if (!own.isEmpty()) return &own;
    if (ignoreCommonSounds) return nullptr;
    TOrbForm* form = parentForm();
    if (!form) return nullptr;
    const TWaveData& common = enter ? form->commonMouseEnterSound : form->commonMouseClickSound;
    return common.isEmpty() ? nullptr : &common;
}

void TOrbActionControl::mouseEnter(bool leftHeldHere) {
    // Coming back with the left button still held from a press here restores the pressed look
    // instead of playing the enter sound.
    if (leftHeldHere) {
        MouseState state;
        state.left = true;
        mouseDown(MouseButton::Left, state, 0, 0);
    } else if (const TWaveData* sound = chosenSound(mouseEnterSound, true)) {
        if (ActionSystem* system = actionSystem()) system->playSound(*sound, false);
    }
    if (!designMode_) {
        mouseInside = true;
        if (redrawsOnState()) repaint();
    }
    fire(onMouseEnter);
}

void TOrbActionControl::mouseLeave(bool leftHeldHere) {
    // Leaving with the left button held drops the pressed look, as a release would.
    if (leftHeldHere) mouseUp(MouseButton::Left, MouseState{}, 0, 0);
    mouseInside = false;
    if (!designMode_ && visible() && redrawsOnState()) repaint();
    fire(onMouseLeave);
}

void TOrbActionControl::mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) {
    if (button == MouseButton::Left) {
        pressed = true;
        if (redrawsOnState()) repaint();
    } else if (button == MouseButton::Right && redrawsOnState()) {
        if (actionType == TOrbActionType::aatPopupMenu && popupRightClick) {
            ShowActionPopupMenu();
        } else if (ActionSystem* system = actionSystem(); system && rightClickToLocate) {
            ActionDispatcher dispatcher(*actionForm(), *system);
            // A slide show has no single target, so its folder is opened with the explore action.
            if (actionType == TOrbActionType::aatSlideShow)
                dispatcher.performAction(TOrbActionType::aatExplore, ssPath, L"0", runProgWindow);
            else
                dispatcher.locateTarget(actionType, parameter);
        }
    }
    if (onMouseDown) onMouseDown(*this, button, state, x, y);
}

void TOrbActionControl::mouseMove(const MouseState& state, int32_t x, int32_t y) {
    if (onMouseMove) onMouseMove(*this, state, x, y);
}

void TOrbActionControl::mouseUp(MouseButton button, const MouseState& state, int32_t x, int32_t y) {
    if (button == MouseButton::Left) {
        pressed = false;
        if (redrawsOnState()) repaint();
    }
    if (onMouseUp) onMouseUp(*this, button, state, x, y);
}

void TOrbActionControl::doubleClick() { fire(onDblClick); }

void TOrbActionControl::Click() { ClickAction(redrawsOnState()); }

bool TOrbActionControl::dialogChar(wchar_t ch, bool altDown) {
    wchar_t accel = acceleratorOf(caption());
    // Letters match case-insensitively; Alt must be down and the control enabled, visible and
    // accepting accelerators.
    if (!accel || std::towupper(static_cast<wint_t>(accel)) != std::towupper(static_cast<wint_t>(ch))) return false;
    if (!enabled() || !visible() || !acceleratorEnabled || !altDown) return false;
    Click();
    return true;
}

void TOrbActionControl::ClickAction(bool repaintNow) {
    using enum TOrbActionType;
    // OnClick fires even in design mode; nothing after it does.
    fire(onClick);
    if (designMode_) return;
    pressed = false;
    if (repaintNow) repaint();

    ActionSystem* system = actionSystem();
    if (!system) return;
    TOrbForm& form = *actionForm();
    ActionDispatcher dispatcher(form, *system);
    if (const TWaveData* sound = chosenSound(mouseClickSound, false))
        system->playSound(*sound, actionType == aatExit || actionType == aatEject);

    // Asks until the typed text, converted to the ANSI code page and scrambled, equals the stored
    // password; cancelling drops the click. Once unlocked, the control does not ask again until
    // design mode is switched.
    if (!password.empty() && !unlocked) {
        std::wstring title = parent() ? parent()->caption() : std::wstring();
        std::wstring typed;
        for (;;) {
            if (!system->askPassword(title, effectiveText(TextId::PasswordPrompt), typed)) return;
            if (ScramblePassword(ansiCodePage().toAnsi(typed)) == password) break;
        }
        unlocked = true;
    }

    // Stop-and-resume applies only to launches with a non-empty target: the music stops, the
    // program runs with waiting, and the music resumes unless the menu exits next. In every other
    // case bgMusicControl is passed on as set.
    bool stopAndResume = bgMusicControl == TOrbBGMusicControl::amcStopAndResume &&
                         isOneOf(actionType, {aatRunProgram, aatRunProgramAsAdmin, aatOpenDocument}) &&
                         !parameter.empty();
    dispatcher.controlBackgroundMusic(stopAndResume ? TOrbBGMusicControl::amcStopBGMusic : bgMusicControl);
    visited = true;

    auto kind = static_cast<int>(actionType);
    // Both ranges rest on the declaration order of TOrbActionType: kinds from aatRunProgram to
    // aatMail minimise the form, and kinds from aatPopupMessage to aatSlideShow hide it.
    bool hidesForm = kind >= static_cast<int>(aatPopupMessage) && kind <= static_cast<int>(aatSlideShow);
    if (minimizeBeforeAction) {
        if (kind >= static_cast<int>(aatRunProgram) && kind <= static_cast<int>(aatMail))
            dispatcher.performAction(aatMinimize, L"", L"", runProgWindow);
        else if (hidesForm)
            form.setVisible(false);
    }

    if (stopAndResume) {
        dispatcher.launchProgram(parameter, secondParam, runProgWindow, true);
        if (!exitAfterAction) dispatcher.controlBackgroundMusic(TOrbBGMusicControl::amcPlayBGMusic);
    } else {
        switch (actionType) {
            case aatShowPicture: dispatcher.showPicture(*this); break;
            case aatSlideShow: dispatcher.runSlideShow(*this); break;
            case aatControlIA: dispatcher.executeControlIA(*this); break;
            case aatPopupMenu: ShowActionPopupMenu(); break;
            default: dispatcher.performAction(actionType, parameter, secondParam, runProgWindow); break;
        }
    }

    // A form hidden for the action is shown again once the action returns.
    if (minimizeBeforeAction && hidesForm) form.setVisible(true);
    // Exit and eject end the menu on their own, and with no action there is nothing to follow.
    if (exitAfterAction && !isOneOf(actionType, {aatNone, aatExit, aatEject}))
        dispatcher.performAction(aatExit, L"", L"", runProgWindow);
    AfterAction();
}

void TOrbActionControl::ShowActionPopupMenu() {
    ActionSystem* system = actionSystem();
    // Nothing happens without lines or without an action system.
    if (popupMenuItems.lines.empty() || !system) return;
    std::vector<std::wstring> captions;
    captions.reserve(popupMenuItems.lines.size());
    for (const std::wstring& line : popupMenuItems.lines) captions.push_back(popupMenuCaption(line));
    int chosen = system->showPopupMenu(*this, captions, popupCursorPos);
    // A negative choice means the menu was dismissed.
    if (chosen < 0) {
        // The pointer may have left while the menu held it; nobody else will say so.
        if (!system->pointerInside(*this)) mouseLeave(false);
        return;
    }
    // The lines as they are now: the menu may have run for a while.
    TOrbForm* form = parentForm();
    // The index is checked against the lines as they stand after the menu closed.
    if (static_cast<size_t>(chosen) >= popupMenuItems.lines.size() || !form) return;
    // Menu origin lets every command run, including those that start programs.
    ActionDispatcher(*form, *system)
        .handleLink(popupMenuCommand(popupMenuItems.lines[static_cast<size_t>(chosen)]), LinkOrigin::Menu);
}

// Built once, on first use, from a lambda that initialises a function-local static. The names
// registered here are the property and event names as the stream writes them, each bound to its
// member.
const ClassInfo& TOrbActionControl::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbActionControl;
        ClassBuilder<C> b("TOrbActionControl", &GraphicControl::staticClass());
        b.event("OnClick", &C::onClickName);
        b.event("OnDblClick", &C::onDblClickName);
        b.event("OnMouseDown", &C::onMouseDownName);
        b.event("OnMouseMove", &C::onMouseMoveName);
        b.event("OnMouseUp", &C::onMouseUpName);
        b.enumeration("ActionType", &C::actionType, actionTypeType());
        b.enumeration("RunProgWindow", &C::runProgWindow, windowModeType());
        b.enumeration("BGMusicControl", &C::bgMusicControl, bgMusicControlType());
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.object("MouseEnterSound", &C::mouseEnterSound, TWaveData::staticClass());
        b.object("MouseClickSound", &C::mouseClickSound, TWaveData::staticClass());
        b.boolean("IgnoreCommonSounds", &C::ignoreCommonSounds);
        b.event("OnMouseEnter", &C::onMouseEnterName);
        b.event("OnMouseLeave", &C::onMouseLeaveName);
        b.wide("Parameter", &C::parameter);
        b.wide("SecondParam", &C::secondParam);
        b.object("GraphicComment", &C::graphicComment, Picture::staticClass());
        b.boolean("MinimizeBeforeAction", &C::minimizeBeforeAction);
        b.boolean("ExitAfterAction", &C::exitAfterAction);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.object("SP_Picture", &C::spPicture, Picture::staticClass());
        b.enumeration("SP_Window", &C::spWindow, spWindowStyleType());
        b.wide("SP_Caption", &C::spCaption);
        b.boolean("SP_Fade", &C::spFade);
        b.integer("SP_FadeTime", &C::spFadeTime, 1);
        b.wide("SS_Path", &C::ssPath);
        b.boolean("SS_Recursive", &C::ssRecursive);
        b.boolean("SS_Rand", &C::ssRand);
        b.field("SS_Pause", PropKind::Integer, &C::ssPause, 2u);
        b.boolean("SS_FullScreen", &C::ssFullScreen, true);
        b.integer("SS_WinWidth", &C::ssWinWidth, 800);
        b.integer("SS_WinHeight", &C::ssWinHeight, 600);
        b.integer("SS_BGColor", &C::ssBGColor, 0, &colorIdents());
        b.boolean("SS_PlayBGMusic", &C::ssPlayBGMusic);
        b.boolean("SS_StopBGMusic", &C::ssStopBGMusic);
        b.wide("SS_Effects", &C::ssEffects);
        b.boolean("SS_ShowInfo", &C::ssShowInfo, true);
        b.boolean("SS_ShowFilenameWithoutPath", &C::ssShowFilenameWithoutPath, true);
        b.boolean("SS_ShowFileIndex", &C::ssShowFileIndex, true);
        b.boolean("SS_ShowOperationGuide", &C::ssShowOperationGuide, true);
        b.object("SS_InfoFont", &C::ssInfoFont, Font::staticClass());
        b.boolean("SS_ManualMode", &C::ssManualMode);
        b.boolean("SS_Loop", &C::ssLoop);
        b.boolean("SS_Enlarge", &C::ssEnlarge, true);
        b.boolean("SS_ExactFit", &C::ssExactFit);
        b.boolean("RightClickToLocate", &C::rightClickToLocate);
        b.object("CtrlIA", &C::ctrlIA, TOrbControlIA::staticClass());
        b.boolean("IgnoreHotCursor", &C::ignoreHotCursor);
        b.ansi("Password", &C::password);
        b.object("PopupMenuItems", &C::popupMenuItems, WideStringList::staticClass());
        b.boolean("PopupRightClick", &C::popupRightClick);
        b.boolean("PopupCursorPos", &C::popupCursorPos);
        return b.build();
    }();
    return info;
}

}  // namespace orb
