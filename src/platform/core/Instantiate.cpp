/*
 * Clones an object tree and puts it into the world, with both public overloads passing through
 * Place. The copy is posed, adopted by the engine, posed again if it must keep a world pose under
 * a parent, and only then woken.
 */
#include "platform/core/Instantiate.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
// position and rotation are given together or both null, as only position is tested.
GameObject* Place(const GameObject* original, Transform* parent, const Vec3* position, const Quat* rotation,
                  bool worldPositionStays) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    ObjectTree tree = CloneTree(*original);
    GameObject* root = tree.root;
    root->name += "(Clone)";
    Transform& t = *root->transform();
    Engine& engine = Engine::Get();
    if (position) {
        // World pose requested: adopt unparented pose first, converted below.
        t.SetLocalPosition(*position);
        t.SetLocalRotation(*rotation);
    }
    // Read while the clone has no parent, so these local values can serve as the world pose
    // restored after adoption.
    const Vec3 worldPos = t.localPosition();
    const Quat worldRot = t.localRotation();
    // Wake only after the pose is final, so Awake sees where the clone stands.
    engine.AdoptTree(std::move(tree), nullptr, parent, false);
    // With neither condition met, the copied local pose stands relative to the parent.
    if (parent && (position || worldPositionStays)) {
        t.SetPosition(worldPos);
        t.SetRotation(worldRot);
    }
    engine.Wake(*root);
    return root;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return Place(original, parent, nullptr, nullptr, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    return Place(original, parent, &position, &rotation, false);
}

}  // namespace platform
