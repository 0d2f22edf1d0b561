/*
 * Each frame turns the player's position into a face of this object's box and stores a line to
 * that face's centre. FaceTowards picks the face, FaceCentre places it in the world, and Update
 * publishes the result through hasLine.
 */
#include "traffic/BoxColliderSide.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"

namespace game {

using namespace platform;

void BoxColliderSide::Fields(FieldList<BoxColliderSide>& f) {
    f("player", &BoxColliderSide::player);
    f("boxCollider", &BoxColliderSide::boxCollider);
}
CD_COMPONENT(BoxColliderSide);

void BoxColliderSide::Awake() {
    if (!boxCollider) boxCollider = GetComponent<BoxCollider>();
}

BoxColliderSide::Face BoxColliderSide::FaceTowards(const Vec3& worldPoint) const {
    // Works in the object's own axes, so the answer turns with it. A local offset of (-3, 1, 2)
    // gives axis 0 with sign -1.
    const Vec3 d = transform()->InverseTransformDirection(worldPoint - transform()->position());
    const Vec3 a = glm::abs(d);
    Face f;
    if (a.x > a.y && a.x > a.z) {
        f.axis = 0;
    } else if (a.y > a.x && a.y > a.z) {
        f.axis = 1;
    } else {
        f.axis = 2;
    }
    f.sign = d[f.axis] < 0 ? -1.0f : 1.0f;
    return f;
}

Vec3 BoxColliderSide::FaceCentre(const Face& face) const {
    Vec3 local = boxCollider ? boxCollider->center : Vec3(0);
    const Vec3 size = boxCollider ? boxCollider->size : Vec3(1);
    // Half the size leads from the centre to the face: centre (0, 1, 0), size z 4, axis 2 and sign
    // -1 give (0, 1, -2).
    local[face.axis] += face.sign * size[face.axis] * 0.5f;
    return transform()->TransformPoint(local);
}

void BoxColliderSide::Update() {
    // Cleared first, so a frame without a player offers no stale line.
    hasLine = false;
    if (!player) {
        // Once per enable rather than every frame: the log is not a place for a flood.
        if (!warned_) Log::Error("Player transform is not assigned.");
        warned_ = true;
        return;
    }
    // Rearms the message, so losing the player again is logged again.
    warned_ = false;
    lineStart = transform()->position();
    lineEnd = FaceCentre(FaceTowards(player->transform()->position()));
    hasLine = true;
}

}  // namespace game
