#pragma once
// A short camera shake: an offset, in the camera's own axes, that decays to nothing. The camera rig
// (KitCamera) adds it after placing the camera, so the placement itself never drifts.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class FieldList;

class KitCameraShaker : public Component {
public:
    float Frequency = 25;  // wobbles per second

    // Adds a shake of this amplitude (metres) lasting this long; overlapping shakes keep the stronger one.
    void Shake(float amount, float duration);
    bool isShaking() const { return remaining_ > 0; }
    Vec3 currentOffset() const { return offset_; }

    void Update() override;
    static void Fields(FieldList<KitCameraShaker>& f);

private:
    float amount_ = 0;
    float duration_ = 0;
    float remaining_ = 0;
    float phase_ = 0;
    Vec3 offset_{0};
};

}  // namespace platform
