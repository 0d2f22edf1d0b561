/*
 * Keeps one process-wide table of 32 layer names and turns names into bit masks, where layer n is
 * bit n. Names() fills the built-in slots on first use, and the lookups, renaming and the data
 * reader all go through it. SetLayerName keeps names unique, so a name leads to at most one layer.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr std::array<std::pair<int, const char*>, 5> kBuiltIn = {
    {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}}};

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        for (const auto& [i, name] : kBuiltIn) n[i] = name;
        return n;
    }();
    return names;
}

bool IsBuiltIn(int layer) {
    for (const auto& [i, name] : kBuiltIn) {
        if (i == layer) return true;
    }
    return false;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them, slot 3 at the start.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

// "Default" and "Water" give 1 | 16 = 17. With no known name the mask is 0.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask: unknown layer '{}'", n);
            continue;
        }
        mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask: no layer {}", layer);
        return false;
    }
    if (IsBuiltIn(layer)) {
        Log::Error("LayerMask: layer {} is built in and keeps its name", layer);
        return false;
    }
    // Giving a layer the name it already has is allowed. An empty name is never found, so it
    // clears the slot.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error("LayerMask: '{}' already names layer {}", name, existing);
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetNames() {
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (!IsBuiltIn(i)) names[i].clear();
    }
}

// Stricter than GetMask: an unknown name throws instead of being left out. The target is written
// only once the whole list has been read, so a failure leaves it as it was.
void FieldTraits<LayerMask>::Read(const nlohmann::json& j, LayerMask& v, ReadContext&) {
    if (j.is_number_integer()) {
        // Read wide and then narrowed, so a mask written unsigned works too: 4294967295 becomes
        // -1, all 32 bits set.
        v.value = static_cast<int>(j.get<long long>());
        return;
    }
    if (!j.is_array())
        throw DataError("expected a layer mask (integer or list of layer names), got " + j.dump());
    int mask = 0;
    for (const auto& e : j) {
        if (!e.is_string()) throw DataError("expected layer names, got " + j.dump());
        const int layer = LayerMask::NameToLayer(e.get<std::string>());
        if (layer < 0) throw DataError("unknown layer '" + e.get<std::string>() + "'");
        mask |= 1 << layer;
    }
    v.value = mask;
}

}  // namespace platform
