/*
 * Picks a template list by the requested kind, draws one entry at random and clones it at the
 * given transform, parented to the spawner. Each failure is logged and returns null, so callers
 * that use the clone must check it.
 */
#include "frame/modes/VehicleSpawner.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

CD_COMPONENT(VehicleSpawner);

void VehicleSpawner::Fields(FieldList<VehicleSpawner>& f) {
    f("TwoWheelers", &VehicleSpawner::TwoWheelers);
    f("FourWheelers", &VehicleSpawner::FourWheelers);
}

GameObject* VehicleSpawner::SpawnRandomVehicle(VehicleType type, const Transform* spawnTransform) {
    if (!spawnTransform) {
        Log::Error("VehicleSpawner: no spawn transform given");
        return nullptr;
    }
    const std::vector<Ref<GameObject>>* list = nullptr;
    switch (type) {
        case VehicleType::TwoWheelers:
            list = &TwoWheelers;
            break;
        case VehicleType::FourWheelers:
            list = &FourWheelers;
            break;
        case VehicleType::AnyVehicle:
            // A fair coin between the kinds; a kind without templates leaves the other.
            if (FourWheelers.empty()) {
                list = &TwoWheelers;
            } else if (TwoWheelers.empty()) {
                list = &FourWheelers;
            } else {
                list = Random::Coin() ? &FourWheelers : &TwoWheelers;
            }
            break;
    }
    // Also catches AnyVehicle with both lists empty, where the choice above falls to TwoWheelers.
    // The random draw below needs at least one entry.
    if (!list || list->empty()) {
        Log::Error("VehicleSpawner on '{}': no {} templates to spawn", gameObject()->name, EnumName(type));
        return nullptr;
    }
    const Ref<GameObject>& original =
        (*list)[static_cast<std::size_t>(Random::Index(static_cast<int>(list->size())))];
    // An unset slot that is drawn ends the call; no second draw is made.
    if (!original) {
        Log::Error("VehicleSpawner on '{}': an empty {} template entry", gameObject()->name, EnumName(type));
        return nullptr;
    }
    return Instantiate(original, spawnTransform->position(), spawnTransform->rotation(), transform());
}

}  // namespace game
