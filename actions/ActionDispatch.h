#pragma once
// What a click does, as rules over the main window and its action system: the
// dispatcher of every action kind, "orb://" command links, the background-music
// switch, the program launcher and the right-click locate. Every effect on the
// system goes through the form's ActionSystem, so the rules are checked natively.
#include <cstdint>
#include <string>

#include "actions/ActionSystem.h"
#include "actions/ActionText.h"
#include "app/OrbForm.h"
#include "graphics/OrbTypes.h"

namespace orb {

class TOrbActionControl;

class ActionDispatcher {
public:
    ActionDispatcher(TOrbForm& form, ActionSystem& system) : form_(form), system_(system) {}

    void performAction(TOrbActionType kind, const std::wstring& parameter, const std::wstring& secondParam,
                       TOrbWindowMode mode);
    // Starts a program owned by no window; with wait, returns when it has ended.
    // Failures are not reported. True when it started.
    bool launchProgram(const std::wstring& file, const std::wstring& parameters, TOrbWindowMode mode, bool wait);
    void shellOpen(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                   const std::wstring& directory, int showCommand);
    void reportShellError(const std::wstring& file, intptr_t code);
    void handleLink(const std::wstring& link, LinkOrigin origin);
    void executeCommandLink(const std::wstring& command, const std::wstring& argument);
    // Opens the folder that holds an action's target.
    void locateTarget(TOrbActionType kind, const std::wstring& parameter);
    void controlBackgroundMusic(TOrbBGMusicControl control);
    // The kinds the clicked control performs with its own settings.
    void showPicture(const TOrbActionControl& control);
    void runSlideShow(const TOrbActionControl& control);
    void executeControlIA(TOrbActionControl& control);

private:
    void runAsAdmin(const std::wstring& parameter, const std::wstring& secondParam, TOrbWindowMode mode);
    void popupMessage(const std::wstring& parameter, const std::wstring& secondParam);
    void jumpToPage(const std::wstring& parameter);

    TOrbForm& form_;
    ActionSystem& system_;
};

// The routines other parts of the program call by these names, on the main
// window's action system; nothing happens on a window that has none.
void PerformAction(TOrbForm& form, TOrbActionType kind, const std::wstring& parameter, const std::wstring& secondParam,
                   TOrbWindowMode mode);
bool LaunchProgram(TOrbForm& form, const std::wstring& file, const std::wstring& parameters, TOrbWindowMode mode,
                   bool wait);
void HandleLink(TOrbForm& form, const std::wstring& link, LinkOrigin origin);

}  // namespace orb
