// menuhost's start-up sequence: find and read the project, prepare the main
// window, then run the message loop until the window closes.
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

#include "actions/ActionDispatch.h"
#include "actions/OrbMacros.h"
#include "actions/win/HintPresenter.h"
#include "actions/win/MacroFolders.h"
#include "actions/win/RunMutex.h"
#include "actions/win/TempFiles.h"
#include "actions/win/TimerThread.h"
#include "app/ControlClasses.h"
#include "app/HintAppearance.h"
#include "app/OrbForm.h"
#include "app/StartupRules.h"
#include "app/win/Administrator.h"
#include "app/win/FormBackground.h"
#include "app/win/MainWindow.h"
#include "app/win/OrbSplash.h"
#include "app/win/ProjectFonts.h"
#include "app/win/WinActionSystem.h"
#include "controls/OrbCommentShower.h"
#include "core/ComponentReader.h"
#include "core/Stream.h"
#include "framework/Application.h"
#include "framework/ControlPeers.h"
#include "framework/ErrorMode.h"
#include "framework/FormWindow.h"
#include "framework/SystemCodePage.h"
#include "framework/SystemLibrary.h"
#include "graphics/win/ProgramIcon.h"
#include "hosts/win/HostPeers.h"
#include "hosts/win/SystemComponents.h"
#include "media/win/AudiereLibrary.h"
#include "media/win/AudierePlayer.h"
#include "media/win/CursorData.h"
#include "media/win/MediaStartup.h"
#include "media/PlayerPanel.h"
#include "media/win/PlayerPanelPaint.h"
#include "project/win/ReadProject.h"

#include <commctrl.h>

using namespace orb;

namespace {

// Every drawn control of the program: the music player's elements, then the rest.
std::unique_ptr<DrawnPeer> programPeerFor(Control& control, HWND parentWindow) {
    if (auto peer = PlayerPeerFor(control, parentWindow)) return peer;
    return DrawnOrHostedPeerFor(control, parentWindow);
}

// Every windowed control with a window of its own: the music player's, then the hosted ones.
std::unique_ptr<ChildWindow> programWindowFor(WinControl& control, HWND parentWindow) {
    if (auto window = PlayerWindowFor(control, parentWindow)) return window;
    return HostedWindowFor(control, parentWindow);
}

constexpr wchar_t kDefaultTitle[] = L"Lumora";

struct Startup {
    explicit Startup(MediaRuntime& m) : media(m) {}
    MediaRuntime& media;
    std::vector<std::wstring> arguments;
    CommandLineOptions options;
    ProjectLocation project;
    std::wstring projectDir;
    ProjectFonts fonts;
    ClassRegistry registry;
    std::unique_ptr<TfrmMain> form;
    FormWindow* window = nullptr;  // owned by the form, as its peer
    // These two go before the form they serve.
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WinActionSystem> actions;
    std::unique_ptr<CommentShowerFeed> commentShowers;
    std::unique_ptr<HintPresenter> hints;
    ProgramIcons icons;
};

// The main window as the embedded form resource describes it.
std::unique_ptr<TfrmMain> createMainForm(const ClassRegistry& registry) {
    auto form = std::make_unique<TfrmMain>(nullptr);
    std::vector<uint8_t> resource = resourceBytes(reinterpret_cast<LPCWSTR>(RT_RCDATA), L"TFRMMAIN");
    MemoryView stream(resource);
    readComponentStream(stream, *form, registry);
    return form;
}

void LocateProject(Startup& s) {
    s.options = ParseCommandLine(s.arguments);
    std::wstring self = moduleFileName();
    ProjectLocation carried = FindAppendedProjectIn(self);
    // Whichever project it shows, a program that carries one is a one-file menu.
    AudiereLibrary::instance().setOneFileMenu(carried.appended);
    if (!s.options.projectPath.empty()) {
        // A project named relative to the working folder, or with forward slashes,
        // would leave the project folder (and so %CDROM%) empty or wrong.
        s.project = {};
        s.project.path = fullPathName(s.options.projectPath);
    } else {
        s.project = carried;
        if (!s.project.appended) s.project.path = DefaultProjectPath(self);
    }
    s.projectDir = ProjectDirOf(s.project.path);
    processMacroValues().cdrom = s.projectDir;
}

// Our window framework has no application icon that windows inherit, so the
// main window always gets both sizes itself.
void applyIcons(Startup& s) {
    HWND hwnd = s.window->hwnd();
    const auto& data = s.form->iconData.bytes();
    if (data.empty())
        SetProgramIcon(s.icons, hwnd);
    else
        s.icons = iconsFromIcoBytes(data);
    if (s.icons.big) SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(s.icons.big.get()));
    if (s.icons.small) SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(s.icons.small.get()));
}

// Leaves without entering the loop: no end screen on these paths.
[[noreturn]] void CloseWithoutRunning(Startup& s, bool keepFonts) {
    s.mainWindow.reset();
    s.actions.reset();
    s.window = nullptr;
    s.form.reset();
    Application::instance().processMessages();
    if (!keepFonts) s.fonts.unload();
    s.media.shutdown();
    ExitProcess(0);
}

// A splash or end screen; it is decoration, so nothing it meets stops the program.
void showScreen(const std::optional<SplashScreen>& screen) {
    if (!screen) return;
    // A fading screen captures what lies behind it: the screen must have settled.
    if (screen->fade) Sleep(50);
    try {
        ShowSplashScreen(*screen);
    } catch (...) {
    }
}

// Runs when the main window closes, before the loop ends.
bool OnProgramTerminate(Startup& s) {
    s.fonts.unload();
    if (s.hints) s.hints->hideHint();
    if (s.window) ShowWindow(s.window->hwnd(), SW_HIDE);
    if (s.form) showScreen(ClosingScreen(*s.form));
    ReleaseRunMutex();
    return true;
}

int runMenu(MediaRuntime& media) {
    Startup s(media);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    using InitControlsFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    if (auto init = systemFunction<InitControlsFn>(L"comctl32.dll", "InitCommonControlsEx")) init(&controls);
    setAnsiCodePage(systemCodePage());
    InitMacroValues(ProjectDirOf(moduleFileName()));

    Application& app = Application::instance();
    app.setTitle(kDefaultTitle);
    s.form = createMainForm(s.registry);
    RegisterControlClasses(s.registry);

    s.arguments = SplitCommandLine(GetCommandLineW());
    LocateProject(s);
    s.fonts.load(s.projectDir);
    ReadProject(s.project, s.form, s.registry, [&] { return createMainForm(s.registry); });

    TfrmMain& form = *s.form;
    HWND owner = nullptr;
    if (form.hideTaskBar) {
        owner = app.hiddenOwner();
        form.setBorderIcons(form.borderIcons() & ~setBit(1));  // no minimise box
    }
    app.setTitle(form.caption());

    if (form.adminOnly) {
        if (windowsMajorVersion() >= 6) {
            if (!s.options.runAsRequested) CloseWithoutRunning(s, RelaunchElevated(s.arguments));
        } else if (!IsUserAdmin()) {
            ShowAdminMessage(form.adminMsg, form.caption());
            CloseWithoutRunning(s, false);
        }
    }

    auto window = std::make_unique<FormWindow>(form, L"TfrmMain", owner);
    window->setBackgroundPainter([&form](HDC dc, const RECT& client) { paintFormBackground(dc, client, form); });
    s.window = window.get();
    HWND hwnd = window->hwnd();
    form.setPeer(std::move(window));
    attachControlPeers(form, hwnd, &programPeerFor, &programWindowFor);
    s.mainWindow = std::make_unique<MainWindow>(form, *s.window);
    s.actions = std::make_unique<WinActionSystem>(form);
    applyIcons(s);

    WatchFormCursors(form);
    WarnMissingAudioEngine(form);
    form.setDesignMode(false);
    form.setActivePage(SelectStartPage(form, s.options.startPageName));
    if (form.windowStyle() != TOrbWindowStyle::awsFullScreen) {
        form.setLeft(centredOrigin(GetSystemMetrics(SM_CXSCREEN), form.width()));
        form.setTop(centredOrigin(GetSystemMetrics(SM_CYSCREEN), form.height()));
    }
    StartBackgroundMusic(form, *s.window);
    showScreen(StartupSplash(form));

    if (!form.launchApp.empty()) {
        LaunchProgram(form, form.launchApp, form.launchParam, form.launchWinMode, form.launchWait && !form.launchOnly);
        if (form.launchOnly) CloseWithoutRunning(s, false);  // the menu itself never shows
    }
    form.UpdateTopMost();
    ApplyHintSettings(form);
    const HintTiming& timing = hintTiming();
    s.commentShowers = std::make_unique<CommentShowerFeed>(form);
    s.hints = std::make_unique<HintPresenter>(form, hwnd, timing.programHintWindow,
                                              HintPauses{timing.pause, timing.hidePause, timing.shortPause},
                                              s.commentShowers.get());
    CreateRunMutex();
    s.window->onCloseRequest = [&s, hwnd] {
        if (!OnProgramTerminate(s)) return;
        DestroyWindow(hwnd);
        PostQuitMessage(0);
    };
    form.setVisible(true);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    return app.run();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HardenLibrarySearch();
    QuietCriticalErrors();
    RemoveStaleTempFiles();
    SetTimerThreadMaker(&MakeWinTimerThread);
    SetMusicEngineMaker(&TAudierePlayer::make);
    SetHostedControlMaker(&MakeSystemComponent);
    SetBuiltInSkinSource(ResourceSkinSheets());
    SetSystemTextMeasure(&MeasureSystemTitle);
    MediaRuntime media;
    try {
        runMenu(media);
    } catch (...) {
        // A start-up that cannot go on ends quietly; there is no one to tell.
    }
    return 0;
}
