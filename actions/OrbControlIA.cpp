#include "actions/OrbControlIA.h"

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

void ExecuteControlIA(TOrbControlIA&, TOrbActionControl&) {
    // The controls it drives (image, text boxes, music player, hosted views)
    // have no operations yet: until they do, the action does nothing.
}

}  // namespace orb
