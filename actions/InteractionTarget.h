#pragma once
// A control that control-interaction actions drive: the image, the text and
// rich-text boxes, the music player and the hosted views each map the verbs
// of their kind onto their own operations.
#include <string>
#include <string_view>

namespace orb {

class InteractionTarget {
public:
    virtual ~InteractionTarget() = default;
    // verb in lower case; parameter as the project wrote it. A verb the kind
    // does not know does nothing.
    virtual void interact(std::wstring_view verb, const std::wstring& parameter) = 0;

protected:
    InteractionTarget() = default;
    InteractionTarget(const InteractionTarget&) = default;
    InteractionTarget& operator=(const InteractionTarget&) = default;
};

}  // namespace orb
