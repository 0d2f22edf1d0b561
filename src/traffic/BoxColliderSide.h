#pragma once
// A debugging aid: finds the face of the object's box collider that points towards the player and keeps
// a line from the object to the middle of that face for the developer views.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class BoxCollider;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class BoxColliderSide : public platform::Component {
public:
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::BoxCollider> boxCollider;  // its own, found when not set

    // The face towards a world point, as the local axis (0 x, 1 y, 2 z) and its sign.
    struct Face {
        int axis = 2;
        float sign = 1;
    };
    Face FaceTowards(const platform::Vec3& worldPoint) const;
    // World middle of a face of the box.
    platform::Vec3 FaceCentre(const Face& face) const;

    // The debug line of the last frame (red, from the object to the face's middle).
    platform::Vec3 lineStart{0, 0, 0}, lineEnd{0, 0, 0};
    bool hasLine = false;

    void Awake() override;
    void Update() override;
    static void Fields(platform::FieldList<BoxColliderSide>& f);

private:
    bool warned_ = false;
};

}  // namespace game
