/*
 * Implements the thread timer as a component that hands its waiting to a TimerThread made on
 * demand through one process-wide maker function. setEnabled makes the worker on the first real
 * start, giving it a callback to tick, then sets its interval and priority before resuming it;
 * disabling only pauses it. setInterval disables, changes and re-enables, so a running timer
 * starts a fresh countdown. The destructor sets its flags before destroying the worker, so a tick
 * still arriving does nothing.
 */
#include "actions/OrbThreadTimer.h"

namespace orb {

namespace {
TimerThreadMaker& maker() {
    // Null until SetTimerThreadMaker is called; until then setEnabled never makes a worker.
    static TimerThreadMaker m = nullptr;
    return m;
}
}  // namespace

void SetTimerThreadMaker(TimerThreadMaker m) { maker() = m; }

const EnumType& threadPriorityType() {
    // The names' order is the enumerators' order, so a name's index is its value.
    static const EnumType t{"TThreadPriority",
                            {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"}};
    return t;
}

TOrbThreadTimer::~TOrbThreadTimer() {
    // These flags come first so that any tick handed over while the worker ends returns at once in
    // tick.
    enabled_ = false;
    destroying_ = true;
    worker_.reset();  // waits for the worker's end
}

void TOrbThreadTimer::setEnabled(bool v) {
    // Enabling an already enabled timer does not restart its countdown.
    if (v == enabled_) return;
    enabled_ = v;
    if (!v) {
        if (worker_) worker_->pause();
        return;
    }
    // With interval 0 and no AllowZero the timer counts as enabled but stays still.
    if (interval_ == 0 && !allowZero_) return;
    // The callback captures this; the worker is owned by this timer and reset in its destructor.
    if (!worker_ && maker()) {
        worker_ = maker()([this] { tick(); });
        // The maker may return nothing; the timer then counts as enabled and never ticks.
        if (worker_) {
            worker_->setInterval(interval_);
            worker_->setPriority(priority_);
        }
    }
    if (worker_) worker_->resume();
}

void TOrbThreadTimer::setInterval(uint32_t v) {
    if (v == interval_) return;
    // E.g. a running timer going from 1000 to 500 ms: paused, changed, resumed, and the next tick
    // comes 500 ms later. Changing to 0 without AllowZero leaves it enabled but paused.
    const bool wasEnabled = enabled_;
    setEnabled(false);
    interval_ = v;
    // Passed on even while disabled, so the next resume waits the new interval.
    if (worker_) worker_->setInterval(v);
    setEnabled(wasEnabled);
}

// No equality check: the priority is handed to the worker each time.
void TOrbThreadTimer::setPriority(TThreadPriority v) {
    priority_ = v;
    if (worker_) worker_->setPriority(v);
}

void TOrbThreadTimer::tick() {
    // Rechecks on the main thread, since the state may have changed between the wait's end and the
    // tick running.
    if (!enabled_ || !onTimer || destroying_) return;
    try {
        onTimer(*this);
    } catch (...) {
        // A failing handler costs its own tick, never the timer.
    }
}

const ClassInfo& TOrbThreadTimer::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbThreadTimer;
        ClassBuilder<C> b("TOrbThreadTimer", &Component::staticClass());
        b.accessor("AllowZero", PropKind::Bool, &C::allowZero, &C::setAllowZero);
        b.accessor("Enabled", PropKind::Bool, &C::enabled, &C::setEnabled);
        // The stored default 1000 matches the field's initial value.
        b.accessor("Interval", PropKind::Integer, &C::interval, &C::setInterval, 1000u);
        b.event("OnTimer", &C::onTimerName);
        b.accessor("Priority", PropKind::Enum, &C::priority, &C::setPriority, TThreadPriority::tpNormal)
            .withEnum(threadPriorityType());
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
