/*
 * Builds the registry of classes the program can make by name. RegisterControlClasses adds the
 * ClassInfo of each control, host and player class it lists, and projectClassRegistry adds the
 * main form's class to those.
 */
#include "app/ControlClasses.h"

#include "actions/OrbThreadTimer.h"
#include "app/OrbForm.h"
#include "controls/OrbButton.h"
#include "controls/OrbCommentShower.h"
#include "controls/OrbCoolButton.h"
#include "controls/OrbCoolLabel.h"
#include "controls/OrbHotLabel.h"
#include "controls/OrbHtmlLabel.h"
#include "controls/OrbImage.h"
#include "controls/OrbShape.h"
#include "hosts/OrbFlash.h"
#include "hosts/OrbMediaPlayer.h"
#include "hosts/OrbPDFViewer.h"
#include "hosts/OrbRichEdit.h"
#include "hosts/OrbScrollText.h"
#include "hosts/OrbTextAnimator.h"
#include "hosts/OrbTextBox.h"
#include "hosts/OrbWebBrowser.h"
#include "media/OrbAudierePlayer.h"

namespace orb {

void RegisterControlClasses(ClassRegistry& registry) {
    for (const ClassInfo* info : {
             &TOrbAudierePlayer::staticClass(), &TOrbButton::staticClass(),
             &TOrbCommentShower::staticClass(), &TOrbCoolButton::staticClass(),
             &TOrbCoolLabel::staticClass(),     &TOrbCoolText::staticClass(),
             &TOrbFlash::staticClass(),         &TOrbGraphicCommentShower::staticClass(),
             &TOrbHotLabel::staticClass(),      &TOrbHtmlLabel::staticClass(),
             &TOrbImage::staticClass(),         &TOrbMediaPlayer::staticClass(),
             &TOrbPDFViewer::staticClass(),     &TOrbRichEdit::staticClass(),
             &TOrbScrollText::staticClass(),    &TOrbShape::staticClass(),
             &TOrbTextAnimator::staticClass(),  &TOrbTextBox::staticClass(),
             &TOrbThreadTimer::staticClass(),   &TOrbWebBrowser::staticClass(),
         })
        registry.add(*info);
}

const ClassRegistry& projectClassRegistry() {
    // The lambda builds the registry once, on the first call; C++ runs this initialization once
    // even when several threads call at the same time. Every later call returns that same
    // registry.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        RegisterControlClasses(r);
        r.add(TfrmMain::staticClass());
        return r;
    }();
    return registry;
}

}  // namespace orb
