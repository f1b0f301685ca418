#pragma once
// A timer whose waiting happens on a worker thread while every tick runs on
// the main thread, so that ticks never overlap and never pile up. The fading
// viewers and the splash count their steps with it, and a project may place
// one on the main window.
#include <cstdint>
#include <string>

#include "core/Component.h"

namespace orb {

// The framework's thread priorities, in their stored order.
enum class TThreadPriority : int32_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
const EnumType& threadPriorityType();

class TOrbThreadTimer : public Component {
public:
    explicit TOrbThreadTimer(Component* owner) : Component(owner) {}
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // An interval of 0 ticks only with AllowZero, as fast as the main thread takes the ticks.
    bool allowZero = false;
    bool enabled = false;
    uint32_t interval = 1000;  // milliseconds
    TThreadPriority priority = TThreadPriority::tpNormal;
    std::string onTimerName;
};

}  // namespace orb
