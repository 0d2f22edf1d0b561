/*
 * Stores only the local pose and derives world values by walking up the parents on each call, so
 * moving a parent needs no update of its children. World setters convert their input into the
 * parent's space and then stamp the change. Sibling order lives in the parent's child list or, for
 * a root, in the list the engine returns; parent changes go through the engine.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// Multiplies scales per axis and ignores rotation. Under a parent scaled (2,1,1), a child turned
// 90 degrees about z still reports (2,1,1), though its own x axis lies along the parent's unscaled
// y.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}

void Transform::SetRotation(const Quat& q) {
    // Solves parent * local = q for local; normalizing keeps rounding errors from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    MarkChanged();
}

// A move stamps only the transform itself, so ancestors must be checked to notice that a parent
// moved this one.
std::uint64_t Transform::lastChangeInHierarchy() const {
    std::uint64_t latest = changedAt_;
    for (const Transform* t = parent_; t; t = t->parent_) latest = std::max(latest, t->changedAt_);
    return latest;
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const Vec3& dir) {
    if (glm::length(dir) < 1e-6f) return;
    LookAt(position() + dir);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    Vec3 r = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(r) : r;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    // Undoes the outermost ancestor first, the reverse of TransformPoint, then removes
    // translation, rotation and scale in that order.
    const Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Vec3 unrotated = glm::inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to 0 has no inverse; 0 keeps infinities and NaN out of the local position.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    Vec3 r = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(r) : r;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    // An up vector parallel to dir leaves the roll undefined. With the default up, dir is then
    // nearly vertical, so z is a usable substitute.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // quatLookAtRH looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtRH(-dir, up));
}

void Transform::Rotate(const Vec3& e, Space relativeTo) {
    const Quat q = QuatFromEuler(e);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world branch
        // multiplies on the left of the world rotation.
        localRotation_ = glm::normalize(localRotation_ * q);
        MarkChanged();
    } else {
        SetRotation(q * rotation());
    }
}

// The axis may have any length except zero, which cannot be normalized.
void Transform::Rotate(const Vec3& axis, float angle, Space relativeTo) {
    const Quat q = glm::angleAxis(angle * kDeg2Rad, glm::normalize(axis));
    if (relativeTo == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * q);
        MarkChanged();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Translate(const Vec3& d, Space relativeTo) {
    // TransformDirection only rotates, so a Self move covers the length of d whatever the scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(d) : d));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    Engine::Get().Reparent(*this, p, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : Engine::Get().RootsOf(*gameObject());
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : Engine::Get().RootsOf(*gameObject());
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so index is the final place: in A, B, C, moving A to 2 gives B,
    // C, A. SetAsLastSibling relies on this clamp for its oversized index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

// An empty path returns this transform. The first child matching a name is final: with two
// children "A", "A/B" fails if only the second has a "B".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // Iterates over a copy because reparenting takes each child out of children_.
    const auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace platform
