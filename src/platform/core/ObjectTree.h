#pragma once
// An object tree built outside the world (a clone, a prefab template, a scene being loaded), owning its
// objects until the engine adopts them.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

struct ObjectTree {
    GameObject* root = nullptr;
    std::vector<std::unique_ptr<GameObject>> owned;  // pre-order

    // Builds an object (and its Transform) owned by this tree, under parent (nullptr for the root).
    GameObject* Make(std::string name, GameObject* parent);
    // Moves another tree in under parent.
    void Graft(ObjectTree&& other, GameObject* parent);
};

// Deep copy of original's tree with every registered field; references into the tree point at the copy.
ObjectTree CloneTree(const GameObject& original);

}  // namespace platform
