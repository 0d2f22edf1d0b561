#pragma once
// Tyre force coefficient against slip: rising to the extremum, easing to the asymptote, flat beyond.
// The value is a multiple of the wheel's load; stiffness scales the whole curve.
#include "platform/data/Fields.h"

namespace platform {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;

    // Coefficient for a slip of either sign (the result has no sign).
    float Evaluate(float slip) const;
    // The largest coefficient the curve reaches.
    float Peak() const;

    bool operator==(const WheelFrictionCurve&) const = default;
    static void Fields(FieldList<WheelFrictionCurve>& f);
};

}  // namespace platform
