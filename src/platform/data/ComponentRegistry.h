#pragma once
// The component types the data files may name: a class's .cpp registers it with CD_COMPONENT. Includes
// what a class's Fields definition needs.
#include <string_view>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/data/Fields.h"

namespace platform {

class ComponentRegistry {
public:
    static const ComponentType* Find(std::string_view name);
    static void Register(ComponentType& type);
    static std::vector<const ComponentType*> All();
};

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
