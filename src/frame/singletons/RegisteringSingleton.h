#pragma once
// A service that exists once and registers itself at wake-up: the first copy to wake becomes the
// instance; any later copy removes its whole object, silently. Persistent ones also survive scene loads.
#include "platform/core/Engine.h"

namespace game {

template <class T, bool Persistent>
class RegisteringSingleton : public platform::Component {
public:
    // The registered instance, or nullptr (never set, or destroyed with its scene).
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
        if constexpr (Persistent) platform::DontDestroyOnLoad(gameObject());
        return true;
    }

private:
    static inline platform::Ref<T> instance_;
};

}  // namespace game
