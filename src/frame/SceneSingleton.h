#pragma once
// A service that belongs to one scene and dies with it. The next copy that wakes after an unload finds the
// old one absent and registers itself; a second copy alongside a live one removes its whole object.
#include "platform/core/Engine.h"

namespace game {

template <class T>
class SceneSingleton : public platform::Component {
public:
    static T* instance() { return instance_.get(); }
    static void SetInstance(T* value) { instance_ = value; }

    void Awake() override { WakeUp(); }

protected:
    bool WakeUp() {
        if (instance_) {
            platform::Destroy(gameObject());
            return false;
        }
        instance_ = static_cast<T*>(this);
        return true;
    }

private:
    static inline platform::Ref<T> instance_;
};

}  // namespace game
