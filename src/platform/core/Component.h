#pragma once
// A behaviour attached to a GameObject. Every lifecycle hook is virtual and empty by default.
#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;
struct ObjectTree;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    // Disabling calls OnDisable and stops updates; sequences started on this component keep running.
    void SetEnabled(bool value);
    // Enabled, on an active object, and OnEnable has run.
    bool isActiveAndEnabled() const { return running_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts a sequence at once (it runs until its first wait). Refused with a warning on inactive objects.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    const ComponentType* type() const { return type_; }
    std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend struct ComponentType;
    friend ObjectTree CloneTree(const GameObject&);

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable has run and OnDisable has not
    bool inStartQueue_ = false;
    bool destroying_ = false;
    std::uint8_t callbacks_ = 0;  // which per-frame hooks the class overrides
    int slots_[3] = {-1, -1, -1};
    int sequenceCount_ = 0;
};

// Per-frame hooks a class overrides, so that the engine only walks components that have them.
enum ComponentCallback : std::uint8_t {
    kCallsFixedUpdate = 1,
    kCallsUpdate = 2,
    kCallsLateUpdate = 4,
};

template <class T>
constexpr std::uint8_t CallbacksOf() {
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallsLateUpdate;
    return m;
}

}  // namespace platform
