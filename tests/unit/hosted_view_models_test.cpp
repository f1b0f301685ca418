// What a project can say about the hosted views (web browser, Flash movie,
// media player, PDF viewer): their tables, the values their setters keep, and
// reading them from a project by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "hosts/OrbFlash.h"
#include "hosts/OrbMediaPlayer.h"
#include "hosts/OrbPDFViewer.h"
#include "hosts/OrbWebBrowser.h"

using namespace orb;
using namespace orbtest;

namespace {

// Every change the control reports to its platform side.
struct ChangeLog final : ControlPeer {
    // Holds a reference to the caller's vector rather than a copy. Each test declares that vector
    // before the control that owns this peer, so the control, and the peer with it, is destroyed
    // first and the reference never outlives its target.
    explicit ChangeLog(std::vector<ControlChange>& out) : out(out) {}
    // Appends every report in the order it arrives and keeps repeats, so a test can check that
    // something was reported, or that nothing was.
    void changed(ControlChange what) override { out.push_back(what); }
    std::vector<ControlChange>& out;
};

// Builds a control through the class table's factory, the same way a project names a class, rather
// than with a constructor call, so the factory's registration is tested too.
std::unique_ptr<Control> newControl(const ClassInfo& info) {
    auto made = info.create(nullptr);
    auto* control = dynamic_cast<Control*>(made.get());
    // If the made object is not a Control, `made` still owns it and frees it while the exception
    // unwinds.
    if (!control) throw std::logic_error(info.name + " makes no control");
    // Ownership passes to the returned pointer only after the cast has succeeded.
    made.release();
    return std::unique_ptr<Control>(control);
}

// Built once, on the first call, as a function-local static and then shared by reference. The
// order is web browser, Flash, media player, PDF viewer.
const std::vector<const ClassInfo*>& hostClasses() {
    static const std::vector<const ClassInfo*> classes = {&TOrbWebBrowser::staticClass(), &TOrbFlash::staticClass(),
                                                          &TOrbMediaPlayer::staticClass(),
                                                          &TOrbPDFViewer::staticClass()};
    return classes;
}

// Bool properties are written and read as integer scalars, 1 for true and 0 for false. The
// DesignMode read-back in the setter tests compares against yes() on that basis.
Scalar yes() { return Scalar{int64_t{1}}; }
Scalar no() { return Scalar{int64_t{0}}; }
Scalar number(int64_t n) { return Scalar{n}; }
// Default strings are empty wide strings. The Name property is the exception: it uses a narrow
// AnsiString.
Scalar empty() { return Scalar{std::wstring()}; }

}  // namespace

TEST(HostedViewTables, WebBrowser) {
    TOrbWebBrowser web(nullptr);
    EXPECT_EQ(web.classInfo().name, "TOrbWebBrowser");
    EXPECT_EQ(web.classInfo().parent, &WinControl::staticClass());
    // Each entry gives a published property's name, kind and default value, checked against a
    // control fresh from its constructor.
    expectPublished(web, {{"Name", PropKind::AnsiString, Scalar{std::string()}},
                          {"Tag", PropKind::Integer, number(0)},
                          {"Left", PropKind::Integer, number(0)},
                          {"Top", PropKind::Integer, number(0)},
                          {"Width", PropKind::Integer, number(305)},
                          {"Height", PropKind::Integer, number(185)},
                          {"Cursor", PropKind::Integer, number(0)},
                          {"Hint", PropKind::WideString, empty()},
                          {"HelpType", PropKind::Enum, number(1)},
                          {"HelpKeyword", PropKind::WideString, empty()},
                          {"HelpContext", PropKind::Integer, number(0)},
                          {"URL", PropKind::WideString, empty()},
                          {"ShowMenu", PropKind::Bool, yes()},
                          {"ControlBarStyle", PropKind::Enum, number(2)},
                          {"DesignMode", PropKind::Bool, no()},
                          {"IAName", PropKind::WideString, empty()},
                          {"Locked", PropKind::Bool, no()},
                          {"GroupIndex", PropKind::Integer, number(0)}});
    // The ControlBarStyle default of 2 is the third identifier in this list, awbNone, if the
    // identifiers are numbered from 0 in this order.
    expectIdentifiers(webBrowserControlBarStyleType(), {"awbFull", "awbMini", "awbNone"});
    // Compared by address: the property must point at the one shared enum type object.
    EXPECT_EQ(web.classInfo().findProperty("ControlBarStyle")->enumType, &webBrowserControlBarStyleType());
}

TEST(HostedViewTables, Flash) {
    TOrbFlash flash(nullptr);
    EXPECT_EQ(flash.classInfo().name, "TOrbFlash");
    EXPECT_EQ(flash.classInfo().parent, &WinControl::staticClass());
    expectPublished(flash, {{"Width", PropKind::Integer, number(201)},
                            {"Height", PropKind::Integer, number(121)},
                            {"Movie", PropKind::WideString, empty()},
                            {"BackgroundColor", PropKind::Integer, number(0xFFFFFF)},
                            {"Quality", PropKind::Enum, number(2)},
                            {"Scale", PropKind::Enum, number(0)},
                            {"Play", PropKind::Bool, yes()},
                            {"Loop", PropKind::Bool, no()},
                            {"ShowMenu", PropKind::Bool, yes()},
                            {"AutoPause", PropKind::Bool, no()},
                            {"BorderWidth", PropKind::Integer, number(1)},
                            {"BorderColor", PropKind::Integer, number(0xFFCF90)},
                            {"DesignMode", PropKind::Bool, no()},
                            {"IAName", PropKind::WideString, empty()},
                            {"Locked", PropKind::Bool, no()},
                            {"GroupIndex", PropKind::Integer, number(0)}});
    // Read with the table above, the Quality default of 2 is afqHigh and the Scale default of 0 is
    // afsShowAll.
    expectIdentifiers(flashQualityType(), {"afqLow", "afqMedium", "afqHigh"});
    expectIdentifiers(flashScaleType(), {"afsShowAll", "afsStretch", "afsNoScale"});
    const ClassInfo& info = flash.classInfo();
    EXPECT_EQ(info.findProperty("Quality")->enumType, &flashQualityType());
    EXPECT_EQ(info.findProperty("Scale")->enumType, &flashScaleType());
    // Colours may be written by name.
    EXPECT_EQ(info.findProperty("BackgroundColor")->idents, &colorIdents());
    EXPECT_EQ(info.findProperty("BorderColor")->idents, &colorIdents());
    // Each pair is a width written and the width read back. Negative widths read as 0 and other
    // widths are kept, and -1, 0 and 1 probe the boundary.
    expectClamped(flash, "BorderWidth", {{-3, 0}, {7, 7}, {-1, 0}, {0, 0}, {1, 1}});
}

TEST(HostedViewTables, MediaPlayer) {
    TOrbMediaPlayer player(nullptr);
    EXPECT_EQ(player.classInfo().name, "TOrbMediaPlayer");
    EXPECT_EQ(player.classInfo().parent, &WinControl::staticClass());
    expectPublished(player, {{"Width", PropKind::Integer, number(301)},
                             {"Height", PropKind::Integer, number(241)},
                             {"URL", PropKind::WideString, empty()},
                             {"AutoStart", PropKind::Bool, no()},
                             {"AutoStartWhenShowing", PropKind::Bool, yes()},
                             {"AutoPause", PropKind::Bool, no()},
                             {"AutoRewind", PropKind::Bool, no()},
                             {"ControlBarStyle", PropKind::Enum, number(0)},
                             {"ShowMenu", PropKind::Bool, yes()},
                             {"StretchToFit", PropKind::Bool, no()},
                             {"DesignMode", PropKind::Bool, no()},
                             {"IAName", PropKind::WideString, empty()},
                             {"Locked", PropKind::Bool, no()},
                             {"GroupIndex", PropKind::Integer, number(0)}});
    // The media player's ControlBarStyle default of 0 is ambFull, the first identifier here.
    expectIdentifiers(mediaPlayerControlBarStyleType(), {"ambFull", "ambMini", "ambNone"});
    EXPECT_EQ(player.classInfo().findProperty("ControlBarStyle")->enumType, &mediaPlayerControlBarStyleType());
    // Runtime flags that are not published and start out false.
    EXPECT_FALSE(player.started);
    EXPECT_FALSE(player.preparing);
}

TEST(HostedViewTables, PDFViewer) {
    TOrbPDFViewer viewer(nullptr);
    EXPECT_EQ(viewer.classInfo().name, "TOrbPDFViewer");
    EXPECT_EQ(viewer.classInfo().parent, &WinControl::staticClass());
    expectPublished(viewer, {{"Width", PropKind::Integer, number(301)},
                             {"Height", PropKind::Integer, number(241)},
                             {"FileName", PropKind::WideString, empty()},
                             {"ShowToolbar", PropKind::Bool, yes()},
                             {"DesignMode", PropKind::Bool, no()},
                             {"IAName", PropKind::WideString, empty()},
                             {"Locked", PropKind::Bool, no()},
                             {"GroupIndex", PropKind::Integer, number(0)}});
    // Not published, so it is checked directly: a new viewer has no document loaded.
    EXPECT_FALSE(viewer.loaded);
}

// A writer leaves out values equal to the declared default, so a default that
// differs from what the constructor sets would change a project on its way
// through the authoring tool.
TEST(HostedViewTables, DeclaredDefaultsAreWhatANewControlHolds) {
    // Covers all four hosted classes in one loop, so a class added to hostClasses is checked
    // without a new test.
    for (const ClassInfo* info : hostClasses()) {
        auto fresh = newControl(*info);
        // The factory must build the exact class the table describes, not only one of its bases.
        EXPECT_EQ(&fresh->classInfo(), info);
        for (const PropInfo& p : info->properties) {
            // Only properties with scalar values are compared. Object and Event properties are
            // skipped.
            if (p.kind == PropKind::Object || p.kind == PropKind::Event) continue;
            // The failure message names the class and the property, because one loop covers every
            // class.
            EXPECT_TRUE(p.get(*fresh) == p.defaultValue) << info->name << "." << p.name;
        }
    }
}

// Properties the project leaves out must keep their defaults, and the ones it gives must reach the
// right members.
TEST(HostedViewProjects, WebBrowserReadsItsOwnProperties) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Web: TOrbWebBrowser\n"
        "    Left = 20\n"
        "    Width = 400\n"
        "    URL = '%CDROM%\\html\\start.html'\n"
        "    ShowMenu = False\n"
        "    ControlBarStyle = awbMini\n"
        "    DesignMode = True\n"
        "    IAName = 'Browser \xC3\xBC'\n"
        "    Locked = True\n"
        "    GroupIndex = 3\n"
        "  end\n"
        "end\n");
    // component fetches the named child from the form that was read.
    auto& web = component<TOrbWebBrowser>(*form, "Web");
    EXPECT_EQ(web.left(), 20);
    EXPECT_EQ(web.width(), 400);
    // Height is not in the project, so it stays at the table's default of 185.
    EXPECT_EQ(web.height(), 185);
    EXPECT_EQ(web.url(), L"%CDROM%\\html\\start.html");
    EXPECT_FALSE(web.showMenu);
    EXPECT_EQ(web.controlBarStyle(), TOrbWebBrowserControlBarStyle::awbMini);
    EXPECT_TRUE(web.designMode());
    // The project's quoted bytes must come out as the single wide character expected here, so
    // quoted strings are read as UTF-8.
    EXPECT_EQ(web.iaName, L"Browser \u00FC");
    EXPECT_TRUE(web.locked);
    // groupIndex is compared as unsigned.
    EXPECT_EQ(web.groupIndex, 3u);
    // A child read from the project is parented to the form it was read into.
    EXPECT_EQ(web.parent(), form.get());
}

// Beyond reading each property, this test checks that out-of-range and named values go through the
// setters.
TEST(HostedViewProjects, FlashReadsItsOwnProperties) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Movie1: TOrbFlash\n"
        "    Movie = '%CDROM%\\intro.swf'\n"
        "    BackgroundColor = 33023\n"
        "    Quality = afqMedium\n"
        "    Scale = afsNoScale\n"
        "    Play = False\n"
        "    Loop = True\n"
        "    ShowMenu = False\n"
        "    AutoPause = True\n"
        "    BorderWidth = -4\n"
        "    BorderColor = clBlack\n"
        "    IAName = 'Intro'\n"
        "    GroupIndex = 2\n"
        "  end\n"
        "end\n");
    // The Play property lands in the playOnStart member.
    auto& flash = component<TOrbFlash>(*form, "Movie1");
    EXPECT_EQ(flash.movie(), L"%CDROM%\\intro.swf");
    // Written after the movie, the project's colour survives the opening.
    EXPECT_EQ(flash.backgroundColor(), 0x0080FF);
    EXPECT_EQ(flash.quality(), TOrbFlashQuality::afqMedium);
    EXPECT_EQ(flash.scale(), TOrbFlashScale::afsNoScale);
    EXPECT_FALSE(flash.playOnStart);
    EXPECT_TRUE(flash.loop());
    EXPECT_FALSE(flash.showMenu());
    EXPECT_TRUE(flash.autoPause);
    // The project writes -4, and the setter's clamp stores 0.
    EXPECT_EQ(flash.borderWidth(), 0);
    // clBlack is resolved by name through the colour identifiers to 0.
    EXPECT_EQ(flash.borderColor(), 0);
    EXPECT_EQ(flash.iaName, L"Intro");
    EXPECT_EQ(flash.groupIndex, 2u);
}

TEST(HostedViewProjects, MediaPlayerReadsItsOwnProperties) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Player: TOrbMediaPlayer\n"
        "    Tag = 2\n"
        "    URL = '[audio cd]'\n"
        "    AutoStart = True\n"
        "    AutoStartWhenShowing = False\n"
        "    AutoPause = True\n"
        "    AutoRewind = True\n"
        "    ControlBarStyle = ambNone\n"
        "    ShowMenu = False\n"
        "    StretchToFit = True\n"
        "    DesignMode = True\n"
        "    IAName = 'Video'\n"
        "    Locked = True\n"
        "  end\n"
        "end\n");
    // Width and Height are not given here, so they keep 301 and 241.
    auto& player = component<TOrbMediaPlayer>(*form, "Player");
    EXPECT_EQ(player.tag(), 2);
    // url is a plain member here, while the web browser reads it through url().
    EXPECT_EQ(player.url, L"[audio cd]");
    EXPECT_TRUE(player.autoStart);
    EXPECT_FALSE(player.autoStartWhenShowing);
    EXPECT_TRUE(player.autoPause);
    EXPECT_TRUE(player.autoRewind);
    EXPECT_EQ(player.controlBarStyle(), TOrbMediaPlayerControlBarStyle::ambNone);
    EXPECT_FALSE(player.showMenu);
    EXPECT_TRUE(player.stretchToFit());
    EXPECT_TRUE(player.designMode());
    EXPECT_EQ(player.iaName, L"Video");
    EXPECT_TRUE(player.locked);
}

TEST(HostedViewProjects, PDFViewerReadsItsOwnProperties) {
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Pdf: TOrbPDFViewer\n"
        "    Height = 300\n"
        "    FileName = '%CDROM%\\docs\\manual.pdf'\n"
        "    ShowToolbar = False\n"
        "    IAName = 'Manual'\n"
        "    Locked = True\n"
        "    GroupIndex = 7\n"
        "  end\n"
        "end\n");
    // Only Height is given, so Width stays at its default of 301.
    auto& viewer = component<TOrbPDFViewer>(*form, "Pdf");
    EXPECT_EQ(viewer.height(), 300);
    EXPECT_EQ(viewer.fileName(), L"%CDROM%\\docs\\manual.pdf");
    EXPECT_FALSE(viewer.showToolbar());
    EXPECT_EQ(viewer.iaName, L"Manual");
    EXPECT_TRUE(viewer.locked);
    EXPECT_EQ(viewer.groupIndex, 7u);
}

// The start-up's switch out of design mode reaches every hosted view.
TEST(HostedViewProjects, LeavingDesignModeReachesEveryHostedView) {
    // Both the form and every child start in design mode, so any child that the form's switch
    // misses would still report true.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  DesignMode = True\n"
        "  object A: TOrbWebBrowser\n    DesignMode = True\n  end\n"
        "  object B: TOrbFlash\n    DesignMode = True\n  end\n"
        "  object C: TOrbMediaPlayer\n    DesignMode = True\n  end\n"
        "  object D: TOrbPDFViewer\n    DesignMode = True\n  end\n"
        "end\n");
    // Switched on the form only. Each child must follow without being set itself.
    form->setDesignMode(false);
    EXPECT_FALSE(component<TOrbWebBrowser>(*form, "A").designMode());
    EXPECT_FALSE(component<TOrbFlash>(*form, "B").designMode());
    EXPECT_FALSE(component<TOrbMediaPlayer>(*form, "C").designMode());
    EXPECT_FALSE(component<TOrbPDFViewer>(*form, "D").designMode());
}

// Setting an empty movie stores a single blank, so movie() does not return an empty string after
// setMovie.
TEST(FlashMovie, AnEmptyMovieIsStoredAsOneBlank) {
    TOrbFlash flash(nullptr);
    flash.setMovie(L"");
    EXPECT_EQ(flash.movie(), L" ");
    flash.setMovie(L"a.swf");
    EXPECT_EQ(flash.movie(), L"a.swf");
}

// The order within the project matters. Compare FlashReadsItsOwnProperties, where the colour is
// written after the movie and is kept.
TEST(FlashMovie, OpeningAMovieTakesTheBackgroundBackToWhite) {
    // A project that names the colour before the movie loses the colour.
    auto form = readProject(
        "object frmMain: TfrmMain\n"
        "  object Movie1: TOrbFlash\n"
        "    BackgroundColor = clBlack\n"
        "    Movie = 'intro.swf'\n"
        "  end\n"
        "end\n");
    // Reading Movie after BackgroundColor resets clBlack back to white, 0xFFFFFF.
    EXPECT_EQ(component<TOrbFlash>(*form, "Movie1").backgroundColor(), 0xFFFFFF);

    TOrbFlash flash(nullptr);
    flash.setBackgroundColor(0x123456);
    // Even an empty movie, stored as a blank, resets the colour.
    flash.setMovie(L"");
    EXPECT_EQ(flash.backgroundColor(), 0xFFFFFF);
}

// Each case moves a property away from its default, so the setter sees a real change. For example,
// BorderWidth goes from 1 to -2, which is clamped to 0 and still differs from 1.
TEST(HostedViewSetters, ChangesOfTheLookAskForARepaint) {
    struct Case {
        const ClassInfo* info;
        const char* property;
        Scalar value;
    };
    const std::vector<Case> cases = {
        {&TOrbWebBrowser::staticClass(), "ControlBarStyle", number(0)},
        {&TOrbFlash::staticClass(), "BackgroundColor", number(0x0080FF)},
        {&TOrbFlash::staticClass(), "BorderWidth", number(5)},
        {&TOrbFlash::staticClass(), "BorderWidth", number(-2)},
        {&TOrbFlash::staticClass(), "BorderColor", number(0)},
        {&TOrbPDFViewer::staticClass(), "FileName", Scalar{std::wstring(L"b.pdf")}},
        {&TOrbPDFViewer::staticClass(), "DesignMode", yes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info->name + "." + c.property);
        std::vector<ControlChange> changes;
        // A fresh control for each case, so no earlier case's state or log carries over.
        auto control = newControl(*c.info);
        // The peer is attached after construction, so only changes made by the setter below are
        // logged.
        control->setPeer(std::make_unique<ChangeLog>(changes));
        const PropInfo* p = c.info->findProperty(c.property);
        ASSERT_NE(p, nullptr);
        p->set(*control, c.value);
        // Other changes may be reported as well. The case passes as long as at least one of them
        // is a repaint.
        EXPECT_NE(std::find(changes.begin(), changes.end(), ControlChange::Repaint), changes.end());
    }
}

// For each class, checks whether setting DesignMode to the value it already holds still reports
// changes.
TEST(HostedViewSetters, DesignModeRunsOnEveryAssignmentOnlyInTheMediaPlayer) {
    struct Case {
        const ClassInfo* info;
        bool runsWhenUnchanged;
    };
    for (Case c : {Case{&TOrbWebBrowser::staticClass(), false}, Case{&TOrbFlash::staticClass(), false},
                   Case{&TOrbMediaPlayer::staticClass(), true}, Case{&TOrbPDFViewer::staticClass(), false}}) {
        SCOPED_TRACE(c.info->name);
        std::vector<ControlChange> changes;
        auto control = newControl(*c.info);
        control->setPeer(std::make_unique<ChangeLog>(changes));
        // The default is false, so this first assignment is a real change and must report
        // something.
        control->setDesignMode(true);
        EXPECT_FALSE(changes.empty()) << "a change";
        changes.clear();
        control->setDesignMode(true);
        // Only the media player reports changes when given the same value again.
        EXPECT_EQ(!changes.empty(), c.runsWhenUnchanged) << "the same value again";
        // Whatever the setter reports, the property reads back as true.
        EXPECT_EQ(c.info->findProperty("DesignMode")->get(*control), yes());
    }
}

TEST(HostedViewSetters, MediaPlayerMayAutoStartAgainAfterAVisitToDesignMode) {
    TOrbMediaPlayer player(nullptr);
    player.started = true;
    // DesignMode is already false, so started is left alone.
    player.setDesignMode(false);
    EXPECT_TRUE(player.started);
    player.setDesignMode(true);
    // Entering design mode clears started, which lets the player auto-start again once design mode
    // ends.
    EXPECT_FALSE(player.started);
}

TEST(HostedViewSetters, PDFViewerForgetsItsDocumentOnANewFileOrInDesignMode) {
    TOrbPDFViewer viewer(nullptr);
    viewer.loaded = true;
    viewer.setDesignMode(false);
    EXPECT_TRUE(viewer.loaded);
    // Entering design mode drops the loaded document.
    viewer.setDesignMode(true);
    EXPECT_FALSE(viewer.loaded);

    viewer.setDesignMode(false);
    // loaded is set by hand after leaving design mode, so that the file-name setter has something
    // to clear.
    viewer.loaded = true;
    viewer.setFileName(L"notes.txt");
    // A new file name clears loaded even though the name is not a PDF, and the name is stored as
    // given.
    EXPECT_FALSE(viewer.loaded);
    EXPECT_EQ(viewer.fileName(), L"notes.txt");
}
