#pragma once
// Surface friction and bounciness, a shared data asset: colliders compare materials by identity.
#include <memory>
#include <string>

#include "platform/data/DataAsset.h"

namespace platform {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumInfo<PhysicMaterialCombine> {
    static constexpr const char* name = "PhysicMaterialCombine";
    static constexpr std::pair<PhysicMaterialCombine, const char*> entries[] = {
        {PhysicMaterialCombine::Average, "Average"},
        {PhysicMaterialCombine::Minimum, "Minimum"},
        {PhysicMaterialCombine::Multiply, "Multiply"},
        {PhysicMaterialCombine::Maximum, "Maximum"},
    };
};

class PhysicMaterial : public DataAssetOf<PhysicMaterial> {
public:
    std::string name;
    // Sliding friction; the solver has one coefficient, so static friction only matters to code that reads
    // it.
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static void Fields(FieldList<PhysicMaterial>& f);

    // Friction and bounciness of two touching surfaces (nullptr: the default material). When the two
    // combine modes differ, the later one in the enumeration wins.
    static float CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b);
    static float CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b);
    static const PhysicMaterial& Default();
};

}  // namespace platform
