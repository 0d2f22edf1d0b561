#pragma once
// A loaded scene: a name, a build index and its root objects in order.
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Transform;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::string path;
    bool isLoaded = false;
    int handle = 0;

    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t rootCount() const { return roots.size(); }
    // Object by path of names from a root, "Canvas/Menu/Play".
    GameObject* FindPath(std::string_view path) const;

    std::vector<Transform*> roots;
};

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in progress. Finishes in the order operations were begun.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    float progress = 0;
};

}  // namespace platform
