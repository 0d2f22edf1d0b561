/*
 * Turns tyre slip into a force coefficient with a piecewise curve, a parabola up to the extremum
 * and a smooth blend down to a flat tail.
 */
#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    const float k = std::max(0.0f, stiffness);
    // Handled first, since the rise below divides by extremumSlip.
    if (extremumSlip <= 0) return k * (s < asymptoteSlip ? extremumValue : asymptoteValue);
    if (s <= extremumSlip) {
        // Linear at first (a proper cornering stiffness), rounding into the extremum.
        const float t = s / extremumSlip;
        // The slope falls to zero at the extremum: with the defaults, slip 0.2 gives t = 0.5 and a
        // coefficient of 0.75.
        return k * extremumValue * t * (2 - t);
    }
    if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return k * asymptoteValue;
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    // Smoothstep is flat at both ends, so the blend joins without a kink.
    const float smooth = t * t * (3 - 2 * t);
    return k * (extremumValue + (asymptoteValue - extremumValue) * smooth);
}

float WheelFrictionCurve::Peak() const {
    return std::max(0.0f, stiffness) * std::max(extremumValue, asymptoteValue);
}

void WheelFrictionCurve::Fields(FieldList<WheelFrictionCurve>& f) {
    f("extremumSlip", &WheelFrictionCurve::extremumSlip);
    f("extremumValue", &WheelFrictionCurve::extremumValue);
    f("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    f("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    f("stiffness", &WheelFrictionCurve::stiffness);
}

}  // namespace platform
