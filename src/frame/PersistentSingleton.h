#pragma once
// A service that exists once for the whole run. The first copy to wake registers itself and survives
// scene loads; any later copy removes its whole object at wake-up.
#include "platform/core/Engine.h"

namespace game {

template <class T>
class PersistentSingleton : public platform::Component {
public:
    // The registered instance, or nullptr (never set, or destroyed).
    static T* instance() { return instance_.get(); }
    static void SetInstance(T* value) { instance_ = value; }

    void Awake() override { WakeUp(); }

protected:
    // The wake-up rule; false when this copy is a duplicate and is being removed. Subclasses with their own
    // Awake call this first and stop on false.
    bool WakeUp() {
        if (instance_) {
            platform::Destroy(gameObject());
            return false;
        }
        instance_ = static_cast<T*>(this);
        platform::DontDestroyOnLoad(gameObject());
        return true;
    }

private:
    static inline platform::Ref<T> instance_;
};

}  // namespace game
