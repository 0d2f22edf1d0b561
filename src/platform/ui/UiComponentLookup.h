#pragma once
// Component look-ups for the per-frame UI walks. The UI classes are concrete, so comparing the component
// type record is enough and avoids a dynamic_cast per component per object per walk.
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace platform::ui_detail {

template <class T>
bool IsExactly(const Component& c) {
    return c.type() == &TypeOf<T>();
}

// The component as T when it is exactly a T, else null.
template <class T>
const T* As(const Component& c) {
    return IsExactly<T>(c) ? static_cast<const T*>(&c) : nullptr;
}

template <class T>
T* FindExact(const GameObject& go) {
    const ComponentType* want = &TypeOf<T>();
    for (const auto& c : go.components()) {
        if (c->type() == want) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace platform::ui_detail
