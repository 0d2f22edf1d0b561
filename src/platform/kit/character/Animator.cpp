/*
 * Keeps the parameters of all three kinds in one map, each as a float tagged with its kind, next
 * to a list of layer weights. The typed setters and getters convert to and from float and leave
 * the kind check to Set and Get. Awake copies the weights it finds, and RestoreDefaultLayerWeights
 * returns to that copy.
 */
#include "platform/kit/character/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void Animator::Fields(FieldList<Animator>& f) {
    f("avatar", &Animator::avatar);
    f("layerWeights", &Animator::layerWeights);
    f("speed", &Animator::speed);
}
CD_COMPONENT(Animator);

void Animator::Awake() {
    if (layerWeights.empty()) layerWeights.push_back(1.0f);
    // Forced before the copy is taken, so restoring also gives the base layer full weight.
    layerWeights[0] = 1.0f;
    defaultWeights_ = layerWeights;
}

void Animator::Set(std::string_view name, Kind kind, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        params_.emplace(std::string(name), Param{kind, value});
        return;
    }
    // The first kind wins: a mismatched write leaves both kind and value as they were.
    if (it->second.kind != kind) {
        Log::Warning("{}: animator parameter '{}' set with the wrong type", this->name(), name);
        return;
    }
    it->second.value = value;
}

float Animator::Get(std::string_view name, Kind kind) const {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.kind != kind) return 0;
    return it->second.value;
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(name, Kind::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(name, Kind::Bool) != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Set(name, Kind::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Get(name, Kind::Float);
}
void Animator::SetInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly only up to 16777216 in size; larger ones may come back
    // rounded.
    Set(name, Kind::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(Get(name, Kind::Int));
}
bool Animator::HasParameter(std::string_view name) const {
    return params_.find(name) != params_.end();
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layerWeights[static_cast<std::size_t>(layer)];
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0) {
        if (layer < 0) Log::Warning("{}: animator layer {} does not exist", name(), layer);
        return;  // the base layer always plays fully
    }
    // Layers appear on first use: with one layer, setting layer 3 makes four, and layers 1 and 2
    // start at 0.
    if (layer >= layerCount()) layerWeights.resize(static_cast<std::size_t>(layer) + 1, 0.0f);
    layerWeights[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::RestoreDefaultLayerWeights() {
    layerWeights = defaultWeights_;
}

}  // namespace platform
