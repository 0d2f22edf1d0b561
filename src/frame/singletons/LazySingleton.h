#pragma once
// A service found, or made, on first access.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

template <class T>
class LazySingleton : public platform::Component {
public:
    // Never nullptr: the first live T in the loaded scenes, or a new one on a hidden, unnamed object.
    static T* instance() {
        if (_instance) return _instance.get();
        const std::vector<T*> found = platform::FindObjectsOfType<T>();
        if (!found.empty()) {
            _instance = found.front();
            if (found.size() > 1) {
                platform::Log::Error("There is more than one {} in the scene.",
                                     platform::DemangledName(typeid(T)));
            }
        }
        if (!_instance) {
            platform::GameObject* go = platform::GameObject::Create("");
            go->hideInHierarchy = true;
            go->dontSave = true;
            _instance = go->AddComponent<T>();
        }
        return _instance.get();
    }

private:
    static inline platform::Ref<T> _instance;
};

}  // namespace game
