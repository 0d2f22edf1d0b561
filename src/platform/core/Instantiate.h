#pragma once
// Cloning object trees into the world.
#include "platform/core/Engine.h"
#include "platform/core/ObjectTree.h"

namespace platform {

// Deep copy of original (a scene object or a prefab template) placed under parent, or at the root of the
// active scene. The copy's root is named after the original with "(Clone)" appended and wakes at once.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const Ref<GameObject>& original, Transform* parent = nullptr) {
    return Instantiate(original.get(), parent);
}
inline GameObject* Instantiate(const Ref<GameObject>& original, const Vec3& position, const Quat& rotation,
                               Transform* parent = nullptr) {
    return Instantiate(original.get(), position, rotation, parent);
}

// Clones the component's object and returns the clone's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vec3& position,
                                                        const Quat& rotation, Transform* parent = nullptr) {
    if (!original) return nullptr;
    const GameObject* go = original->gameObject();
    // The matching component is found by its position among the object's components.
    std::size_t index = 0;
    for (; index < go->components().size(); ++index) {
        if (go->components()[index].get() == original) break;
    }
    GameObject* clone = Instantiate(go, position, rotation, parent);
    if (!clone || index >= clone->components().size()) return nullptr;
    return dynamic_cast<T*>(clone->components()[index].get());
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const Ref<T>& original, const Vec3& position,
                                                        const Quat& rotation, Transform* parent = nullptr) {
    return Instantiate(original.get(), position, rotation, parent);
}

}  // namespace platform
