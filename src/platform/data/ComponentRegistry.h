#pragma once
// The component types the data files may name, with their factories and fields.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Fields.h"

namespace platform {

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

class ComponentRegistry {
public:
    static const ComponentType* Find(std::string_view name);
    static void Register(ComponentType& type);
    static std::vector<const ComponentType*> All();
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

template <class T>
bool RegisterComponent(const char* name) {
    ComponentType& t = TypeOf<T>();
    t.name = name;
    ComponentRegistry::Register(t);
    return true;
}

}  // namespace platform

// Registers a component class under its own name; put it in the class's .cpp inside its namespace.
#define CD_COMPONENT(T) \
    [[maybe_unused]] static const bool cd_component_registered_##T = ::platform::RegisterComponent<T>(#T)
