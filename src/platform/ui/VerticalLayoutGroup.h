#pragma once
// Lays out its active children top to bottom.
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool isVertical() const override { return true; }
};

}  // namespace platform
