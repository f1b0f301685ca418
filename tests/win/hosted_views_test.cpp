// The container of the hosted views against a small ActiveX control of our
// own, and the views against what this system really has: a web browser, and
// no Flash or PDF components, whose message with its link shows instead.
#include <gtest/gtest.h>

#include <exdisp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FakeActionSystem.h"
#include "FakeActiveX.h"
#include "WindowFromText.h"
#include "actions/OrbMacros.h"
#include "app/OrbForm.h"
#include "app/OrbResource.h"
#include "framework/ControlPeers.h"
#include "framework/OffscreenBitmap.h"
#include "hosts/OrbFlash.h"
#include "hosts/OrbMediaPlayer.h"
#include "hosts/OrbPDFViewer.h"
#include "hosts/OrbWebBrowser.h"
#include "hosts/win/ActiveXHost.h"
#include "hosts/win/HostedViewWindow.h"
#include "hosts/win/SystemComponents.h"

using namespace orb;
using orbtest::FakeActiveX;
using Calls = std::vector<std::wstring>;

namespace {

void pump(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

// The fake control's class object, registered for the life of the test program.
void registerFakeControl() {
    static bool done = [] {
        static orbtest::FakeActiveXFactory factory;
        DWORD cookie = 0;
        ole();  // OLE started the way the program starts it
        return SUCCEEDED(CoRegisterClassObject(orbtest::kFakeActiveXClass, &factory, CLSCTX_INPROC_SERVER,
                                               REGCLS_MULTIPLEUSE, &cookie));
    }();
    ASSERT_TRUE(done);
}

struct HostWindow {
    HostWindow() {
        hwnd = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    ~HostWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// A form read from text, with the system's components and the windows of its controls.
struct HostedForm {
    explicit HostedForm(const char* text) : made((SetHostedControlMaker(&MakeSystemComponent), text)) {
        form.setVisible(true);
        form.setDesignMode(false);
    }
    ~HostedForm() { SetHostedControlMaker(nullptr); }
    template <class C>
    C& get(const char* name) {
        return made.get<C>(name);
    }
    HostedViewWindow& window(const char* name) {
        return *dynamic_cast<HostedViewWindow*>(dynamic_cast<Control*>(form.findComponent(name))->peer());
    }
    orbtest::WindowFromText made;
    TfrmMain& form = made.form;
    HWND hwnd = made.hwnd;
};

uint32_t rgb(const OffscreenBitmap& c, int x, int y) { return c.rgbAt(x, y); }

}  // namespace

TEST(ActiveXContainer, PlacesTheControlInItsHostWindowAndLetsItGo) {
    registerFakeControl();
    FakeActiveX::log.clear();
    HostWindow host;
    {
        std::unique_ptr<ActiveXHost> control = ActiveXHost::create(orbtest::kFakeActiveXClass, false);
        ASSERT_NE(control, nullptr);
        // Until a window holds it, the control waits in the hidden parking window.
        EXPECT_EQ(FakeActiveX::lastParent, parkingWindow());
        control->attach(host.hwnd);
        control->place(RECT{5, 6, 55, 46});
        EXPECT_EQ(GetParent(control->componentWindow()), host.hwnd);
        RECT r;
        GetWindowRect(control->componentWindow(), &r);
        MapWindowPoints(nullptr, host.hwnd, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.bottom, 46);
    }
    EXPECT_EQ(FakeActiveX::log,
              (Calls{L"SetClientSite", L"InitNew", L"DoVerb(-5)", L"SetObjectRects(0,0,0,0)",
                     L"SetObjectRects(5,6,55,46)", L"InPlaceDeactivate", L"Close", L"SetClientSite(null)", L"freed"}));
}

TEST(ActiveXContainer, CallsMembersByName) {
    registerFakeControl();
    std::unique_ptr<ActiveXHost> control = ActiveXHost::create(orbtest::kFakeActiveXClass, false);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->put("Value", 42));
    HostedValue value;
    EXPECT_TRUE(control->get("Value", value));
    EXPECT_EQ(std::get<int32_t>(value), 42);
    EXPECT_TRUE(control->call("Echo", {7, std::wstring(L"two"), true}, &value));
    EXPECT_EQ(std::get<std::wstring>(value), L"7|two|true");
    // Errors of the control and unknown names come back as failures, nothing more.
    EXPECT_FALSE(control->call("Fail", {}, nullptr));
    EXPECT_FALSE(control->put("Value", std::wstring(L"not a number")));
    EXPECT_FALSE(control->get("Missing", value));
}

TEST(ActiveXContainer, RemadeFromItsSavedProperties) {
    registerFakeControl();
    HostWindow host;
    std::unique_ptr<ActiveXHost> control = ActiveXHost::create(orbtest::kFakeActiveXClass, false);
    ASSERT_NE(control, nullptr);
    control->attach(host.hwnd);
    control->place(RECT{0, 0, 50, 40});
    control->put("Value", 42);
    FakeActiveX::log.clear();
    ASSERT_TRUE(control->recreate());
    EXPECT_EQ(FakeActiveX::log, (Calls{L"Save", L"InPlaceDeactivate", L"Close", L"SetClientSite(null)", L"freed",
                                       L"SetClientSite", L"Load(42)", L"DoVerb(-5)", L"SetObjectRects(0,0,50,40)"}));
    EXPECT_EQ(FakeActiveX::lastParent, host.hwnd);
    HostedValue value;
    EXPECT_TRUE(control->get("Value", value));
    EXPECT_EQ(std::get<int32_t>(value), 42);
}

// This system has no Flash or PDF component: their views show the message
// with its link, on white in a frame.
TEST(HostedViews, MissingComponentsShowTheirMessage) {
    HostedForm f(
        "object F: TfrmMain\n  ClientWidth = 640\n  ClientHeight = 300\n"
        "  object Movie: TOrbFlash\n    Width = 300\n    Height = 120\n    BorderWidth = 3\n"
        "    BorderColor = 255\n  end\n"
        "  object Pdf: TOrbPDFViewer\n    Left = 310\n    Width = 300\n    Height = 200\n  end\nend\n");
    auto& movie = f.get<TOrbFlash>("Movie");
    auto& pdf = f.get<TOrbPDFViewer>("Pdf");
    ASSERT_EQ(movie.hosted(), nullptr);
    ASSERT_EQ(pdf.hosted(), nullptr);

    OffscreenBitmap canvas(300, 200, 0x808080);
    f.window("Pdf").paintWindow(canvas.dc(), 300, 200);
    GdiFlush();
    EXPECT_EQ(rgb(canvas, 0, 0), 0x0000FFu);  // the blue frame
    EXPECT_EQ(rgb(canvas, 299, 199), 0x0000FFu);
    EXPECT_EQ(rgb(canvas, 5, 5), 0xFFFFFFu);  // white inside
    RECT text = f.window("Pdf").messageRect();
    EXPECT_NEAR((text.left + text.right) / 2, 150, 1);
    EXPECT_NEAR((text.top + text.bottom) / 2, 100, 1);
    EXPECT_GT(text.bottom - text.top, 20);  // two lines
    int blue = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) blue += rgb(canvas, x, y) == 0x0000FFu;
    EXPECT_GT(blue, 100);

    OffscreenBitmap flash(300, 120, 0x808080);
    f.window("Movie").paintWindow(flash.dc(), 300, 120);
    GdiFlush();
    for (int x : {0, 2}) EXPECT_EQ(rgb(flash, x, 60), 0xFF0000u) << x;  // the frame, inside the control
    EXPECT_EQ(rgb(flash, 3, 60), 0xFFFFFFu);

    // A translated message is measured again.
    const LONG before = text.right - text.left;
    TOrbTextTranslation translation;
    translation.texts[static_cast<size_t>(TextId::NoAcrobatMessage)] = L"KEIN PDF";
    applyTextTranslation(translation);
    pdf.refreshMessage();
    text = f.window("Pdf").messageRect();
    EXPECT_LT(text.right - text.left, before);
    EXPECT_LT(text.bottom - text.top, 20);
    resetEffectiveTexts();
}

TEST(HostedViews, TheMessageLinksToTheDownloadPage) {
    HostedForm f(
        "object F: TfrmMain\n  ClientWidth = 400\n  ClientHeight = 300\n"
        "  object Movie: TOrbFlash\n    Width = 300\n    Height = 200\n  end\nend\n");
    orbtest::FakeActionSystem system(f.form);
    HWND movie = windowOf(f.get<TOrbFlash>("Movie"));
    RECT text = f.window("Movie").messageRect();
    const LPARAM inside = MAKELPARAM((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    SendMessageW(movie, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(system.log, Calls{});
    SendMessageW(movie, WM_LBUTTONUP, 0, inside);
    ASSERT_EQ(system.log.size(), 1u);
    EXPECT_TRUE(system.log[0].starts_with(L"exec open|https://")) << system.log[0].size();
    f.form.setDesignMode(true);
    SendMessageW(movie, WM_LBUTTONUP, 0, inside);
    EXPECT_EQ(system.log.size(), 1u);
}

// The system's web browser in its view: a command link asked for by a page
// from a local file runs; the same link from a page of a web server does not,
// and the browser goes to neither.
TEST(HostedViews, OnlyALocalPagesCommandLinkRuns) {
    HostedForm f(
        "object F: TfrmMain\n  ClientWidth = 400\n  ClientHeight = 300\n"
        "  object Web: TOrbWebBrowser\n    Width = 300\n    Height = 200\n    ControlBarStyle = awbFull\n  end\nend\n");
    orbtest::FakeActionSystem system(f.form);
    f.form.pageCount = 2;
    f.form.pages.lines = {L"Start", L"Intro", L"Tools"};
    f.form.setActivePage(1);
    auto& web = f.get<TOrbWebBrowser>("Web");
    ASSERT_NE(web.hosted(), nullptr);
    auto* browser = dynamic_cast<ActiveXHost*>(web.hosted());
    ASSERT_NE(browser, nullptr);
    // The page lies below the bar, in the view's window.
    HWND page = browser->componentWindow();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), windowOf(web));
    RECT r;
    GetWindowRect(page, &r);
    MapWindowPoints(nullptr, windowOf(web), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_GT(r.top, 10);
    EXPECT_EQ(r.bottom, 200);

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orb_local_page.html";
    std::ofstream(file) << "<html><body><a href='orb://page/tools'>on</a></body></html>";
    auto location = [&] { return HostedSteps(web.hosted()).text("LocationURL").value_or(L""); };
    // What a link in the shown page does: the browser is asked to go there.
    auto linkInPage = [&](const wchar_t* link) {
        web.hosted()->call("Navigate", {std::wstring(link)}, nullptr);
        pump(300);
    };

    web.open(L"http://127.0.0.1:9/remote.html");
    pump(1500);
    ASSERT_EQ(location(), L"http://127.0.0.1:9/remote.html");
    linkInPage(L"orb://page/tools");
    EXPECT_EQ(f.form.activePage(), 1);
    EXPECT_EQ(location(), L"http://127.0.0.1:9/remote.html");

    web.open(file.wstring());
    pump(800);
    ASSERT_TRUE(location().starts_with(L"file:")) << location().size();
    linkInPage(L"ORB://page/Tools");
    EXPECT_EQ(f.form.activePage(), 2);
    EXPECT_TRUE(location().starts_with(L"file:"));
    EXPECT_EQ(system.log, Calls{});
    std::filesystem::remove(file);
}

// A media view and a PDF view around our own control, whose members the views
// call by name and which answers none of them: the views keep the control in
// their windows through their whole lives, the media player is made again
// from its saved properties at form show, and every failing member stays quiet.
std::unique_ptr<HostedControl> makeFakeMediaAndPdf(HostedKind kind) {
    if (kind == HostedKind::WebBrowser || kind == HostedKind::Flash || kind == HostedKind::MediaPlayer6) return nullptr;
    return ActiveXHost::create(orbtest::kFakeActiveXClass, false);
}

TEST(HostedViews, ViewsKeepTheirControlThroughTheirLives) {
    registerFakeControl();
    SetHostedControlMaker(&makeFakeMediaAndPdf);
    auto f = std::make_unique<orbtest::WindowFromText>(
        "object F: TfrmMain\n  ClientWidth = 400\n  ClientHeight = 300\n"
        "  object Video: TOrbMediaPlayer\n    Tag = 2\n    URL = '%CDROM%\\missing.avi'\n    AutoStart = True\n"
        "    AutoPause = True\n  end\n"
        "  object Pdf: TOrbPDFViewer\n    FileName = 'C:\\missing.pdf'\n  end\nend\n");
    f->form.setVisible(true);
    f->form.setDesignMode(false);
    auto& video = f->get<TOrbMediaPlayer>("Video");
    auto& pdf = f->get<TOrbPDFViewer>("Pdf");
    ASSERT_NE(video.hosted(), nullptr);
    EXPECT_FALSE(video.olderPlayer());
    // The current PDF viewer could not tell its versions and was let go: the older one stands in.
    ASSERT_NE(pdf.hosted(), nullptr);
    auto componentParent = [](HostedView& v) {
        return GetParent(dynamic_cast<ActiveXHost*>(v.hosted())->componentWindow());
    };
    EXPECT_EQ(componentParent(video), windowOf(video));
    EXPECT_EQ(componentParent(pdf), windowOf(pdf));

    f->form.pageCount = 2;
    f->form.setActivePage(1);
    FakeActiveX::log.clear();
    video.formShown();
    pdf.formShown();
    ASSERT_NE(video.hosted(), nullptr);
    EXPECT_EQ(componentParent(video), windowOf(video));
    const Calls remade{L"Save",  L"InPlaceDeactivate", L"Close",   L"SetClientSite(null)",
                       L"freed", L"SetClientSite",     L"Load(0)", L"DoVerb(-5)"};
    ASSERT_GE(FakeActiveX::log.size(), remade.size());
    EXPECT_EQ(Calls(FakeActiveX::log.begin(), FakeActiveX::log.begin() + remade.size()), remade);
    EXPECT_FALSE(video.preparing);
    f->form.setActivePage(2);
    video.toggle();
    video.fullScreen();
    video.stop();
    f->form.setActivePage(1);
    FakeActiveX::log.clear();
    f.reset();
    EXPECT_EQ(std::count(FakeActiveX::log.begin(), FakeActiveX::log.end(), L"freed"), 2);
    SetHostedControlMaker(nullptr);
}
