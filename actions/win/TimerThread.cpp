#include "actions/win/TimerThread.h"

#include <atomic>
#include <iterator>
#include <stdexcept>

#include "framework/Handles.h"
#include "framework/Win32.h"
#include "framework/InstanceWindowProc.h"

namespace orb {

namespace {

constexpr UINT kTickMessage = WM_USER + 1;
constexpr wchar_t kHandOverClass[] = L"OrbTimerHandOver";

// What the worker needs, shared with it: a timer destroyed from inside its own
// tick cannot wait for the worker (which waits for that tick), so the worker
// may outlive it by one hand-over.
struct WorkerState {
    KernelHandle wake{CreateEventW(nullptr, FALSE, FALSE, nullptr)};    // ends a wait without a tick
    KernelHandle running{CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // cleared while paused
    std::atomic<uint32_t> interval{1000};
    std::atomic<bool> stop{false};
    std::atomic<HWND> handOver{nullptr};
};

DWORD WINAPI workerLoop(void* parameter) {
    std::unique_ptr<std::shared_ptr<WorkerState>> held(static_cast<std::shared_ptr<WorkerState>*>(parameter));
    WorkerState& s = **held;
    for (;;) {
        WaitForSingleObject(s.running.get(), INFINITE);
        if (s.stop) break;
        const DWORD waited = WaitForSingleObject(s.wake.get(), s.interval.load());
        if (s.stop) break;
        // Blocks until the main thread has run the tick, so ticks never pile up.
        if (waited == WAIT_TIMEOUT) SendMessageW(s.handOver.load(), kTickMessage, 0, 0);
    }
    return 0;
}

int systemPriority(TThreadPriority p) {
    static const int kPriorities[] = {
        THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    const auto i = static_cast<size_t>(p);
    return i < std::size(kPriorities) ? kPriorities[i] : THREAD_PRIORITY_NORMAL;
}

class WinTimerThread final : public TimerThread {
public:
    explicit WinTimerThread(std::function<void()> tick)
        : tick_(std::move(tick)), state_(std::make_shared<WorkerState>()) {
        if (!state_->wake || !state_->running) throw std::runtime_error("timer events");
        registerClass();
        CreateWindowExW(0, kHandOverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
        if (!window_) throw std::runtime_error("timer window");
        state_->handOver = window_;
        auto parameter = std::make_unique<std::shared_ptr<WorkerState>>(state_);
        thread_.reset(CreateThread(nullptr, 0, &workerLoop, parameter.get(), 0, nullptr));
        if (!thread_) {
            Proc::destroy(window_);
            throw std::runtime_error("timer thread");
        }
        parameter.release();  // the worker's now
    }

    ~WinTimerThread() override {
        *alive_ = false;
        state_->stop = true;
        SetEvent(state_->wake.get());
        SetEvent(state_->running.get());
        // From inside our own tick the worker waits for us: it ends on its own
        // once the tick returns, and finds the window gone if it tried again.
        if (!inTick_) waitForWorker();
        Proc::destroy(window_);
    }

    void setInterval(uint32_t milliseconds) override { state_->interval = milliseconds; }
    void pause() override { ResetEvent(state_->running.get()); }
    void resume() override {
        SetEvent(state_->wake.get());
        SetEvent(state_->running.get());
    }
    void setPriority(TThreadPriority priority) override { SetThreadPriority(thread_.get(), systemPriority(priority)); }

    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) {
        if (msg != kTickMessage) return DefWindowProcW(window_, msg, wp, lp);
        // The tick may destroy the timer, and this with it.
        const std::shared_ptr<bool> alive = alive_;
        inTick_ = true;
        try {
            tick_();
        } catch (...) {
        }
        if (*alive) inTick_ = false;
        return 0;
    }

    HWND window_ = nullptr;

private:
    using Proc = InstanceWindowProc<WinTimerThread, &WinTimerThread::window_, &WinTimerThread::handle>;

    static void registerClass() { registerWindowClass(kHandOverClass, &Proc::proc); }

    // The worker may be handing over a tick right now: answer it (the timer
    // ignores it while going away) while waiting for the worker's end.
    void waitForWorker() {
        HANDLE thread = thread_.get();
        for (;;) {
            const DWORD r = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE);
            if (r != WAIT_OBJECT_0 + 1) break;
            MSG m;
            PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }

    std::function<void()> tick_;
    std::shared_ptr<WorkerState> state_;
    KernelHandle thread_;
    bool inTick_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<TimerThread> MakeWinTimerThread(std::function<void()> tick) {
    try {
        return std::make_unique<WinTimerThread>(std::move(tick));
    } catch (...) {
        // Without a worker the timer keeps its values and does not tick.
        return nullptr;
    }
}

}  // namespace orb
