#pragma once
// Base of everything a scene holds, and Ref<T>, the handle that reads absent once its target is gone.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique per run, increasing in creation order.
    std::uint64_t GetInstanceID() const { return id_; }
    // False once destroyed; every Ref to it then reads absent.
    bool IsAlive() const { return alive_ != nullptr; }
    std::weak_ptr<const char> AliveToken() const { return alive_; }
    // How many objects have been destroyed so far in the run, so that a system mirroring objects can tell
    // cheaply that none of its own has gone since it last looked.
    static std::uint64_t destroyedCount() { return s_destroyed; }

protected:
    // Called by the engine when the destruction takes effect.
    void MarkDestroyed() {
        alive_.reset();
        ++s_destroyed;
    }
    friend class Engine;

private:
    static inline std::uint64_t s_destroyed = 0;
    std::shared_ptr<const char> alive_;
    std::uint64_t id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.get()); }

    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !alive_.expired(); }
    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            alive_ = static_cast<const Object*>(target)->AliveToken();
        } else {
            alive_.reset();
        }
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    // A set but destroyed reference compares equal to an empty one, as a presence test would.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

    // The stored pointer even if dead; only for identity bookkeeping, never dereferenced.
    T* RawUnchecked() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> alive_;
};

// Presence test that treats destroyed objects as absent, for raw pointers that may dangle within a call.
template <class T>
bool IsPresent(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace platform
