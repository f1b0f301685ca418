#pragma once
// The system's components behind the hosted views, found by their registered names.
#include <memory>

#include "hosts/HostedObject.h"

namespace orb {

// A component of that kind in our container; none when the system lacks it.
std::unique_ptr<HostedControl> MakeSystemComponent(HostedKind kind);

}  // namespace orb
