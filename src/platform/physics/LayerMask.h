#pragma once
// Layer names (32 slots) and masks built from them.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/data/Fields.h"

namespace platform {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    int value = 0;

    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }

    // Index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    // Name of a layer; empty for unnamed slots and out-of-range indexes.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a free slot (the built-in names 0, 1, 2, 4 and 5 cannot be changed). False when refused.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the built-in names only.
    static void ResetNames();
};

// Masks in data files: an integer, or a list of layer names.
template <>
struct FieldTraits<LayerMask> {
    static void Read(const nlohmann::json& j, LayerMask& v, ReadContext&);
    static nlohmann::json Write(const LayerMask& v) { return v.value; }
    static void Copy(const LayerMask& s, LayerMask& d, CloneContext&) { d = s; }
};

}  // namespace platform
