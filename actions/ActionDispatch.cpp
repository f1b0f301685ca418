#include "actions/ActionDispatch.h"

#include "actions/OrbActionControl.h"
#include "actions/OrbControlIA.h"
#include "actions/OrbEscape.h"
#include "actions/OrbMacros.h"
#include "core/Errors.h"
#include "core/Text.h"

namespace orb {

namespace {

// These are the flags passed to systemMessage to pick the warning or the information icon.
constexpr uint32_t kWarningIcon = 0x30, kInformationIcon = 0x40;
constexpr uint32_t kCancelledByUser = 1223;

// These kinds do nothing with an empty parameter. The other kinds take no parameter or supply
// their own default, such as the disc root for explore and about:blank for web.
bool needsParameter(TOrbActionType kind) {
    switch (kind) {
        case TOrbActionType::aatRunProgram:
        case TOrbActionType::aatRunProgramAsAdmin:
        case TOrbActionType::aatOpenDocument:
        case TOrbActionType::aatPopupMessage:
        case TOrbActionType::aatJumpToPage: return true;
        default: return false;
    }
}

}  // namespace

void ActionDispatcher::performAction(TOrbActionType kind, const std::wstring& parameter,
                                     const std::wstring& secondParam, TOrbWindowMode mode) {
    using enum TOrbActionType;
    if (parameter.empty() && needsParameter(kind)) return;
    switch (kind) {
        case aatRunProgram: {
            std::wstring file = ExpandMacros(parameter);
            // The working directory is the folder of the expanded file, so a program starts next
            // to itself. The parameters are expanded separately.
            shellOpen(L"open", file, ExpandMacros(secondParam), folderOf(file), showCommandFor(mode));
            break;
        }
        case aatRunProgramAsAdmin: runAsAdmin(parameter, secondParam, mode); break;
        // The empty verb asks for the default verb, and no parameters or directory are passed.
        case aatOpenDocument: shellOpen({}, ExpandMacros(parameter), {}, {}, 5); break;
        case aatExplore: {
            // An empty parameter opens the disc root through the %CDROM% macro. secondParam picks
            // the verb and the show command.
            std::wstring folder = ExpandMacros(parameter.empty() ? std::wstring(L"%CDROM%\\") : parameter);
            ExploreChoice choice = exploreChoiceFor(secondParam);
            shellOpen(choice.verb, folder, {}, {}, choice.showCommand);
            break;
        }
        // Addresses are taken as written: a "%" in a URL is the address's own.
        case aatGotoWeb: shellOpen(L"open", webAddress(parameter), {}, {}, 1); break;
        // The subject has only its spaces encoded by mailLink; the recipient goes in as written.
        case aatMail: shellOpen(L"open", mailLink(parameter, secondParam), {}, {}, 1); break;
        case aatPopupMessage: popupMessage(parameter, secondParam); break;
        case aatJumpToPage: jumpToPage(parameter); break;
        case aatMinimize: system_.minimize(); break;
        // Only the exact uppercase "CONLY" sets the flag. The link commands reach the same calls
        // with a case-insensitive "noframe".
        case aatCopy: form_.CopyWindowImage(parameter == L"CONLY"); break;
        case aatPrint: form_.PrintWindowImage(parameter == L"CONLY"); break;
        case aatExit: system_.close(); break;
        case aatEject: {
            // The window goes first: the eject program waits for menuhost to end.
            std::wstring projectDir = processMacroValues().cdrom;
            system_.close();
            // The drive letter is the first character of the cdrom value. An empty value still
            // closes the window but ejects nothing.
            if (!projectDir.empty()) system_.ejectDisc(projectDir.front());
            break;
        }
        // The control performs these itself.
        case aatNone:
        case aatShowPicture:
        case aatSlideShow:
        case aatControlIA:
        case aatPopupMenu: break;
    }
}

// Example: a major version of 5 falls back to a plain run. From version 6 on, the elevated shell
// call is used.
void ActionDispatcher::runAsAdmin(const std::wstring& parameter, const std::wstring& secondParam, TOrbWindowMode mode) {
    // Before Windows 6 there is no elevation: the user either is an administrator or is not.
    if (system_.windowsMajorVersion() < 6) {
        performAction(TOrbActionType::aatRunProgram, parameter, secondParam, mode);
        return;
    }
    std::wstring file = ExpandMacros(parameter);
    ElevatedLaunch result =
        system_.shellExecuteElevated(file, ExpandMacros(secondParam), folderOf(file), showCommandFor(mode));
    // A started launch and a cancelled elevation prompt are both silent. A failure is reported
    // only when instance is an error code, and the message names the parameter before expansion.
    if (result.started || result.lastError == kCancelledByUser) return;
    if (result.instance <= 32) reportShellError(parameter, result.instance);
}

// If the text cannot be unescaped, the error goes to reportFailure and no message is shown.
void ActionDispatcher::popupMessage(const std::wstring& parameter, const std::wstring& secondParam) {
    std::wstring text;
    try {
        text = UnescapeText(parameter);
    } catch (const OrbError& e) {
        system_.reportFailure(utf8ToUtf16(e.what()));
        return;
    }
    // With sysMsgBox set, the system box is titled with the form's caption and secondParam
    // "warning" picks the warning icon. The menu's own box ignores secondParam.
    if (form_.sysMsgBox)
        system_.systemMessage(text, form_.caption(), secondParam == L"warning" ? kWarningIcon : kInformationIcon);
    else
        system_.menuMessage(text);
}

// A parameter that gives no valid target leaves the page unchanged.
void ActionDispatcher::jumpToPage(const std::wstring& parameter) {
    if (auto target = jumpTarget(parameter, form_.activePage(), form_.pageCount, form_.alwaysShowPageZero()))
        form_.setActivePage(*target);
}

// Any result of 32 or less counts as an error and is reported naming the file as passed.
void ActionDispatcher::shellOpen(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                                 const std::wstring& directory, int showCommand) {
    intptr_t result = system_.shellExecute(verb, file, parameters, directory, showCommand);
    if (result <= 32) reportShellError(file, result);
}

void ActionDispatcher::reportShellError(const std::wstring& file, intptr_t code) {
    // The message goes through the popup action, which unescapes: escaping
    // keeps "\n" or "\t" in a path from turning into line breaks and tabs.
    performAction(TOrbActionType::aatPopupMessage, EscapeText(shellErrorMessage(file, code)), L"warning",
                  TOrbWindowMode::awmNormal);
}

void ActionDispatcher::handleLink(const std::wstring& link, LinkOrigin origin) {
    if (link.empty()) return;
    ParsedLink parsed = parseLink(link);
    if (parsed.isCommand) {
        if (!parsed.command.empty() && linkCommandAllowed(linkCommandOf(parsed.command), origin))
            executeCommandLink(parsed.command, parsed.argument);
        return;
    }
    if (linkAddressAllowed(link, origin))
        performAction(TOrbActionType::aatGotoWeb, link, {}, TOrbWindowMode::awmNormal);
}

// Each command is rerouted through performAction, so the kind's own rules apply, such as the
// empty-parameter check and macro expansion.
void ActionDispatcher::executeCommandLink(const std::wstring& command, const std::wstring& argument) {
    using enum TOrbActionType;
    const auto normal = TOrbWindowMode::awmNormal;
    switch (linkCommandOf(command)) {
        case LinkCommand::Run:
        case LinkCommand::RunAs: {
            // Example: "Program%20Files/app.exe|-q" decodes to "Program Files\app.exe|-q" and
            // splits into that program and the parameters "-q".
            auto [program, parameters] = splitProgram(fullyDecoded(argument));
            performAction(linkCommandOf(command) == LinkCommand::Run ? aatRunProgram : aatRunProgramAsAdmin, program,
                          parameters, normal);
            break;
        }
        case LinkCommand::Open: performAction(aatOpenDocument, pathDecoded(argument), {}, normal); break;
        case LinkCommand::Explore: performAction(aatExplore, pathDecoded(argument), {}, normal); break;
        // PREV and NEXT are passed on as they are. Any other name is looked up case-insensitively
        // in the page list and passed on as its index; an unknown name does nothing.
        case LinkCommand::Page: {
            std::wstring page = upperCase(argument);
            if (page == L"PREV" || page == L"NEXT") {
                performAction(aatJumpToPage, page, {}, normal);
            } else if (auto index = pageIndexByName(page, form_.pages.lines, form_.pageCount)) {
                performAction(aatJumpToPage, std::to_wstring(*index), {}, normal);
            }
            break;
        }
        case LinkCommand::Copy: form_.CopyWindowImage(lowerAscii(argument) == L"noframe"); break;
        case LinkCommand::Print: form_.PrintWindowImage(lowerAscii(argument) == L"noframe"); break;
        // The argument is passed undecoded, so the popup action's unescaping is what interprets
        // it.
        case LinkCommand::Message: performAction(aatPopupMessage, argument, {}, normal); break;
        case LinkCommand::Minimize: performAction(aatMinimize, {}, {}, normal); break;
        case LinkCommand::Exit: performAction(aatExit, {}, {}, normal); break;
        case LinkCommand::Unknown: break;
    }
}

// For run and open kinds this is the folder holding the expanded file. For explore it is the
// folder itself, or the disc root when the parameter is empty. Other kinds do nothing.
void ActionDispatcher::locateTarget(TOrbActionType kind, const std::wstring& parameter) {
    using enum TOrbActionType;
    std::wstring folder;
    switch (kind) {
        case aatRunProgram:
        case aatRunProgramAsAdmin:
        case aatOpenDocument: folder = folderOf(ExpandMacros(parameter)); break;
        case aatExplore: folder = ExpandMacros(parameter.empty() ? std::wstring(L"%CDROM%\\") : parameter); break;
        default: return;
    }
    // The "0" reaches exploreChoiceFor as 0 and selects its default, the explore verb.
    performAction(aatExplore, folder, L"0", TOrbWindowMode::awmNormal);
}

// The music is always the form's startupSound, and form_.loop decides whether it loops. Toggle
// asks the system whether it is playing.
void ActionDispatcher::controlBackgroundMusic(TOrbBGMusicControl control) {
    TAudioData& music = form_.startupSound;
    switch (control) {
        case TOrbBGMusicControl::amcPlayBGMusic: system_.playMusic(music, form_.loop); break;
        case TOrbBGMusicControl::amcStopBGMusic: system_.stopMusic(music); break;
        case TOrbBGMusicControl::amcToggleBGMusic:
            if (system_.musicPlaying(music))
                system_.stopMusic(music);
            else
                system_.playMusic(music, form_.loop);
            break;
        // Stop-and-resume is the control's business around the action.
        case TOrbBGMusicControl::amcNone:
        case TOrbBGMusicControl::amcStopAndResume: break;
    }
}

bool ActionDispatcher::launchProgram(const std::wstring& fileText, const std::wstring& parametersText,
                                     TOrbWindowMode mode, bool wait) {
    // An empty file returns false without touching the system.
    if (fileText.empty()) return false;
    std::wstring file = ExpandMacros(fileText), parameters = ExpandMacros(parametersText);
    int show = showCommandFor(mode);
    // Systems of version 4 open addresses only through the plain call.
    if (hasWebScheme(file) && system_.windowsMajorVersion() <= 4)
        return system_.shellExecute(L"open", file, {}, {}, show) > 32;
    return system_.launchProgram(file, parameters, show, wait);
}

void ActionDispatcher::showPicture(const TOrbActionControl& control) { system_.showPicture(control); }

// A folder that is blank after expansion does nothing. A slide show with nothing to show becomes
// an escaped warning popup that names the expanded folder.
void ActionDispatcher::runSlideShow(const TOrbActionControl& control) {
    const std::wstring folder = ExpandMacros(control.ssPath);
    if (folder.find_first_not_of(L" \t\r\n") == std::wstring::npos) return;
    if (!system_.runSlideShow(control, folder))
        performAction(TOrbActionType::aatPopupMessage, EscapeText(noSlidesMessage(folder)), L"warning",
                      TOrbWindowMode::awmNormal);
}

void ActionDispatcher::executeControlIA(TOrbActionControl& control) { ExecuteControlIA(control.ctrlIA, control); }

void PerformAction(TOrbForm& form, TOrbActionType kind, const std::wstring& parameter, const std::wstring& secondParam,
                   TOrbWindowMode mode) {
    // A form with no action system makes this a no-op.
    if (ActionSystem* system = form.actionSystem())
        ActionDispatcher(form, *system).performAction(kind, parameter, secondParam, mode);
}

bool LaunchProgram(TOrbForm& form, const std::wstring& file, const std::wstring& parameters, TOrbWindowMode mode,
                   bool wait) {
    ActionSystem* system = form.actionSystem();
    // Returns false without a call when the form has no action system.
    return system && ActionDispatcher(form, *system).launchProgram(file, parameters, mode, wait);
}

void HandleLink(TOrbForm& form, const std::wstring& link, LinkOrigin origin) {
    if (ActionSystem* system = form.actionSystem()) ActionDispatcher(form, *system).handleLink(link, origin);
}

}  // namespace orb
