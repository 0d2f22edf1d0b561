#pragma once
// Template members of GameObject and Component.
#include "platform/core/ComponentType.h"

namespace platform {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool stopAtFirst) const {
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return;
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (stopAtFirst) return;
        }
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, stopAtFirst);
        if (stopAtFirst && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->template GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->template GetComponentInParent<T>();
}

}  // namespace platform
