#pragma once
// The type record of a component class: its name, how to make one, which per-frame hooks it overrides
// and its designer fields. AddComponent and Instantiate work through it; the data layer names the
// records that data files may use (platform/data/ComponentRegistry.h, CD_COMPONENT).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

namespace platform {

// The bare class name of a type ("KitHealth"), as data files and logs use it.
std::string DemangledName(const std::type_info& t);

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    void* (*toObject)(Component*) = nullptr;
    const void* (*toConstObject)(const Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::uint8_t callbacks = 0;
    bool registered = false;  // may be named in data files

    const FieldInfo* FindField(std::string_view field) const;
    void ReadField(const FieldInfo& f, Component* c, const nlohmann::json& j, ReadContext& ctx) const {
        f.read(toObject(c), j, ctx);
    }
    // Copies every registered field, remapping references into the cloned tree.
    void CopyFields(const Component& src, Component& dst, CloneContext& ctx) const;
};

// The type record of T, made on first use; registration gives it a name for data files.
template <class T>
ComponentType& TypeOf() {
    static ComponentType* type = [] {
        static ComponentType t;
        t.name = DemangledName(typeid(T));
        t.type = typeid(T);
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.toObject = [](Component* c) -> void* { return static_cast<T*>(c); };
        t.toConstObject = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
        if constexpr (HasFields<T>) t.fields = CollectFields<T>();
        t.callbacks = CallbacksOf<T>();
        return &t;
    }();
    return *type;
}

}  // namespace platform
