#pragma once
// The record an action control carries to drive another control on its window:
// which kind of target, its IAName, the verb and the verb's argument.
#include <string>

#include "core/Component.h"
#include "graphics/OrbTypes.h"

namespace orb {

class TOrbActionControl;

class TOrbControlIA final : public Persistent {
public:
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    void assign(const TOrbControlIA& other) {
        controlType = other.controlType;
        controlName = other.controlName;
        action = other.action;
        parameter = other.parameter;
    }

    TOrbControlIAType controlType = TOrbControlIAType::iatNone;
    std::wstring controlName, action, parameter;
};

class Control;

// The record's target: the first control beside the clicked one (on any page)
// of the record's kind whose IAName is the record's name, letter case counting.
Control* FindInteractionTarget(const TOrbControlIA& record, const Control& clicked);

// The control-interaction action of a clicked control: the record's verb on its
// target. The verb is lower-cased in the record.
void ExecuteControlIA(TOrbControlIA& record, TOrbActionControl& clicked);

}  // namespace orb
