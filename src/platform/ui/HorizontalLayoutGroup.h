#pragma once
// Lays out its active children left to right.
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool isVertical() const override { return false; }
};

}  // namespace platform
