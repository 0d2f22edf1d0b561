/*
 * Supplies readable class names, finds a component's fields by name and copies field values
 * between two components of one class.
 */
#include "platform/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform {

std::string DemangledName(const std::type_info& t) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below. On failure the raw
    // type name is used instead.
    char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && s ? s : t.name();
    std::free(s);
    // Data files and logs use the bare class name.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

void ComponentType::CopyFields(const Component& src, Component& dst, CloneContext& ctx) const {
    // Field functions expect the address of the concrete class, which can differ from that of its
    // Component base. Both components must therefore be of this record's class.
    const void* s = toConstObject(&src);
    void* d = toObject(&dst);
    for (const auto& f : fields) f.copy(s, d, ctx);
}

}  // namespace platform
