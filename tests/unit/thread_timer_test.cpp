// The thread timer's rules over a worker that writes down what it is asked and
// ticks when the test says so.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "actions/OrbThreadTimer.h"

using namespace orb;

namespace {

struct FakeWorker;
// Every fake worker appends what it is asked to this log, so a test compares one list of strings
// against the timer's calls in order.
std::vector<std::string> gLog;
// Points at the live fake so a test can fire its tick by hand; the constructor sets it and the
// destructor clears it.
FakeWorker* gWorker = nullptr;

struct FakeWorker : TimerThread {
    explicit FakeWorker(std::function<void()> t) : tick(std::move(t)) { gWorker = this; }
    // Runs the timer's callback once more before logging "ended", so the tick test can check that
    // a hand-over arriving during destruction is ignored.
    ~FakeWorker() override {
        // A tick the worker had already handed over when the timer went away.
        tick();
        gLog.push_back("ended");
        gWorker = nullptr;
    }
    void setInterval(uint32_t ms) override { gLog.push_back("interval " + std::to_string(ms)); }
    void pause() override { gLog.push_back("pause"); }
    void resume() override { gLog.push_back("resume"); }
    void setPriority(TThreadPriority p) override { gLog.push_back("priority " + std::to_string(int(p))); }
    std::function<void()> tick;
};

class ThreadTimer : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        // Installs a maker that wraps the timer's tick callback in a fake worker, so no real
        // thread runs.
        SetTimerThreadMaker([](std::function<void()> tick) -> std::unique_ptr<TimerThread> {
            return std::make_unique<FakeWorker>(std::move(tick));
        });
    }
    // Clears the maker so a later test starts with no fake installed.
    void TearDown() override { SetTimerThreadMaker(nullptr); }
};

}  // namespace

TEST_F(ThreadTimer, WhatTheWorkerIsAsked) {
    struct Case {
        const char* name;
        std::function<void(TOrbThreadTimer&)> steps;
        std::vector<std::string> log;
    };
    // Each case lists the calls expected before destruction; the defaults show up as "interval
    // 1000" and "priority 3", and tpHigher logs as 4.
    const Case cases[] = {
        {"a timer that never runs has no worker", [](TOrbThreadTimer& t) { t.setInterval(500); }, {}},
        {"enabling starts the worker with the timer's values",
         [](TOrbThreadTimer& t) {
             t.setPriority(TThreadPriority::tpHigher);
             t.setEnabled(true);
             // A second enable while already running adds no call.
             t.setEnabled(true);
         },
         {"interval 1000", "priority 4", "resume"}},
        {"disabling pauses",
         [](TOrbThreadTimer& t) { t.setEnabled(true), t.setEnabled(false); },
         {"interval 1000", "priority 3", "resume", "pause"}},
        {"a new interval restarts the countdown",
         [](TOrbThreadTimer& t) { t.setEnabled(true), t.setInterval(250), t.setInterval(250); },
         {"interval 1000", "priority 3", "resume", "pause", "interval 250", "resume"}},
        {"a new interval of a stopped timer does not start it",
         [](TOrbThreadTimer& t) { t.setEnabled(true), t.setEnabled(false), t.setInterval(250); },
         {"interval 1000", "priority 3", "resume", "pause", "interval 250"}},
        {"interval 0 without AllowZero stays still",
         [](TOrbThreadTimer& t) {
             // With interval 0 and AllowZero off no worker is created at all, yet enabled() still
             // reports true.
             t.setInterval(0);
             t.setEnabled(true);
             EXPECT_TRUE(t.enabled());
         },
         {}},
        {"interval 0 with AllowZero runs",
         [](TOrbThreadTimer& t) {
             t.setAllowZero(true);
             t.setInterval(0);
             t.setEnabled(true);
         },
         {"interval 0", "priority 3", "resume"}},
    };
    for (const Case& c : cases) {
        gLog.clear();
        {
            TOrbThreadTimer timer(nullptr);
            c.steps(timer);
        }
        std::vector<std::string> expected = c.log;
        // "ended" is expected only when the steps created a worker; an empty expected log means
        // none was made.
        if (!expected.empty()) expected.push_back("ended");
        EXPECT_EQ(gLog, expected) << c.name;
    }
}

TEST_F(ThreadTimer, TicksReachTheHandlerOnlyWhileEnabled) {
    int ticks = 0;
    {
        TOrbThreadTimer timer(nullptr);
        // Tick 2 throws and tick 4 disables the timer from inside the handler, so ticks 5 and 6 of
        // the loop are not delivered.
        timer.onTimer = [&](TOrbThreadTimer& t) {
            if (++ticks == 2) throw std::runtime_error("a handler that fails");
            if (ticks == 4) t.setEnabled(false);  // as the slide show stops itself
        };
        timer.setEnabled(true);
        ASSERT_NE(gWorker, nullptr);
        for (int i = 0; i < 6; ++i) gWorker->tick();
        // The failing tick did not stop the timer; disabling inside the handler stopped it at once.
        EXPECT_EQ(ticks, 4);
        // Re-enabling lets the next tick through again, bringing the count to 5.
        timer.setEnabled(true);
        gWorker->tick();
        EXPECT_EQ(ticks, 5);
    }
    // The worker's last hand-over, during destruction, reached nobody.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(gLog.back(), "ended");
}

TEST_F(ThreadTimer, WithoutAPlatformWorkerTheValuesAreKept) {
    // Without a maker there is no worker, so the setters only store their values and nothing is
    // logged.
    SetTimerThreadMaker(nullptr);
    TOrbThreadTimer timer(nullptr);
    timer.setEnabled(true);
    timer.setInterval(30);
    timer.setPriority(TThreadPriority::tpIdle);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 30u);
    EXPECT_EQ(timer.priority(), TThreadPriority::tpIdle);
    EXPECT_TRUE(gLog.empty());
}
