#pragma once
// A timer whose waiting happens on a worker thread while every tick runs on
// the main thread, so that ticks never overlap and never pile up. The fading
// viewers and the splash count their steps with it, and a project may place
// one on the main window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Component.h"

namespace orb {

// The framework's thread priorities, in their stored order.
enum class TThreadPriority : int32_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
const EnumType& threadPriorityType();

// The worker of one timer. It waits an interval at a time and, when a wait
// runs out, hands the tick to the main thread and blocks until it has run.
class TimerThread {
public:
    // Ends the worker; no tick runs after it returns.
    virtual ~TimerThread() = default;
    // Takes effect at the next wait.
    virtual void setInterval(uint32_t milliseconds) = 0;
    // No tick until resumed.
    virtual void pause() = 0;
    // Ends a wait in progress without a tick: the next one comes a full interval later.
    virtual void resume() = 0;
    virtual void setPriority(TThreadPriority priority) = 0;
};
// The platform's worker; tick is what the main thread runs at each tick.
using TimerThreadMaker = std::unique_ptr<TimerThread> (*)(std::function<void()> tick);
// Without a maker (the authoring side, tools) timers keep their values and never tick.
void SetTimerThreadMaker(TimerThreadMaker maker);

class TOrbThreadTimer : public Component {
public:
    explicit TOrbThreadTimer(Component* owner) : Component(owner) {}
    ~TOrbThreadTimer() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    uint32_t interval() const { return interval_; }  // milliseconds
    // Restarts the countdown of a running timer.
    void setInterval(uint32_t v);
    TThreadPriority priority() const { return priority_; }
    void setPriority(TThreadPriority v);
    // An interval of 0 ticks only with AllowZero, as fast as the main thread takes the ticks.
    bool allowZero() const { return allowZero_; }
    void setAllowZero(bool v) { allowZero_ = v; }

    // Runs on the main thread at each tick while enabled; what it throws is swallowed.
    std::function<void(TOrbThreadTimer&)> onTimer;
    std::string onTimerName;

private:
    void tick();

    bool enabled_ = false, allowZero_ = false, destroying_ = false;
    uint32_t interval_ = 1000;
    TThreadPriority priority_ = TThreadPriority::tpNormal;
    // Made when the timer first runs: a timer that never runs costs no thread.
    std::unique_ptr<TimerThread> worker_;
};

}  // namespace orb
