#include "platform/data/ComponentRegistry.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {
std::map<std::string, ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, ComponentType*, std::less<>> r;
    return r;
}
}  // namespace

// The engine's Transform is a core class, and core knows no value readers; its fields (copied into
// clones, shown by the inspector) are described here, before main.
struct TransformFields {
    static bool Describe() {
        FieldList<Transform> f(TypeOf<Transform>().fields);
        f("localPosition", &Transform::localPosition_);
        f("localRotation", &Transform::localRotation_);
        f("localScale", &Transform::localScale_);
        return true;
    }
};
[[maybe_unused]] static const bool transformFieldsDescribed = TransformFields::Describe();

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void ComponentRegistry::Register(ComponentType& type) {
    auto& r = Registry();
    auto [it, added] = r.emplace(type.name, &type);
    if (!added && it->second != &type) {
        Log::Error("two component types registered as '{}'", type.name);
        return;
    }
    type.registered = true;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : Registry()) out.push_back(t);
    return out;
}

}  // namespace platform
