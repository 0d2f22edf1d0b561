/*
 * Holds the scene's terrain list and passes on changes of handling preset. Instance finds the
 * manager or creates one, and InitTerrains fills the list that FindTerrain then searches by
 * material. The selected preset itself lives in the shared settings, not here.
 */
#include "platform/carkit/PhysicsCarSceneManager.h"

#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/carkit/PhysicsCarSettings.h"
#include "platform/carkit/PhysicsCarTerrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void PhysicsCarSceneManager::SetHandling(int index) {
    PhysicsCarSettings& s = PhysicsCarSettings::Instance();
    // With three presets, -1 to 2 are accepted. Any other index leaves the selection alone and
    // raises no event.
    if (index >= static_cast<int>(s.handlingPresets.size()) || index < -1) {
        Log::Warning("PhysicsCarSceneManager: no handling preset {}; keeping {}", index,
                     s.selectedHandlingIndex);
        return;
    }
    // Stored before the event, so listeners reading the settings see the new preset.
    s.selectedHandlingIndex = index;
    OnHandlingChanged.Invoke();
}

void PhysicsCarSceneManager::InitTerrains() {
    // Dead references go first, so a list holding nothing else counts as empty and is gathered
    // afresh.
    std::erase_if(terrains, [](const Ref<PhysicsCarTerrain>& t) { return !t; });
    if (terrains.empty() && Engine::Exists()) {
        for (PhysicsCarTerrain* t : Engine::Get().FindObjectsOfType<PhysicsCarTerrain>())
            terrains.emplace_back(t);
    }
    terrainsInitialized_ = true;
}

const PhysicsCarTerrain* PhysicsCarSceneManager::FindTerrain(const PhysicMaterial* material) const {
    for (const auto& t : terrains) {
        if (t && t->material.get() == material) return t.get();
    }
    return nullptr;
}

PhysicsCarSceneManager* PhysicsCarSceneManager::Instance() {
    // Without an engine there is no scene to search, so callers must allow for null.
    if (!Engine::Exists()) return nullptr;
    if (auto* m = Engine::Get().FindObjectOfType<PhysicsCarSceneManager>(true)) return m;
    GameObject* go = GameObject::Create("PhysicsCarSceneManager");
    go->hideInHierarchy = true;
    return go->AddComponent<PhysicsCarSceneManager>();
}

void PhysicsCarSceneManager::Fields(FieldList<PhysicsCarSceneManager>& f) {
    f("terrains", &PhysicsCarSceneManager::terrains);
    f("activePlayerVehicle", &PhysicsCarSceneManager::activePlayerVehicle);
    f("activePlayerCamera", &PhysicsCarSceneManager::activePlayerCamera);
}

CD_COMPONENT(PhysicsCarSceneManager);

}  // namespace platform
