#pragma once
// A character's animation state as the game sees it: named bool, float and integer parameters, layer
// weights and the avatar. Clip playback reads these values; game logic only writes and reads them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/kit/character/Avatar.h"

namespace platform {

template <class T>
class FieldList;

class Animator : public Component {
public:
    std::shared_ptr<Avatar> avatar;
    // Weight of each layer; layer 0 (the base) is always 1. The designer sets the default weights.
    std::vector<float> layerWeights{1.0f};
    float speed = 1;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Unknown parameters read as false / 0; a parameter keeps the kind it was first set with.
    bool HasParameter(std::string_view name) const;

    int layerCount() const { return static_cast<int>(layerWeights.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // Back to the weights the animator started with.
    void RestoreDefaultLayerWeights();

    void Awake() override;
    static void Fields(FieldList<Animator>& f);

private:
    enum class Kind { Bool, Float, Int };
    struct Param {
        Kind kind;
        float value;
    };
    void Set(std::string_view name, Kind kind, float value);
    float Get(std::string_view name, Kind kind) const;
    std::map<std::string, Param, std::less<>> params_;
    std::vector<float> defaultWeights_{1.0f};
};

}  // namespace platform
