/*
 * Keeps one process-wide hint appearance record and one hint timing record, each made on first
 * use, and fills them from a form's hint properties.
 */
#include "app/HintAppearance.h"

#include "app/OrbForm.h"

namespace orb {

HintAppearance& hintAppearance() {
    static HintAppearance record;
    return record;
}

HintTiming& hintTiming() {
    static HintTiming timing;
    return timing;
}

void writeHintAppearance(const TOrbForm& form) {
    HintAppearance& r = hintAppearance();
    r.direction = form.hintDirection;
    r.borderColor = form.hintBorderColor;
    r.faceColor = form.hintColor;
    r.shadowColor = form.hintShadowColor;
    r.shadowOffset = form.hintShadowOffset;
    r.font.assign(form.hintFont);
    r.backgroundStyle = form.hintBGStyle;
    r.gradientStyle = form.hintGradStyle;
    r.gradientBegin = form.hintGradBeginColor;
    r.gradientEnd = form.hintGradEndColor;
    r.pictureClass = form.hintBGImage.graphicClassName();
    // With no graphic, the picture bytes are empty.
    r.pictureBytes = form.hintBGImage.graphic() ? form.hintBGImage.graphic()->fileBytes() : std::vector<uint8_t>{};
    r.opacity = form.hintOpacity();
}

void ApplyHintSettings(const TOrbForm& form) {
    HintTiming& t = hintTiming();
    bool design = form.designMode();
    // In design mode, fixed values of 500 and 2500 replace the form's pauses and the program's own
    // hint window stays off, which also makes shortPause 50 rather than 100.
    t.pause = design ? 500 : form.custHintPause;
    t.hidePause = design ? 2500 : form.custHintHidePause;
    t.programHintWindow = form.useCustomizedHint && !design;
    t.shortPause = t.programHintWindow ? 100 : 50;
}

}  // namespace orb
