#include "hosts/HostedView.h"

#include "actions/ActionSystem.h"
#include "actions/OrbEscape.h"
#include "app/OrbForm.h"

namespace orb {

HostedView::~HostedView() {
    // The window goes first, while the component it holds is still there to be let go of.
    setPeer(nullptr);
}

std::wstring HostedView::missingMessage() const { return UnescapeText(effectiveText(missingTextId())); }

void HostedView::openDownloadPage() {
    if (designMode()) return;
    TOrbForm* f = form();
    ActionSystem* system = f ? f->actionSystem() : nullptr;
    if (system) system->shellExecute(L"open", downloadAddress(), L"", L"", 1 /* shown normally */);
}

void HostedView::adoptHosted(std::unique_ptr<HostedControl> control) { hosted_ = std::move(control); }

TOrbForm* HostedView::form() const {
    if (TOrbForm* f = formOf(*this)) return f;
    return dynamic_cast<TOrbForm*>(owner());
}

}  // namespace orb
