#pragma once
// Position, rotation and scale in a hierarchy with ordered children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkChanged();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        MarkChanged();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkChanged();
    }
    void SetLocalEulerAngles(const Vec3& e) {
        localRotation_ = QuatFromEuler(e);
        MarkChanged();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    // Turns the transform so that its forward axis points along dir.
    void SetForward(const Vec3& dir);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;

    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0)) {
        LookAt(target.position(), worldUp);
    }
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float angleDegrees, Space relativeTo = Space::Self);
    void Translate(const Vec3& delta, Space relativeTo = Space::Self);

    Transform* parent() const { return parent_; }
    Transform* root();
    // Moves this transform under p (nullptr: to its scene's roots). With worldPositionStays the world
    // pose is kept; otherwise the local pose is kept.
    void SetParent(Transform* p, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* other) const;
    // Child by slash-separated path of names ("Body/Wheel FL"), or nullptr.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Change stamps, so that systems mirroring poses (physics) skip transforms nobody moved: every
    // pose or parent change takes the next value of a global counter.
    static std::uint64_t changeCounter() { return s_changeCounter; }
    // Latest stamp of this transform and its ancestors.
    std::uint64_t lastChangeInHierarchy() const;

private:
    void MarkChanged() { changedAt_ = ++s_changeCounter; }
    static inline std::uint64_t s_changeCounter = 0;
    std::uint64_t changedAt_ = 0;

    friend class Engine;
    friend class GameObject;
    friend struct ObjectTree;
    // Describes the designer fields below; it lives with the value readers (platform/data).
    friend struct TransformFields;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace platform
