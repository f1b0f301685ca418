// The slide show as its user meets it: a folder of generated pictures shown
// one after another, by the timer or by keys, with the information line, and
// closed by Escape. A driver on a timer of the test's own thread runs inside
// the show's message loop, watching its window and pressing keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actions/win/PictureViewers.h"
#include "actions/win/TimerThread.h"
#include "app/OrbForm.h"
#include "controls/OrbButton.h"
#include "core/FileBytes.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/Win32.h"

using namespace orb;
namespace fs = std::filesystem;

namespace {

class PictureFolder {
public:
    PictureFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        path_ = fs::path(base) /
                (L"orbslides" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(GetTickCount()));
        fs::create_directories(path_ / L"sub");
        const auto picture = [](uint32_t rgb) { return test::bmpFile(40, 30, [rgb](int, int) { return rgb; }); };
        put(L"b.bmp", picture(0x00FF00));
        put(L"A.BMP", picture(0xFF0000));
        put(L"c.bmp", picture(0x0000FF));
        put(L".hidden.bmp", picture(0xFFFFFF));
        put(L"notes.txt", {'h', 'i'});
        put(L"sub\\d.bmp", picture(0x808080));
    }
    ~PictureFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::wstring path() const { return path_.wstring(); }

private:
    void put(const std::wstring& name, const std::vector<uint8_t>& bytes) {
        writeSystemFile((path_ / name).wstring().c_str(), bytes);
    }
    fs::path path_;
};

// Watches the visible slide-show window of this thread every 20 ms: what its
// information line said, in order, and a script of steps, each waiting for a
// line before it presses its key.
class ShowDriver {
public:
    struct Step {
        std::wstring waitFor;
        WPARAM key;
    };
    explicit ShowDriver(std::vector<Step> script) : script_(std::move(script)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, &ShowDriver::tick);
        started_ = GetTickCount();
    }
    ~ShowDriver() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    std::vector<std::wstring> lines;  // each change of the information line
    bool gaveUp = false;

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_) current_->step();
    }
    static BOOL CALLBACK visibleShow(HWND w, LPARAM found) {
        wchar_t cls[64] = {};
        GetClassNameW(w, cls, 64);
        if (std::wstring(cls) != L"TOrbModalForm" || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
    }
    void step() {
        HWND show = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &ShowDriver::visibleShow, reinterpret_cast<LPARAM>(&show));
        if (!show) return;
        wchar_t text[256] = {};
        GetWindowTextW(show, text, 256);
        if (*text && (lines.empty() || lines.back() != text)) lines.push_back(text);
        if (GetTickCount() - started_ > 20000) {  // a show that never ends must not hang the tests
            gaveUp = true;
            PostMessageW(show, WM_CLOSE, 0, 0);
            return;
        }
        if (next_ < script_.size() && lines.size() > 0 && lines.back() == script_[next_].waitFor &&
            seenAt_ != lines.size()) {
            seenAt_ = lines.size();
            PostMessageW(show, WM_KEYDOWN, script_[next_++].key, 0);
        }
    }

    static inline ShowDriver* current_ = nullptr;
    std::vector<Step> script_;
    size_t next_ = 0, seenAt_ = 0;
    UINT_PTR timer_ = 0;
    DWORD started_ = 0;
};

struct Show {
    TOrbForm form{nullptr};
    TOrbButton button{&form};
    Show() {
        button.ssPause = 0;
        button.ssFullScreen = false;
        button.ssWinWidth = 200;
        button.ssWinHeight = 150;
        button.ssEffects = std::wstring(1, wchar_t(118));  // fade: quick to draw, whatever the machine
    }
};

// The show's step timer hands its ticks to this thread as the program's does.
class SlideShowWindow : public ::testing::Test {
protected:
    void SetUp() override { SetTimerThreadMaker(&MakeWinTimerThread); }
    void TearDown() override { SetTimerThreadMaker(nullptr); }
};

}  // namespace

TEST_F(SlideShowWindow, TheTimerShowsEveryPictureInOrderAndTheShowEndsAfterTheLast) {
    PictureFolder folder;
    for (bool recursive : {false, true}) {
        Show s;
        s.button.ssRecursive = recursive;
        ShowDriver driver({});
        EXPECT_TRUE(RunSlideShow(s.form, s.button, folder.path()));
        EXPECT_FALSE(driver.gaveUp);
        std::vector<std::wstring> expected{L"A.BMP [1/3]", L"b.bmp [2/3]", L"c.bmp [3/3]"};
        if (recursive)
            expected = {L"A.BMP [1/4]", L"b.bmp [2/4]", L"c.bmp [3/4]", L"d.bmp [4/4]"};  // "SUB\D" sorts last
        EXPECT_EQ(driver.lines, expected) << "recursive " << recursive;
    }
}

TEST_F(SlideShowWindow, KeysStepByHandAndEscapeCloses) {
    PictureFolder folder;
    Show s;
    s.button.ssManualMode = true;
    s.button.ssShowFilenameWithoutPath = false;
    const std::wstring root = folder.path() + L"\\";
    ShowDriver driver({{root + L"A.BMP [1/3]", VK_RIGHT},
                       {root + L"b.bmp [2/3]", VK_SPACE},
                       {root + L"c.bmp [3/3]", VK_LEFT},
                       {root + L"b.bmp [2/3]", VK_ESCAPE}});
    EXPECT_TRUE(RunSlideShow(s.form, s.button, folder.path()));
    EXPECT_FALSE(driver.gaveUp) << "Escape did not close the show";
    EXPECT_EQ(driver.lines, (std::vector<std::wstring>{root + L"A.BMP [1/3]", root + L"b.bmp [2/3]",
                                                       root + L"c.bmp [3/3]", root + L"b.bmp [2/3]"}));
}

TEST_F(SlideShowWindow, AFolderWithoutPicturesOpensNoWindow) {
    PictureFolder folder;
    Show s;
    ShowDriver driver({});
    EXPECT_FALSE(RunSlideShow(s.form, s.button, folder.path() + L"\\sub\\none"));
    EXPECT_TRUE(driver.lines.empty());
}
