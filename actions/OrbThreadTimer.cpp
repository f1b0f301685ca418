#include "actions/OrbThreadTimer.h"

namespace orb {

const EnumType& threadPriorityType() {
    static const EnumType t{"TThreadPriority",
                            {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"}};
    return t;
}

const ClassInfo& TOrbThreadTimer::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbThreadTimer;
        ClassBuilder<C> b("TOrbThreadTimer", &Component::staticClass());
        b.boolean("AllowZero", &C::allowZero);
        b.boolean("Enabled", &C::enabled);
        b.field("Interval", PropKind::Integer, &C::interval, 1000u);
        b.event("OnTimer", &C::onTimerName);
        b.enumeration("Priority", &C::priority, threadPriorityType(), TThreadPriority::tpNormal);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
