#include "platform/data/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/core/Log.h"

namespace platform {

std::string DemangledName(const std::type_info& t) {
    int status = 0;
    char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && s ? s : t.name();
    std::free(s);
    // Data files and logs use the bare class name.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

namespace {
std::map<std::string, ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, ComponentType*, std::less<>> r;
    return r;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

void ComponentType::CopyFields(const Component& src, Component& dst, CloneContext& ctx) const {
    const void* s = toConstObject(&src);
    void* d = toObject(&dst);
    for (const auto& f : fields) f.copy(s, d, ctx);
}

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
