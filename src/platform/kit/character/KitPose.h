#pragma once
// A held pose for a figure built of primitives, which has no skeleton for the animator's clips to play
// on: while the animator's bool `parameter` is true each listed part moves to its posed local position
// and scale, and when it turns false the parts go back to where the designer placed them. The change is
// blended over `blendTime` seconds. The player's figure uses it to sit in vehicles ("Seated").
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Animator;
template <class T>
class FieldList;

struct KitPosePart {
    Ref<Transform> part;
    Vec3 localPosition{0};
    Vec3 localScale{1};
    static void Fields(FieldList<KitPosePart>& f);
};

class KitPose : public Component {
public:
    Ref<Animator> animator;  // found on the object or its parents when not set
    std::string parameter = "Seated";
    std::vector<KitPosePart> parts;
    float blendTime = 0.3f;

    // 0 at rest, 1 fully posed.
    float weight() const { return weight_; }

    void Start() override;
    void LateUpdate() override;
    static void Fields(FieldList<KitPose>& f);

private:
    struct Rest {
        Vec3 localPosition;
        Vec3 localScale;
    };
    void Apply();
    std::vector<Rest> rest_;
    float weight_ = 0;
};

}  // namespace platform
