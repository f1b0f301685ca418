/*
 * Resolves a control-interaction record to a control beside the clicked one and passes it the
 * record's verb and argument. ExecuteControlIA finds the target through FindInteractionTarget,
 * which maps the record's kind to a class name and scans the clicked control's parent in order. It
 * accepts the first control whose class chain includes that name and whose IAName property reads
 * back equal to the record's name. The class table publishes the record's four fields by name.
 */
#include "actions/OrbControlIA.h"

#include "actions/ActionText.h"
#include "actions/InteractionTarget.h"
#include "actions/OrbActionControl.h"
#include "core/Control.h"

namespace orb {

const ClassInfo& TOrbControlIA::staticClass() {
    static const ClassInfo info = [] {
        ClassBuilder<TOrbControlIA> b("TOrbControlIA", &Persistent::staticClass());
        b.enumeration("ControlType", &TOrbControlIA::controlType, controlIATypeType());
        b.wide("ControlName", &TOrbControlIA::controlName);
        b.wide("Action", &TOrbControlIA::action);
        b.wide("Parameter", &TOrbControlIA::parameter);
        return b.build();
    }();
    return info;
}

namespace {

// The class each kind of target names; classes derived from it count too.
const char* targetClass(TOrbControlIAType kind) {
    using enum TOrbControlIAType;
    // iatNone and any kind not listed give nullptr, which makes FindInteractionTarget give up
    // before scanning.
    switch (kind) {
        case iatImage: return "TOrbImage";
        case iatTextBox: return "TOrbTextBox";
        case iatRichText: return "TOrbRichEdit";
        case iatMusicPlayer: return "TOrbAudierePlayer";
        case iatFlash: return "TOrbFlash";
        case iatWebBrowser: return "TOrbWebBrowser";
        case iatMediaPlayer: return "TOrbMediaPlayer";
        case iatPDFViewer: return "TOrbPDFViewer";
        default: return nullptr;
    }
}

bool isKindOf(const ClassInfo& info, std::string_view className) {
    // Walks up the parent links until a null parent, so a class derived from the named one matches
    // too.
    for (const ClassInfo* c = &info; c; c = c->parent)
        if (c->name == className) return true;
    return false;
}

// The control's published IAName, read by name as any property.
bool hasInteractionName(const Control& control, const std::wstring& name) {
    const PropInfo* property = control.classInfo().findProperty("IAName");
    // A control without an IAName property, or one whose property has no getter, never matches.
    if (!property || !property->get) return false;
    Scalar value = property->get(control);
    // A value of any other type than a wide string counts as no match.
    const auto* text = std::get_if<std::wstring>(&value);
    return text && *text == name;
}

}  // namespace

Control* FindInteractionTarget(const TOrbControlIA& record, const Control& clicked) {
    const char* className = targetClass(record.controlType);
    // An unknown kind, an empty name or a clicked control with no parent all yield no target.
    if (!className || record.controlName.empty() || !clicked.parent()) return nullptr;
    for (Control* c : clicked.parent()->controls())
        if (isKindOf(c->classInfo(), className) && hasInteractionName(*c, record.controlName)) return c;
    return nullptr;
}

void ExecuteControlIA(TOrbControlIA& record, TOrbActionControl& clicked) {
    Control* target = FindInteractionTarget(record, clicked);
    if (!target) return;
    // The verb is only lowered once a target exists; with no target the record stays as it was.
    record.action = lowerAscii(record.action);
    // A found target that is not an InteractionTarget is passed over silently.
    if (auto* driven = dynamic_cast<InteractionTarget*>(target)) driven->interact(record.action, record.parameter);
}

}  // namespace orb
