/*
 * Blends listed parts between their recorded rest placement and a posed one, following a bool on
 * the animator. Start records the rest values, then each late update moves one shared weight
 * towards 0 or 1 and applies it to the parts. Rotation is left alone.
 */
#include "platform/kit/character/KitPose.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/Animator.h"

namespace platform {

void KitPosePart::Fields(FieldList<KitPosePart>& f) {
    f("part", &KitPosePart::part);
    f("localPosition", &KitPosePart::localPosition);
    f("localScale", &KitPosePart::localScale);
}

void KitPose::Fields(FieldList<KitPose>& f) {
    f("animator", &KitPose::animator);
    f("parameter", &KitPose::parameter);
    f("parts", &KitPose::parts);
    f("blendTime", &KitPose::blendTime);
}
CD_COMPONENT(KitPose);

// Before the first frame, so that parts set up in code after the component was added are seen too.
void KitPose::Start() {
    if (!animator) animator = GetComponentInParent<Animator>();
    if (!animator) Log::Warning("KitPose on '{}': no animator to follow", gameObject()->name);
    rest_.clear();
    for (const KitPosePart& p : parts) {
        const Transform* t = p.part.get();
        // An empty part still gets an entry, because rest_ and parts are matched by index.
        rest_.push_back(t ? Rest{t->localPosition(), t->localScale()} : Rest{Vec3(0), Vec3(1)});
    }
}

void KitPose::LateUpdate() {
    const Animator* a = animator.get();
    const float target = a && a->GetBool(parameter) ? 1.0f : 0.0f;
    // Once the blend is done the parts are no longer written.
    if (weight_ == target) return;
    const float step = blendTime > 0 ? Time::deltaTime() / blendTime : 1.0f;
    // Clamping lands exactly on the target, which the equality test above needs. With blendTime
    // 0.3 and 0.1 s frames the weight goes 0, 0.33, 0.67, 1; a change midway turns back from the
    // current weight.
    weight_ = target > weight_ ? std::min(target, weight_ + step) : std::max(target, weight_ - step);
    Apply();
}

void KitPose::Apply() {
    // Parts added after Start have no rest entry and are skipped.
    for (std::size_t i = 0; i < parts.size() && i < rest_.size(); ++i) {
        Transform* t = parts[i].part.get();
        if (!t) continue;
        t->SetLocalPosition(glm::mix(rest_[i].localPosition, parts[i].localPosition, weight_));
        t->SetLocalScale(glm::mix(rest_[i].localScale, parts[i].localScale, weight_));
    }
}

}  // namespace platform
