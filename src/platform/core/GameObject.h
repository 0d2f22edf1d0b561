#pragma once
// A named scene object: a Transform and the components attached to it.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;
struct ObjectTree;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an active object in the active scene.
    static GameObject* Create(std::string name = "GameObject");

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Hidden objects are left out of the developer inspector; such objects are made in code.
    bool hideInHierarchy = false;
    bool dontSave = false;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // Scene object of a loaded scene (not a template, not destroyed).
    bool inWorld() const { return inWorld_; }
    // Rank among the engine's objects: older objects rank lower (the order FindObjectsOfType walks).
    std::size_t creationRank() const { return slot_; }

    template <class T>
    T* AddComponent();
    Component* AddComponentOfType(const ComponentType& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Path of names from the scene root, slash-separated.
    std::string Path() const;

private:
    friend class Engine;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool stopAtFirst) const;
    Component* Attach(std::unique_ptr<Component> c, const ComponentType& type);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool inWorld_ = false;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
    std::size_t slot_ = static_cast<std::size_t>(-1);
    friend class Scene;
    friend struct ObjectTree;
    friend ObjectTree CloneTree(const GameObject&);
};

}  // namespace platform

#include "platform/core/GameObject.inl"
