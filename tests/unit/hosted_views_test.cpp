// The hosted views' rules against recording components: which members of the
// web browser, Flash, media player and PDF components are called, in which
// order, and what a failing member stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeActionSystem.h"
#include "FakeHostedControl.h"
#include "actions/OrbMacros.h"
#include "app/OrbForm.h"
#include "core/Text.h"
#include "hosts/DocumentOrigin.h"
#include "hosts/OrbFlash.h"
#include "hosts/OrbMediaPlayer.h"
#include "hosts/OrbPDFViewer.h"
#include "hosts/OrbWebBrowser.h"

using namespace orb;
using orbtest::FakeHostedControl;
using Calls = std::vector<std::wstring>;

namespace {

// Shared record of the hosted components: which kinds may be made, each control made in order with
// its kind, an optional preparation step, and the one call log every control made here writes
// into.
struct Components {
    // makeFake returns null for any kind not listed here, and the views then work with no
    // component.
    std::set<HostedKind> available;
    // In order of creation, so a view that falls back to a second kind shows up as a second entry.
    // The pointers do not own their controls; the view receiving the unique_ptr does.
    std::vector<std::pair<HostedKind, FakeHostedControl*>> made;
    // Prepares each component as it is made, before the control calls it.
    std::function<void(HostedKind, FakeHostedControl&)> setUp;
    // Each control made in makeFake is constructed from this log, and take() reads it and empties
    // it.
    Calls log;
};
// makeFake is installed with SetHostedControlMaker as a function with no captured state, so it
// reaches the running fixture's record through this pointer. SetUp sets it and TearDown clears it.
Components* g_components = nullptr;

// Maker installed for every view in these tests. It returns null when no fixture is active or the
// kind is not available. Otherwise it records the new control and runs setUp before the view gets
// it.
std::unique_ptr<HostedControl> makeFake(HostedKind kind) {
    if (!g_components || !g_components->available.count(kind)) return nullptr;
    auto control = std::make_unique<FakeHostedControl>(g_components->log);
    g_components->made.emplace_back(kind, control.get());
    // Runs before the view's first call, so members marked failing here already fail during
    // creation, as with GetVersions in the PDF fallback test.
    if (g_components->setUp) g_components->setUp(kind, *control);
    return control;
}

// Joins the calls one per line in UTF-8, for readable failure messages.
std::string show(const Calls& calls) {
    std::string s;
    for (const auto& c : calls) s += utf16ToUtf8(c) + "\n";
    return s;
}

class Hosted : public ::testing::Test {
protected:
    // The order matters: the macro values and the maker are in place before any test adds a view,
    // and TearDown undoes the steps in reverse.
    void SetUp() override {
        // The macro values are process-wide, so they are copied here and put back in TearDown. A
        // test that changes cdrom therefore leaves no trace on later tests.
        saved_ = processMacroValues();
        // %CDROM% expands to this folder, so "%CDROM%\\intro.swf" is expected as
        // "E:\\disc\\intro.swf".
        processMacroValues().cdrom = L"E:\\disc";
        g_components = &components_;
        SetHostedControlMaker(&makeFake);
        // The caption appears in the expected action "sysmsg hi|Menu|64".
        form_->setCaption(L"Menu");
        form_->setVisible(true);
        // sys_ records every action the form asks for in sys_.log.
        form_->setEffects(&sys_);
    }
    void TearDown() override {
        form_->setEffects(nullptr);
        SetHostedControlMaker(nullptr);
        g_components = nullptr;
        processMacroValues() = saved_;
    }
    // Adds a view of type C to the form, which owns it. The tag holds the page number that the
    // auto-pause and auto-start tests switch between. Adding can already call the component: a
    // browser navigates to about:blank at once, which is why tests call take() right after.
    template <class C>
    C& add(int32_t page = 0) {
        // insertComponent hands back the base type, and the cast is valid because the object was
        // just made as a C.
        auto& c = static_cast<C&>(form_->insertComponent(std::make_unique<C>(form_.get())));
        c.setParent(form_.get());
        c.setTag(page);
        return c;
    }
    // The i-th control made. at() throws when fewer were made.
    FakeHostedControl& component(size_t i = 0) { return *components_.made.at(i).second; }
    // Returns the log so far and leaves it empty, so each expectation covers only the calls since
    // the previous take().
    Calls take() { return std::exchange(components_.log, {}); }

    // Declaration order: components_ outlives form_ and the views in it, which hold the controls
    // writing to its log. sys_ is built from *form_, so it must come after form_.
    Components components_;
    std::unique_ptr<TOrbForm> form_ = std::make_unique<TOrbForm>(nullptr);
    orbtest::FakeActionSystem sys_{*form_};

private:
    MacroValues saved_;
};

// --- web browser -----------------------------------------------------------

TEST_F(Hosted, BrowserStartsBlankAndOpensWithMacros) {
    // With only the browser kind available, the PDF and player makers are never asked.
    components_.available = {HostedKind::WebBrowser};
    auto& web = add<TOrbWebBrowser>();
    EXPECT_EQ(take(), (Calls{L"call Navigate('about:blank')"}));
    // A URL of spaces opens about:blank, the first of the three navigations expected below.
    web.open(L"   ");
    web.open(L"%CDROM%\\html\\start.html");
    web.setUrl(L"https://example.com/");
    EXPECT_EQ(take(), (Calls{L"call Navigate('about:blank')", L"call Navigate('E:\\disc\\html\\start.html')",
                             L"call Navigate('https://example.com/')"}));
    // home() navigates to the URL set last, not to the page opened before it. go() with only
    // spaces calls nothing, unlike open().
    web.home();
    web.go(L"  ");
    EXPECT_EQ(take(), (Calls{L"call Navigate('https://example.com/')"}));
    EXPECT_EQ(web.url(), L"https://example.com/");
}

TEST_F(Hosted, BrowserHistoryButtonsFollowTheBrowser) {
    components_.available = {HostedKind::WebBrowser};
    auto& web = add<TOrbWebBrowser>();
    take();
    web.back();
    web.forward();
    EXPECT_EQ(take(), Calls{});
    // historyChanged reports one button at a time: the first argument picks forward (true) or back
    // (false), the second enables it. Traced, this pair enables back, so one GoBack follows. The
    // next two enable forward and disable back, so one GoForward follows.
    component().historyChanged(false, true);
    web.back();
    web.forward();
    component().historyChanged(true, true);
    component().historyChanged(false, false);
    web.back();
    web.forward();
    EXPECT_EQ(take(), (Calls{L"call GoBack()", L"call GoForward()"}));

    // documentComplete reads LocationURL from the component and shows it as the address.
    component().object->values["LocationURL"] = std::wstring(L"file:///E:/disc/a.html");
    component().documentComplete();
    EXPECT_EQ(web.shownAddress(), L"file:///E:/disc/a.html");
    web.showMenu = false;
    // contextMenu returns true, meaning handled, when the view's menu is turned off.
    EXPECT_TRUE(component().contextMenu());
    web.showMenu = true;
    EXPECT_FALSE(component().contextMenu());
}

// Command links run only when the menu itself or a page from the user's own
// files asks for them; the browser never goes to them.
TEST_F(Hosted, CommandLinksRunOnlyFromLocalPages) {
    components_.available = {HostedKind::WebBrowser};
    add<TOrbWebBrowser>();
    struct Case {
        const wchar_t* target;
        const wchar_t* requester;
        bool cancelled, runs;
    };
    const Case cases[] = {
        {L"orb://message/hi", L"file:///E:/disc/html/start.html", true, true},
        {L"ORB://message/hi", L"file:///C:/Users/ann/page.htm", true, true},
        {L"orb://message/hi", L"E:\\disc\\page.html", true, true},
        {L"orb://message/hi", L"https://example.com/evil.html", true, false},
        {L"orb://message/hi", L"http://127.0.0.1/", true, false},
        {L"orb://message/hi", L"about:blank", true, false},
        {L"orb://message/hi", L"res://ieframe.dll/navcancl.htm", true, false},
        {L"orb://message/hi", L"file://server/share/page.html", true, false},
        {L"orb://message/hi", L"", true, false},
        {L"https://example.com/", L"file:///E:/disc/a.html", false, false},
        {L"file:///E:/disc/b.html", L"https://example.com/", false, false},
    };
    for (const Case& c : cases) {
        sys_.log.clear();
        // The return value of beforeNavigate is the cancel flag.
        EXPECT_EQ(component().beforeNavigate(c.target, c.requester), c.cancelled) << utf16ToUtf8(c.target);
        EXPECT_EQ(sys_.log, c.runs ? Calls{L"sysmsg hi|Menu|64"} : Calls{})
            << utf16ToUtf8(c.target) << " from " << utf16ToUtf8(c.requester);
    }
}

TEST_F(Hosted, TheMenusOwnCommandLinkRunsWhateverPageShows) {
    components_.available = {HostedKind::WebBrowser};
    auto& web = add<TOrbWebBrowser>();
    // Opening the link from the menu lets the next request for exactly that link run, even from a
    // remote page.
    web.open(L"orb://message/hi");
    sys_.log.clear();
    EXPECT_TRUE(component().beforeNavigate(L"orb://message/hi", L"https://example.com/"));
    EXPECT_EQ(sys_.log, Calls{L"sysmsg hi|Menu|64"});
    // Honoured once: the same link asked again by the remote page is not.
    sys_.log.clear();
    EXPECT_TRUE(component().beforeNavigate(L"orb://message/hi", L"https://example.com/"));
    EXPECT_EQ(sys_.log, Calls{});
}

TEST(DocumentOrigin, OnlyTheUsersOwnFilesAreLocal) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"file:///C:/a%20b/page.html", true},
        {L"file:///c|/page.html", true},
        {L"C:\\page.html", true},
        {L"file://fileserver/menus/disc/a.html", true},  // the project runs from this share
        {L"\\\\fileserver\\menus\\disc\\sub\\a.html", true},
        {L"file://fileserver/menus/other/a.html", false},
        {L"file://fileserver/menus/disc/../other/a.html", false},
        {L"file://fileserver/menus/disc%5C..%5Cother/a.html", false},
        {L"\\\\evil\\share\\a.html", false},
        {L"https://fileserver/menus/disc/a.html", false},
        {L"javascript:alert(1)", false},
        {L"file:", false},
        {L"", false},
    };
    for (const auto& [location, local] : cases)
        EXPECT_EQ(isLocalDocument(location, L"\\\\fileserver\\menus\\disc"), local) << utf16ToUtf8(location);
}

TEST(WebBrowserLayout, BarStylesPlaceTheirParts) {
    using enum TOrbWebBrowserControlBarStyle;
    using Box = WebBrowserLayout::Box;
    auto same = [](Box a, Box b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    // A 300x200 browser with a 20-pixel bar. Back and forward take x 0 and 20, the address starts
    // after a 1-pixel gap at 41 and runs 238 wide to 279, and go sits at 280..300. The page starts
    // at y 21 and is 200-21=179 high.
    WebBrowserLayout full = layoutWebBrowser(awbFull, 300, 200, 20);
    EXPECT_TRUE(same(full.back, {0, 0, 20, 20}));
    EXPECT_TRUE(same(full.forward, {20, 0, 20, 20}));
    EXPECT_TRUE(same(full.address, {41, 0, 238, 20}));
    EXPECT_TRUE(same(full.go, {280, 0, 20, 20}));
    EXPECT_TRUE(same(full.page, {0, 21, 300, 179}));
    WebBrowserLayout mini = layoutWebBrowser(awbMini, 300, 200, 20);
    EXPECT_FALSE(mini.back.shown());
    EXPECT_FALSE(mini.forward.shown());
    // Without history buttons the address starts at 0 and keeps the same 1-pixel gap before go:
    // 0+279+1=280.
    EXPECT_TRUE(same(mini.address, {0, 0, 279, 20}));
    EXPECT_TRUE(same(mini.go, {280, 0, 20, 20}));
    WebBrowserLayout none = layoutWebBrowser(awbNone, 300, 200, 20);
    EXPECT_FALSE(none.address.shown() || none.go.shown());
    EXPECT_TRUE(same(none.page, {0, 0, 300, 200}));
}

// --- Flash -----------------------------------------------------------------

TEST_F(Hosted, FlashOpensAMovieStoppedInItsOwnFolder) {
    components_.available = {HostedKind::Flash};
    auto& flash = add<TOrbFlash>();
    // An empty Movie makes the next path a change, so it loads.
    component().object->values["Movie"] = std::wstring();
    flash.setLoop(true);
    take();
    flash.setMovie(L"%CDROM%\\intro.swf");
    // The current Movie is read first to compare. The background colour is reset before loading,
    // Base is the movie's folder with a trailing backslash, and the movie is stopped. Only then
    // does the stored Loop value reach the player.
    EXPECT_EQ(take(), (Calls{L"get Movie", L"put BackgroundColor=-1", L"put Movie='E:\\disc\\intro.swf'",
                             L"put Base='E:\\disc\\'", L"put Playing=false", L"put Loop=true"}));
    // The movie already in the player is neither reloaded nor restarted.
    flash.open(L"E:\\disc\\intro.swf");
    // The control keeps what was put, so Movie reads back this path and nothing else is called.
    EXPECT_EQ(take(), (Calls{L"get Movie"}));
    // A bare name takes the project's folder as its base.
    flash.open(L"intro2.swf");
    // Base is the fourth call of an opening.
    EXPECT_EQ(take()[3], L"put Base='E:\\disc\\'");
    // A failing member ends the opening there.
    component().object->failing = {"Movie"};
    flash.open(L"other.swf");
    // The first call already fails, so nothing follows it.
    EXPECT_EQ(take(), (Calls{L"get Movie"}));
    component().object->failing = {"Base"};
    flash.open(L"C:\\m\\other.swf");
    // The opening stops at Base, so Playing and Loop are not set.
    EXPECT_EQ(take(),
              (Calls{L"get Movie", L"put BackgroundColor=-1", L"put Movie='C:\\m\\other.swf'", L"put Base='C:\\m\\'"}));
}

TEST_F(Hosted, FlashSettingsReachThePlayer) {
    components_.available = {HostedKind::Flash};
    auto& flash = add<TOrbFlash>();
    take();
    flash.setBackgroundColor(0x0080FF);
    flash.setQuality(TOrbFlashQuality::afqLow);
    flash.setQuality(TOrbFlashQuality::afqMedium);
    flash.setQuality(TOrbFlashQuality::afqHigh);
    flash.setScale(TOrbFlashScale::afsShowAll);
    flash.setScale(TOrbFlashScale::afsStretch);
    flash.setScale(TOrbFlashScale::afsNoScale);
    flash.setShowMenu(false);
    // The colour's bytes come out lowest first as six hex digits: 0x0080FF gives ff, 80, 00. Low
    // and medium both put Quality=0 and differ only in Quality2.
    EXPECT_EQ(take(), (Calls{L"put BGColor='ff8000'", L"put Quality=0", L"put Quality2='Low'", L"put Quality=0",
                             L"put Quality2='Medium'", L"put Quality=1", L"put Quality2='High'", L"put ScaleMode=0",
                             L"put ScaleMode=2", L"put ScaleMode=3", L"put Menu=false"}));
    // Opening brings the stored colour back to white without telling the player.
    component().object->values["Movie"] = std::wstring(L"x.swf");
    flash.open(L"x.swf");
    // The movie matches Movie, so it is not reloaded, yet the stored colour still returns to
    // kClWhite.
    EXPECT_EQ(flash.backgroundColor(), kClWhite);
}

TEST_F(Hosted, FlashStartsWhenTheMenuLeavesDesignMode) {
    components_.available = {HostedKind::Flash};
    auto& flash = add<TOrbFlash>();
    flash.setDesignMode(true);
    take();
    flash.setDesignMode(false);
    // Leaving design mode rewinds, stops and, with playOnStart at its default, plays.
    EXPECT_EQ(take(), (Calls{L"call Rewind()", L"call Stop()", L"call Play()"}));
    flash.setDesignMode(false);
    // No change of mode, no calls.
    EXPECT_EQ(take(), Calls{});
    flash.playOnStart = false;
    flash.setDesignMode(true);
    flash.setDesignMode(false);
    // With playOnStart false, the two switches together give two rewind-and-stop pairs and no
    // Play.
    EXPECT_EQ(take(), (Calls{L"call Rewind()", L"call Stop()", L"call Rewind()", L"call Stop()"}));
}

TEST_F(Hosted, FlashOperationsAndAutoPause) {
    components_.available = {HostedKind::Flash};
    auto& flash = add<TOrbFlash>(1);
    component().object->values["Playing"] = false;
    take();
    flash.play();
    flash.toggle();
    flash.rewind();
    flash.pause();
    // play and toggle each read Playing, which stays false here, so both call Play(). rewind()
    // stops after rewinding, and pause() stops without reading.
    EXPECT_EQ(take(), (Calls{L"get Playing", L"call Play()", L"get Playing", L"call Play()", L"call Rewind()",
                             L"call Stop()", L"call Stop()"}));
    component().object->values["Playing"] = true;
    flash.play();
    flash.toggle();
    // Already playing: play() only reads, and toggle() stops.
    EXPECT_EQ(take(), (Calls{L"get Playing", L"get Playing", L"call Stop()"}));

    flash.autoPause = true;
    // The view is on page 1. Leaving it reads Playing (true) and stops. Returning reads it again
    // and, since the control still reports true, calls no Play().
    form_->setActivePage(2);
    form_->setActivePage(1);
    component().object->values["Playing"] = false;
    EXPECT_EQ(take(), (Calls{L"get Playing", L"call Stop()", L"get Playing"}));
}

// No kind is available, so every view lacks a component. Each operation below must log nothing and
// leave hosted() null, and each view names its own missing component.
TEST_F(Hosted, EveryOperationIsQuietWithoutAComponent) {
    auto& flash = add<TOrbFlash>();
    auto& web = add<TOrbWebBrowser>();
    auto& media = add<TOrbMediaPlayer>();
    auto& pdf = add<TOrbPDFViewer>();
    flash.setMovie(L"a.swf");
    flash.setDesignMode(true);
    flash.setDesignMode(false);
    flash.toggle();
    web.open(L"https://example.com/");
    web.refresh();
    media.setDesignMode(false);
    media.formShown();
    media.toggle();
    pdf.formShown();
    pdf.print();
    for (HostedView* v : std::initializer_list<HostedView*>{&flash, &web, &media, &pdf})
        EXPECT_EQ(v->hosted(), nullptr);
    EXPECT_EQ(flash.missingMessage(), L"FLASH PLAYER IS NOT INSTALLED\nCLICK HERE TO GET IT");
    EXPECT_EQ(web.missingMessage(), L"INTERNET EXPLORER IS NOT INSTALLED\nCLICK HERE TO GET IT");
    EXPECT_EQ(media.missingMessage(), L"WINDOWS MEDIA PLAYER IS NOT INSTALLED\nCLICK HERE TO GET IT");
    EXPECT_EQ(pdf.missingMessage(), L"ADOBE READER IS NOT INSTALLED\nCLICK HERE TO GET IT");
    EXPECT_EQ(components_.log, Calls{});
}

TEST_F(Hosted, TheMissingMessageLinksToTheDownloadOnlyWhenRunning) {
    auto& flash = add<TOrbFlash>();
    flash.setDesignMode(true);
    // In design mode the missing-message link does nothing.
    flash.openDownloadPage();
    EXPECT_EQ(sys_.log, Calls{});
    flash.setDesignMode(false);
    flash.openDownloadPage();
    // Running, it asks for exactly one action: an exec of an https address, checked only by its
    // start and end.
    ASSERT_EQ(sys_.log.size(), 1u);
    EXPECT_TRUE(sys_.log[0].starts_with(L"exec open|https://")) << utf16ToUtf8(sys_.log[0]);
    EXPECT_TRUE(sys_.log[0].ends_with(L"|||1"));
}

// --- media player ----------------------------------------------------------

class MediaPlayer : public Hosted {
protected:
    // Makes a player view from the given kinds. Each control gets controls, settings and
    // currentPlaylist children, and a cdromCollection of two drives, "D:" and "e:". Each drive
    // logs with its own "drive0." or "drive1." prefix and is the result of item(i).
    TOrbMediaPlayer& make(std::set<HostedKind> kinds, int32_t page = 0) {
        components_.available = std::move(kinds);
        // The lambda runs inside add(), so log_ must already point at the log when it does.
        components_.setUp = [this](HostedKind, FakeHostedControl& c) {
            c.object->addChild("controls");
            c.object->addChild("settings");
            c.object->addChild("currentPlaylist");
            auto drives = c.object->addChild("cdromCollection");
            drives->values["count"] = 2;
            for (int i = 0; i < 2; ++i) {
                auto drive = std::make_shared<orbtest::FakeHostedObject>(*log_, L"drive" + std::to_wstring(i) + L".");
                // The lower-case "e:" checks that matching against the project's E: drive ignores
                // case.
                drive->values["driveSpecifier"] = std::wstring(i == 0 ? L"D:" : L"e:");
                drive->addChild("playlist");
                drives->results["item" + std::to_string(i)] = std::shared_ptr<HostedObject>(drive);
                drives_.push_back(drive);
            }
        };
        log_ = &components_.log;
        auto& player = add<TOrbMediaPlayer>(page);
        take();
        return player;
    }
    Calls* log_ = nullptr;
    std::vector<std::shared_ptr<orbtest::FakeHostedObject>> drives_;
};

TEST_F(MediaPlayer, LeavingDesignModeLoadsTheMediaWithoutPlaying) {
    auto& player = make({HostedKind::MediaPlayer7, HostedKind::MediaPlayer6});
    player.url = L"%CDROM%\\video.avi";
    player.autoRewind = true;
    player.showMenu = false;
    player.setDesignMode(false);
    // Running: the context menu goes off, the player stops, and autoStart is forced false.
    // playCount is 999 with autoRewind set, URL and playlist are cleared, and then the expanded
    // URL loads.
    EXPECT_EQ(take(),
              (Calls{L"put enableContextMenu=false", L"get controls", L"controls.call stop()", L"get settings",
                     L"settings.put autoStart=false", L"settings.put playCount=999", L"put URL=''",
                     L"get currentPlaylist", L"currentPlaylist.call clear()", L"put URL='E:\\disc\\video.avi'"}));
    // Every assignment reloads, and design mode plays once and loads nothing.
    player.setDesignMode(true);
    // Design mode sets playCount=1, skips the context menu and loads no URL.
    EXPECT_EQ(take(), (Calls{L"get controls", L"controls.call stop()", L"get settings", L"settings.put autoStart=false",
                             L"settings.put playCount=1", L"put URL=''", L"get currentPlaylist",
                             L"currentPlaylist.call clear()"}));
    // A failing member ends the reload there.
    component().object->failing = {"settings"};
    player.autoStart = true;
    player.autoStartWhenShowing = false;
    player.setDesignMode(false);
    // Reading settings fails, so the reload ends right after it.
    EXPECT_EQ(take(),
              (Calls{L"put enableContextMenu=false", L"get controls", L"controls.call stop()", L"get settings"}));
    component().object->failing.clear();
    player.setDesignMode(false);
    // With autoStart on and autoStartWhenShowing off, the reload ends by playing.
    EXPECT_EQ(take().back(), L"controls.call play()");
}

TEST_F(MediaPlayer, TheAudioDiscIsTheDriveTheProjectRunsFrom) {
    auto& player = make({HostedKind::MediaPlayer7});
    player.open(L"[Audio CD]");
    // Drives are read in order until one's letter matches the project's drive. "D:" does not match
    // and "e:" does, so drive 1's playlist becomes the current one.
    EXPECT_EQ(take(), (Calls{L"get cdromCollection", L"cdromCollection.get count", L"cdromCollection.call item(0)",
                             L"drive0.get driveSpecifier", L"cdromCollection.call item(1)",
                             L"drive1.get driveSpecifier", L"drive1.get playlist", L"put currentPlaylist=<object>"}));
    processMacroValues().cdrom = L"C:\\menus";
    player.open(L"[AUDIO CD]");
    Calls calls = take();
    // With the project on C:, no drive matches and no playlist is set. The "[AUDIO CD]" tag also
    // matches in another case.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), L"put currentPlaylist=<object>"), 0) << show(calls);
}

TEST_F(MediaPlayer, TransportFollowsThePlayState) {
    auto& player = make({HostedKind::MediaPlayer7});
    struct Case {
        int32_t state;
        Calls pause, toggle, full;
    };
    // Per row, after removing the reads: at state 1 nothing is called. At 2 toggle plays and full
    // screen works. At 3 both pause and toggle pause.
    const Case cases[] = {
        {1, {}, {}, {}},  // stopped
        {2, {}, {L"controls.call play()"}, {L"put fullScreen=true"}},
        {3, {L"controls.call pause()"}, {L"controls.call pause()"}, {L"put fullScreen=true"}},
    };
    for (const Case& c : cases) {
        component().object->values["playState"] = c.state;
        auto without = [](Calls calls) {
            std::erase_if(calls, [](const std::wstring& s) { return s == L"get playState" || s == L"get controls"; });
            return calls;
        };
        player.pause();
        EXPECT_EQ(without(take()), c.pause) << c.state;
        player.toggle();
        EXPECT_EQ(without(take()), c.toggle) << c.state;
        player.fullScreen();
        EXPECT_EQ(without(take()), c.full) << c.state;
    }
}

TEST_F(MediaPlayer, TheOlderPlayerStandsInWithItsOwnMembers) {
    auto& player = make({HostedKind::MediaPlayer6});
    // Only MediaPlayer6 is available, so the view drives the older player's capitalised members.
    EXPECT_TRUE(player.olderPlayer());
    player.setControlBarStyle(TOrbMediaPlayerControlBarStyle::ambMini);
    player.setControlBarStyle(TOrbMediaPlayerControlBarStyle::ambNone);
    player.setStretchToFit(true);
    player.autoRewind = true;
    player.setDesignMode(false);
    // The mini bar shows controls but hides the tracker and position controls, and the none style
    // hides the controls. Stretch-to-fit is DisplaySize=4, and leaving design mode stops with
    // AutoStart=false and PlayCount=999.
    EXPECT_EQ(take(), (Calls{L"put ShowControls=true", L"put ShowTracker=false", L"put ShowPositionControls=false",
                             L"put ShowControls=false", L"put DisplaySize=4", L"put EnableContextMenu=true",
                             L"call Stop()", L"put AutoStart=false", L"put PlayCount=999"}));
    component().object->values["FileName"] = std::wstring(L" ");
    component().object->values["PlayState"] = 1;
    player.play();
    player.toggle();
    player.fullScreen();
    EXPECT_EQ(take(),
              (Calls{L"get FileName", L"get PlayState", L"call Play()", L"get PlayState", L"put DisplaySize=3"}));
    // The older player cannot take the audio disc, so its FileName is cleared. A file path is
    // expanded as usual.
    player.open(L"[audio cd]");
    player.open(L"%CDROM%\\a.mp3");
    EXPECT_EQ(take(), (Calls{L"put FileName=''", L"put FileName='E:\\disc\\a.mp3'"}));
}

TEST_F(MediaPlayer, PreparedAtFormShowFromItsSavedProperties) {
    // The player sits on page 1, which is active when the form shows.
    auto& player = make({HostedKind::MediaPlayer7}, 1);
    player.autoStart = true;
    player.setDesignMode(false);
    form_->setActivePage(1);
    take();
    player.formShown();
    // formShown recreates the control from its saved properties and, as its page is showing,
    // plays.
    EXPECT_EQ(take(), (Calls{L"recreate", L"get controls", L"controls.call play()"}));
    EXPECT_FALSE(player.preparing);
    // A player that cannot be made again is gone, and the preparation never ends.
    component().recreates = false;
    player.formShown();
    EXPECT_EQ(player.hosted(), nullptr);
    EXPECT_TRUE(player.preparing);
}

TEST_F(MediaPlayer, AutoStartOnceWhenItsPageFirstShowsAndAutoPause) {
    auto& player = make({HostedKind::MediaPlayer7}, 2);
    player.autoStart = true;
    player.autoPause = true;
    // Page 1 is active, so formShown does not start the player on page 2.
    form_->setActivePage(1);
    player.setDesignMode(false);
    player.formShown();
    take();
    form_->setActivePage(2);
    // Its page showing for the first time starts it.
    EXPECT_EQ(take(), (Calls{L"get controls", L"controls.call play()"}));
    component().object->values["playState"] = 3;
    form_->setActivePage(1);
    // Leaving while playing (state 3) pauses.
    EXPECT_EQ(take(), (Calls{L"get playState", L"get playState", L"get controls", L"controls.call pause()"}));
    component().object->values["playState"] = 2;
    form_->setActivePage(2);
    // Returning resumes the paused player.
    EXPECT_EQ(take(), (Calls{L"get playState", L"get controls", L"controls.call play()"}));
    // Stopped stays stopped.
    component().object->values["playState"] = 1;
    form_->setActivePage(1);
    form_->setActivePage(2);
    EXPECT_EQ(take(), (Calls{L"get playState", L"get playState"}));
}

// --- PDF viewer --------------------------------------------------------------

TEST_F(Hosted, PdfViewerThatCannotTellItsVersionsGivesWayToTheOlderOne) {
    components_.available = {HostedKind::PdfViewer7, HostedKind::PdfViewer4};
    // The newer viewer cannot report its versions, so the view makes the older kind next and keeps
    // that one.
    components_.setUp = [](HostedKind kind, FakeHostedControl& c) {
        if (kind == HostedKind::PdfViewer7) c.object->failing = {"GetVersions"};
    };
    auto& viewer = add<TOrbPDFViewer>();
    ASSERT_EQ(components_.made.size(), 2u);
    EXPECT_EQ(components_.made[1].first, HostedKind::PdfViewer4);
    EXPECT_EQ(viewer.hosted(), components_.made[1].second);
}

TEST_F(Hosted, PdfViewerLoadsOnlyExistingDocuments) {
    const auto folder = std::filesystem::temp_directory_path() / "orb_pdf_test";
    std::filesystem::create_directories(folder);
    // The upper-case extension checks that a ".PDF" name still counts as a document.
    std::ofstream(folder / "manual.PDF") << "%PDF-1.4\n";
    std::ofstream(folder / "notes.txt") << "text\n";
    const std::wstring pdf = (folder / "manual.PDF").wstring(), txt = (folder / "notes.txt").wstring();

    components_.available = {HostedKind::PdfViewer7};
    auto& viewer = add<TOrbPDFViewer>();
    take();
    viewer.setFileName(pdf);
    // Loading also applies the stored toolbar setting.
    EXPECT_EQ(take(), (Calls{L"call LoadFile('" + pdf + L"')", L"call setShowToolbar(true)"}));
    EXPECT_TRUE(viewer.loaded);
    EXPECT_FALSE(viewer.placeholderShown());
    // A text file and a missing file call nothing and show the placeholder.
    for (const std::wstring& other : {txt, (folder / "missing.pdf").wstring()}) {
        viewer.open(other);
        EXPECT_EQ(take(), Calls{});
        EXPECT_TRUE(viewer.placeholderShown());
    }
    component().object->failing = {"setShowToolbar"};
    viewer.open(pdf);
    // A failing toolbar call leaves the document not loaded, but the view keeps the file name.
    EXPECT_FALSE(viewer.loaded);
    component().object->failing.clear();
    take();
    viewer.formShown();
    viewer.setShowToolbar(false);
    viewer.print();
    // formShown reloads the kept file and goes to its first page before the toolbar and print
    // calls.
    EXPECT_EQ(take(), (Calls{L"call LoadFile('" + pdf + L"')", L"call setShowToolbar(true)", L"call gotoFirstPage()",
                             L"call setShowToolbar(false)", L"call printWithDialog()"}));
    viewer.setDesignMode(true);
    // Design mode shows the placeholder again.
    EXPECT_TRUE(viewer.placeholderShown());
    std::filesystem::remove_all(folder);
}

}  // namespace
