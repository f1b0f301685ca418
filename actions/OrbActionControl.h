#pragma once
// The base of every clickable drawn control: the action and its settings, the
// hover and click sounds, the hover and pressed state that descendants paint
// from, the password, the popup menu and the click sequence that hands the
// action to the dispatcher. Descendants add only their look.
#include <functional>
#include <string>
#include <string_view>

#include "actions/OrbControlIA.h"
#include "app/OrbData.h"
#include "core/Control.h"
#include "core/Font.h"
#include "core/Picture.h"
#include "core/StringList.h"
#include "core/MouseTarget.h"
#include "graphics/OrbTypes.h"

namespace orb {

class ActionSystem;
class TOrbForm;

// Separates a popup menu line's caption from its command.
inline constexpr std::wstring_view PopupMenuSeparator = L"-|{oRb}|-";
std::wstring popupMenuCaption(std::wstring_view line);
std::wstring popupMenuCommand(std::wstring_view line);

// The stored form of a password: the bytes chained through a 16-bit key, then
// in groups of five bytes as eight letters of a 32-letter alphabet.
std::string ScramblePassword(std::string_view text);

// The letter after the first single "&" of a caption; 0 when there is none.
wchar_t acceleratorOf(std::wstring_view caption);

class TOrbActionControl : public GraphicControl, public MouseTarget, public AcceleratorTarget {
public:
    explicit TOrbActionControl(Component* owner);
    ~TOrbActionControl() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // The caption as drawn: C-style escapes expanded, so "\n" breaks the line.
    std::wstring displayedCaption() const;
    // The platform's click: the click sequence, repainting when the control redraws on state.
    virtual void Click();
    void ClickAction(bool repaint);
    void ShowActionPopupMenu();
    // The very last step of every click.
    virtual void AfterAction() {}
    // Alt plus the caption's accelerator letter; true when the control clicked itself.
    bool dialogChar(wchar_t ch, bool altDown) override;

    // MouseTarget.
    void mouseEnter(bool leftHeldHere) override;
    void mouseLeave(bool leftHeldHere) override;
    void mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) override;
    void mouseMove(const MouseState& state, int32_t x, int32_t y) override;
    void mouseUp(MouseButton button, const MouseState& state, int32_t x, int32_t y) override;
    void click() override { Click(); }
    void doubleClick() override;

    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override;
    CursorRole cursorRole() const override;
    // A click does something: an action, or a change of the background music.
    bool hasAction() const {
        return actionType != TOrbActionType::aatNone || bgMusicControl != TOrbBGMusicControl::amcNone;
    }
    // The window actions work on (the owner) and the one dialogs and menus belong to (the parent).
    TOrbForm* actionForm() const;
    TOrbForm* parentForm() const;
    // The action form's system; none for a control on no main window, which then acts on nothing.
    ActionSystem* actionSystem() const;

    // Run-time state descendants paint from.
    bool mouseInside = false, pressed = false, visited = false, unlocked = false, acceleratorEnabled = true;

    TOrbActionType actionType = TOrbActionType::aatNone;
    TOrbWindowMode runProgWindow = TOrbWindowMode::awmNormal;
    TOrbBGMusicControl bgMusicControl = TOrbBGMusicControl::amcNone;
    TWaveData mouseEnterSound, mouseClickSound;
    bool ignoreCommonSounds = false;
    std::wstring parameter, secondParam;
    Picture graphicComment;
    bool minimizeBeforeAction = false, exitAfterAction = false, locked = false;
    uint32_t groupIndex = 0;
    Picture spPicture;
    TSPWindowStyle spWindow = TSPWindowStyle::swsNormal;
    std::wstring spCaption;
    bool spFade = false;
    int32_t spFadeTime = 1;
    std::wstring ssPath;
    bool ssRecursive = false, ssRand = false;
    uint32_t ssPause = 2;
    bool ssFullScreen = true;
    int32_t ssWinWidth = 800, ssWinHeight = 600;
    Color ssBGColor = 0;
    bool ssPlayBGMusic = false, ssStopBGMusic = false;
    std::wstring ssEffects;
    bool ssShowInfo = true, ssShowFilenameWithoutPath = true, ssShowFileIndex = true, ssShowOperationGuide = true;
    Font ssInfoFont;
    bool ssManualMode = false, ssLoop = false, ssEnlarge = true, ssExactFit = false;
    bool rightClickToLocate = false;
    TOrbControlIA ctrlIA;
    bool ignoreHotCursor = false;
    std::string password;
    WideStringList popupMenuItems;
    bool popupRightClick = false, popupCursorPos = false;

    // Handler names a stream binds, and what code hooks in their place.
    std::string onClickName, onDblClickName, onMouseDownName, onMouseMoveName, onMouseUpName;
    std::string onMouseEnterName, onMouseLeaveName;
    std::function<void(TOrbActionControl&)> onClick, onDblClick, onMouseEnter, onMouseLeave;
    std::function<void(TOrbActionControl&, MouseButton, const MouseState&, int32_t, int32_t)> onMouseDown, onMouseUp;
    std::function<void(TOrbActionControl&, const MouseState&, int32_t, int32_t)> onMouseMove;

protected:
    // False for controls that keep their look on hover and press (and ignore right clicks).
    virtual bool redrawsOnState() const { return true; }
    void repaint() { notify(ControlChange::Repaint); }

private:
    const TWaveData* chosenSound(const TWaveData& own, bool enter) const;
    void fire(const std::function<void(TOrbActionControl&)>& hook) {
        if (hook) hook(*this);
    }

    bool designMode_ = false;
};

}  // namespace orb
