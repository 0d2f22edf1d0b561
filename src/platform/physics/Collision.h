#pragma once
// What OnCollisionEnter receives: the other side of a new contact.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // pointing away from the other collider, towards the receiver
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, nullptr when static
    Transform* transform = nullptr;
    // The other side's velocity minus the receiver's, just before the contact.
    Vec3 relativeVelocity{0, 0, 0};
    // Total impulse the contact applied to the receiver during the step (newton seconds).
    Vec3 impulse{0, 0, 0};
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

}  // namespace platform
