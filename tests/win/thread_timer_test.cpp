// The thread timer's worker on Windows: ticks come a full interval after
// enabling, on the main thread, and never after the timer is gone.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "actions/OrbThreadTimer.h"
#include "actions/win/TimerThread.h"

using namespace orb;

namespace {

class WinThreadTimer : public ::testing::Test {
protected:
    void SetUp() override { SetTimerThreadMaker(&MakeWinTimerThread); }
    void TearDown() override { SetTimerThreadMaker(nullptr); }
};

// Serves the main thread's messages (the ticks come as sent messages) until
// done says so or the time runs out; answers how long it took.
template <class Done>
DWORD pumpUntil(Done done, DWORD limitMs) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < limitMs) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    return GetTickCount() - start;
}

}  // namespace

TEST_F(WinThreadTimer, TheFirstTickComesAnIntervalLaterOnTheMainThread) {
    TOrbThreadTimer timer(nullptr);
    int ticks = 0;
    DWORD tickThread = 0;
    timer.onTimer = [&](TOrbThreadTimer&) {
        ++ticks;
        tickThread = GetCurrentThreadId();
    };
    timer.setInterval(400);
    timer.setEnabled(true);
    // Not at once: nothing in the first half of the interval.
    pumpUntil([&] { return ticks > 0; }, 200);
    EXPECT_EQ(ticks, 0);
    pumpUntil([&] { return ticks > 0; }, 5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(tickThread, GetCurrentThreadId());
    // Disabled, it stays still.
    timer.setEnabled(false);
    const int before = ticks;
    pumpUntil([] { return false; }, 900);
    EXPECT_EQ(ticks, before);
}

TEST_F(WinThreadTimer, ANewIntervalRestartsTheCountdown) {
    TOrbThreadTimer timer(nullptr);
    int ticks = 0;
    timer.onTimer = [&](TOrbThreadTimer&) { ++ticks; };
    timer.setInterval(300);
    timer.setEnabled(true);
    pumpUntil([] { return false; }, 200);
    // Just before the first tick was due, the countdown starts over, longer.
    timer.setInterval(1500);
    pumpUntil([&] { return ticks > 0; }, 700);
    EXPECT_EQ(ticks, 0);
    pumpUntil([&] { return ticks > 0; }, 5000);
    EXPECT_EQ(ticks, 1);
}

TEST_F(WinThreadTimer, IntervalZeroTicksOnlyWithAllowZero) {
    for (bool allowZero : {false, true}) {
        TOrbThreadTimer timer(nullptr);
        int ticks = 0;
        timer.onTimer = [&](TOrbThreadTimer&) { ++ticks; };
        timer.setAllowZero(allowZero);
        timer.setInterval(0);
        timer.setEnabled(true);
        pumpUntil([&] { return ticks >= 50; }, 1500);
        if (allowZero)
            EXPECT_GE(ticks, 50);
        else
            EXPECT_EQ(ticks, 0);
    }
}

TEST_F(WinThreadTimer, NoTickAfterTheTimerIsGoneEvenWhenItGoesInsideATick) {
    int ticks = 0;
    auto timer = std::make_unique<TOrbThreadTimer>(nullptr);
    timer->setAllowZero(true);
    timer->setInterval(0);
    // As a fading viewer closes itself on its last step.
    timer->onTimer = [&](TOrbThreadTimer&) {
        if (++ticks == 3) timer.reset();
    };
    timer->setEnabled(true);
    pumpUntil([&] { return !timer; }, 5000);
    ASSERT_FALSE(timer);
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(ticks, 3);

    // And destroyed from outside while it runs flat out.
    auto other = std::make_unique<TOrbThreadTimer>(nullptr);
    int otherTicks = 0;
    other->onTimer = [&](TOrbThreadTimer&) { ++otherTicks; };
    other->setAllowZero(true);
    other->setInterval(0);
    other->setEnabled(true);
    pumpUntil([&] { return otherTicks >= 5; }, 5000);
    other.reset();
    const int atEnd = otherTicks;
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(otherTicks, atEnd);
}
