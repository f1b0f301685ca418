// What the process asks of the system for itself: the error mode of its own
// reads and of the programs it starts, and the messages an elevated menu
// still lets through.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "actions/win/OrbAction.h"
#include "app/OrbForm.h"
#include "app/win/Administrator.h"
#include "app/win/MainWindow.h"
#include "framework/ErrorMode.h"
#include "framework/FormWindow.h"
#include "framework/MessageFilter.h"

using namespace orb;

namespace {

constexpr UINT kQuiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

// Points this test program's own import of a system function elsewhere while
// it lives: the code under test, linked into this program, calls the
// replacement, which can see the process as the system would.
class ImportRedirect {
public:
    ImportRedirect(const char* dll, const char* function, void* replacement) {
        auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleW(nullptr));
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
            if (_stricmp(reinterpret_cast<char*>(base + d->Name), dll) != 0) continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                    slot_ = reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
        if (slot_) original_ = swap(replacement);
    }
    ~ImportRedirect() {
        if (slot_) swap(original_);
    }
    ImportRedirect(const ImportRedirect&) = delete;
    ImportRedirect& operator=(const ImportRedirect&) = delete;
    bool active() const { return slot_ != nullptr; }

private:
    void* swap(void* value) {
        DWORD old = 0;
        VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &old);
        void* before = *slot_;
        *slot_ = value;
        VirtualProtect(slot_, sizeof(void*), old, &old);
        return before;
    }
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

// The error mode each start of a program met; nothing is started.
std::vector<UINT> g_modesAtStart;

BOOL WINAPI recordingShellExecuteExW(SHELLEXECUTEINFOW* info) {
    g_modesAtStart.push_back(GetErrorMode());
    info->hInstApp = reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
    info->hProcess = nullptr;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

HINSTANCE WINAPI recordingShellExecuteW(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) {
    g_modesAtStart.push_back(GetErrorMode());
    return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
}

}  // namespace

TEST(ErrorMode, ReadsFailQuietlyAndTheProgramsTheMenuStartsGetTheModeItWasStartedWith) {
    // Started as a menu is, with the system's boxes; the test framework's own
    // quiet mode comes back afterwards.
    struct Restore {
        UINT mode = SetErrorMode(0);
        ~Restore() { SetErrorMode(mode); }
    } restore;
    QuietCriticalErrors();
    EXPECT_EQ(GetErrorMode() & kQuiet, kQuiet);

    ImportRedirect extended("shell32.dll", "ShellExecuteExW", reinterpret_cast<void*>(&recordingShellExecuteExW));
    ImportRedirect plain("shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(&recordingShellExecuteW));
    ASSERT_TRUE(extended.active() && plain.active());
    const wchar_t* program = L"C:\\no\\such\\program.exe";
    struct Start {
        const char* what;
        void (*start)(const wchar_t*);
    };
    const Start starts[] = {
        {"a program of an action", [](const wchar_t* p) { ShellExecuteOwned(nullptr, L"open", p, L"", L"", SW_SHOW); }},
        {"an elevated program", [](const wchar_t* p) { ShellExecuteElevated(nullptr, p, L"", L"", SW_SHOW); }},
        {"the launch-at-start program", [](const wchar_t* p) { StartProgram(p, L"", SW_SHOW, true); }},
        {"the elevated copy of the menu", [](const wchar_t*) { RelaunchElevated({}); }},
    };
    for (const Start& s : starts) {
        g_modesAtStart.clear();
        s.start(program);
        ASSERT_EQ(g_modesAtStart.size(), 1u) << s.what;
        EXPECT_EQ(g_modesAtStart[0] & kQuiet, 0u) << s.what << " inherits the menu's quiet mode";
        EXPECT_EQ(GetErrorMode() & kQuiet, kQuiet) << "the menu is not quiet again after " << s.what;
    }
}

namespace {

struct FilterRequest {
    HWND window;
    UINT message;
    DWORD action;
};
std::vector<FilterRequest> g_requests;

BOOL WINAPI recordingForWindow(HWND window, UINT message, DWORD action, void*) {
    g_requests.push_back({window, message, action});
    return TRUE;
}

BOOL WINAPI recordingForProcess(UINT message, DWORD action) {
    g_requests.push_back({nullptr, message, action});
    return TRUE;
}

// The system's calls for one test, and the recording ones in their place.
class FilterCallsScope {
public:
    FilterCallsScope(bool forWindow, bool forProcess) : saved_(messageFilterCalls()) {
        messageFilterCalls() = {forWindow ? &recordingForWindow : nullptr, forProcess ? &recordingForProcess : nullptr};
        g_requests.clear();
    }
    ~FilterCallsScope() { messageFilterCalls() = saved_; }

private:
    MessageFilterCalls saved_;
};

}  // namespace

TEST(MessageFilter, TheWindowsOwnFilterWhereTheSystemHasItElseTheProcesssElseNone) {
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    struct Case {
        bool forWindow, forProcess;
        HWND expectedWindow;
        bool asked;
    };
    for (const Case& c :
         {Case{true, true, window, true}, Case{false, true, nullptr, true}, Case{false, false, nullptr, false}}) {
        FilterCallsScope calls(c.forWindow, c.forProcess);
        EXPECT_EQ(AllowMessageThroughFilter(window, 0xC123), c.asked);
        ASSERT_EQ(g_requests.size(), c.asked ? 1u : 0u);
        if (!c.asked) continue;
        EXPECT_EQ(g_requests[0].window, c.expectedWindow);
        EXPECT_EQ(g_requests[0].message, 0xC123u);
        EXPECT_EQ(g_requests[0].action, 1u);  // allow, for the window or the process alike
    }
    FilterCallsScope calls(true, true);
    EXPECT_FALSE(AllowMessageThroughFilter(window, 0));  // a message that could not be registered
    EXPECT_TRUE(g_requests.empty());
}

TEST(MessageFilter, AnElevatedMenuStillHearsThatTheShellRestarted) {
    FilterCallsScope calls(true, true);
    TfrmMain form{nullptr};
    auto peer = std::make_unique<FormWindow>(form, L"TMessageFilterTest");
    FormWindow* window = peer.get();
    form.setPeer(std::move(peer));
    MainWindow services(form, *window);
    ASSERT_EQ(g_requests.size(), 1u) << "the tray icon is lost when the shell restarts";
    EXPECT_EQ(g_requests[0].window, window->hwnd());
    EXPECT_EQ(g_requests[0].message, RegisterWindowMessageW(L"TaskbarCreated"));
}
