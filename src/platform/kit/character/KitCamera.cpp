/*
 * Keeps an orbiting view on a target. LateUpdate turns mouse movement and the heading of a
 * followed transform into Yaw and Pitch, eases the pivot toward the target, derives the camera
 * position from pivot, orbit and state, and lets wall collision shorten it before the shake is
 * added. The smooth-move methods approach the same state positions step by step for callers that
 * move the rig themselves. Yaw and Pitch are the shared state behind both paths, so they must be
 * up to date before a position is computed.
 */
#include "platform/kit/character/KitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitCameraShaker.h"
#include "platform/physics/CameraBoom.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

void KitCameraState::Fields(FieldList<KitCameraState>& f) {
    f("StateName", &KitCameraState::StateName);
    f("PivotOffset", &KitCameraState::PivotOffset);
    f("Distance", &KitCameraState::Distance);
    f("ShoulderOffset", &KitCameraState::ShoulderOffset);
}

void KitCamera::Fields(FieldList<KitCamera>& f) {
    f("target", &KitCamera::target);
    f("cameraTransform", &KitCamera::cameraTransform);
    f("CameraStates", &KitCamera::CameraStates);
    f("shaker", &KitCamera::shaker);
    f("UseInput", &KitCamera::UseInput);
    f("Sensitivity", &KitCamera::Sensitivity);
    f("MinPitch", &KitCamera::MinPitch);
    f("MaxPitch", &KitCamera::MaxPitch);
    f("Yaw", &KitCamera::Yaw);
    f("Pitch", &KitCamera::Pitch);
    f("FollowSpeed", &KitCamera::FollowSpeed);
    f("HeadingFollowSpeed", &KitCamera::HeadingFollowSpeed);
    f("HeadingFollowDelay", &KitCamera::HeadingFollowDelay);
    f("HeadingFollowMinSpeed", &KitCamera::HeadingFollowMinSpeed);
    f("CollisionRadius", &KitCamera::CollisionRadius);
    f("MinDistance", &KitCamera::MinDistance);
    f("HideTargetDistance", &KitCamera::HideTargetDistance);
    f("CollisionLayers", &KitCamera::CollisionLayers);
}
CD_COMPONENT(KitCamera);

namespace {
const KitCameraState& FallbackState() {
    static const KitCameraState s;
    return s;
}
// Fraction of the remaining gap to close in this step. The exponential makes the motion
// independent of the frame rate: speed 12 at 1/60 s gives about 0.18, and two half steps leave the
// same gap as one whole step. A speed of 0 or less gives 1, a snap.
float Approach(float dt, float speed) {
    return speed <= 0 ? 1.0f : 1.0f - std::exp(-speed * dt);
}
}  // namespace

Transform* KitCamera::Camera() const {
    return cameraTransform ? cameraTransform.get() : transform();
}

void KitCamera::Start() {
    if (!shaker && cameraTransform) shaker = cameraTransform->GetComponent<KitCameraShaker>();
    if (CameraStates.empty()) CameraStates.push_back(KitCameraState{});
    SnapToTarget();
}

// A target that has not chosen a state gets state 0. The clamp covers a stored index left too high
// by a list that has since shrunk, and yields 0 for an empty list, which CurrentCameraState
// catches before indexing.
int KitCamera::currentStateIndex() const {
    int index = noTargetState_;
    if (Transform* t = target.get()) {
        auto it = stateByTarget_.find(t->GetInstanceID());
        index = it == stateByTarget_.end() ? 0 : it->second;
    }
    return std::clamp(index, 0, std::max(0, static_cast<int>(CameraStates.size()) - 1));
}

const KitCameraState& KitCamera::CurrentCameraState() const {
    if (CameraStates.empty()) return FallbackState();
    return CameraStates[static_cast<std::size_t>(currentStateIndex())];
}

void KitCamera::SetTarget(Transform* newTarget) {
    target = newTarget;
}

bool KitCamera::SetCameraState(const std::string& stateName) {
    for (std::size_t i = 0; i < CameraStates.size(); ++i) {
        if (CameraStates[i].StateName != stateName) continue;
        if (Transform* t = target.get()) {
            stateByTarget_[t->GetInstanceID()] = static_cast<int>(i);
        } else {
            noTargetState_ = static_cast<int>(i);
        }
        return true;
    }
    Log::Warning("{}: no camera state named '{}'", name(), stateName);
    return false;
}

// Pitch is applied first, about X, and yaw after it, about the world's Y, so the view does not
// roll. Positive pitch looks down: at 90 the forward axis (0, 0, 1) becomes (0, -1, 0).
Quat KitCamera::Orbit() const {
    return glm::angleAxis(Yaw * kDeg2Rad, Vec3(0, 1, 0)) * glm::angleAxis(Pitch * kDeg2Rad, Vec3(1, 0, 0));
}

Vec3 KitCamera::GetStatePivotPosition() const {
    const Transform* t = target.get();
    return (t ? t->position() : transform()->position()) + CurrentCameraState().PivotOffset;
}

Vec3 KitCamera::GetStateCameraPosition() const {
    const KitCameraState& s = CurrentCameraState();
    return GetStatePivotPosition() + Orbit() * (s.ShoulderOffset + Vec3(0, 0, -s.Distance));
}

void KitCamera::MovePivotSmooth(float speed) {
    if (alignOnReturn_) AlignToView();
    const Vec3 p = transform()->position();
    transform()->SetPosition(p + (GetStatePivotPosition() - p) * Approach(Time::deltaTime(), speed));
}

void KitCamera::MoveCameraSmooth(float speed) {
    // Has to come before the wanted position is computed, because that position depends on Yaw and
    // Pitch.
    if (alignOnReturn_) AlignToView();
    Transform* cam = Camera();
    const float t = Approach(Time::deltaTime(), speed);
    const Vec3 p = cam->position();
    const Vec3 wanted = CollideCamera(GetStatePivotPosition(), GetStateCameraPosition());
    cam->SetPosition(p + (wanted - p) * t);
    cam->SetRotation(glm::slerp(cam->rotation(), Orbit(), t));
}

// Inverts Orbit: the forward vector's y is -sin(pitch), and its x and z stand in the ratio
// sin(yaw) to cos(yaw). A view straight up or down has no horizontal part to read a heading from,
// so Yaw is kept. The inner clamp stops rounding just past 1 from making asin return NaN.
void KitCamera::AlignToView() {
    alignOnReturn_ = false;
    const Vec3 f = Camera()->forward();
    if (f.x * f.x + f.z * f.z > 1e-6f) Yaw = std::atan2(f.x, f.z) * kRad2Deg;
    Pitch = std::clamp(std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * kRad2Deg, MinPitch, MaxPitch);
}

void KitCamera::OnEnable() {
    Input::RequestCursorLock(this, UseInput);
}

void KitCamera::OnDisable() {
    // LateUpdate does not run while disabled, so renderers left hidden here would stay hidden.
    ShowTarget(true);
    alignOnReturn_ = true;
    Input::RequestCursorLock(this, false);
}

KitCamera::~KitCamera() {
    Input::RequestCursorLock(this, false);
}

void KitCamera::SnapToTarget() {
    const Vec3 pivot = GetStatePivotPosition();
    // The pivot moves first, since a camera that is its child would be dragged along if it had
    // been placed already.
    if (Camera() != transform()) transform()->SetPosition(pivot);
    Transform* cam = Camera();
    cam->SetPosition(CollideCamera(pivot, GetStateCameraPosition()));
    cam->SetRotation(Orbit());
}

// Pulls the camera in front of the first wall between the pivot and where it wants to be, and out of
// whatever holds the pivot (the train the target sits in); the target's own colliders do not count.
Vec3 KitCamera::CollideCamera(const Vec3& pivot, const Vec3& desired) const {
    CameraBoom boom;
    boom.layers = CollisionLayers;
    boom.radius = CollisionRadius;
    boom.minDistance = MinDistance;
    boom.ignoreRoot = target ? target->root() : nullptr;
    return boom.Place(pivot, desired);
}

void KitCamera::FollowHeading(float dt, bool looked) {
    Transform* h = headingTarget.get();
    if (!h) {
        // Forgetting the last position keeps the gap between an old and a new heading target from
        // being read as speed.
        headingKnown_ = false;
        return;
    }
    sinceLook_ = looked ? 0 : sinceLook_ + dt;
    const Vec3 at = h->position();
    const float moved =
        headingKnown_ && dt > 0 ? glm::length(Vec2(at.x - headingFrom_.x, at.z - headingFrom_.z)) / dt : 0;
    headingFrom_ = at;
    headingKnown_ = true;
    const Vec3 f = h->forward();
    if (sinceLook_ < HeadingFollowDelay || moved < HeadingFollowMinSpeed || f.x * f.x + f.z * f.z < 1e-6f)
        return;
    const float wanted = std::atan2(f.x, f.z) * kRad2Deg;
    // The remainder is the short way round, within -180 to 180: from a Yaw of 350 to a wanted 10
    // it is 20, not -340.
    const float turn = std::remainder(wanted - Yaw, 360.0f);
    Yaw += turn * Approach(dt, HeadingFollowSpeed);
}

void KitCamera::LateUpdate() {
    // While the rig runs, Yaw and Pitch are its own again, so a smooth move made now must not
    // overwrite them from the view.
    alignOnReturn_ = false;
    Input::RequestCursorLock(this, UseInput);
    bool looked = false;
    // Pointing at an open panel (a phone over the running game) does not turn the view.
    if (UseInput && !Input::pointerTakenByUi()) {
        const float dx = Input::GetAxis("Mouse X"), dy = Input::GetAxis("Mouse Y");
        Yaw += dx * Sensitivity;
        Pitch -= dy * Sensitivity;
        looked = dx != 0 || dy != 0;
    }
    const float dt = Time::deltaTime();
    FollowHeading(dt, looked);
    // Keeps Yaw small, so that float precision does not suffer after many turns. The sign stays:
    // -370 becomes -10.
    Yaw = std::fmod(Yaw, 360.0f);
    Pitch = std::clamp(Pitch, MinPitch, MaxPitch);
    Transform* cam = Camera();
    Vec3 pivot = GetStatePivotPosition();
    if (cam != transform()) {
        const Vec3 p = transform()->position();
        // Only the pivot is eased. The camera is placed rigidly from it below, so looking around
        // has no lag.
        pivot = p + (pivot - p) * Approach(dt, FollowSpeed);
        transform()->SetPosition(pivot);
    }
    const KitCameraState& s = CurrentCameraState();
    const Vec3 desired = pivot + Orbit() * (s.ShoulderOffset + Vec3(0, 0, -s.Distance));
    Vec3 placed = CollideCamera(pivot, desired);
    // Measured before the shake is added, so a wobble around the threshold cannot make the target
    // flicker.
    ShowTarget(glm::distance(placed, pivot) >= HideTargetDistance);
    if (KitCameraShaker* sh = shaker.get()) placed += Orbit() * sh->currentOffset();
    cam->SetPosition(placed);
    cam->SetRotation(Orbit());
}

// hidden_ holds just the renderers switched off here, so showing does not turn on one that was
// already disabled. Hiding again skips disabled renderers and thus adds no duplicates, and
// restoring goes by the list, so it still works after the target has changed.
void KitCamera::ShowTarget(bool show) {
    if (show) {
        for (const Ref<MeshRenderer>& r : hidden_)
            if (MeshRenderer* m = r.get()) m->SetEnabled(true);
        hidden_.clear();
        return;
    }
    const Transform* t = target.get();
    if (!t) return;
    // Each frame, so that what the target shows meanwhile (a weapon taken, an outfit put on) is hidden too.
    for (MeshRenderer* m : t->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
        if (!m->enabled()) continue;
        m->SetEnabled(false);
        hidden_.emplace_back(m);
    }
}

}  // namespace platform
