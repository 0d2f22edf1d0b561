#pragma once
// Clones a random vehicle of a requested kind from the designer's templates, as a child of itself.
#include <vector>

#include "frame/modes/VehicleType.h"
#include "frame/singletons/SceneSingleton.h"

namespace game {

class VehicleSpawner : public SceneSingleton<VehicleSpawner> {
public:
    std::vector<platform::Ref<platform::GameObject>> TwoWheelers;
    std::vector<platform::Ref<platform::GameObject>> FourWheelers;

    // The clone, placed at the spawn transform's position and rotation; null (and logged) when there is no
    // template to clone.
    platform::GameObject* SpawnRandomVehicle(VehicleType type, const platform::Transform* spawnTransform);

    static void Fields(platform::FieldList<VehicleSpawner>& f);
};

}  // namespace game
