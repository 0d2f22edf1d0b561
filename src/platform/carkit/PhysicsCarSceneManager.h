#pragma once
// Scene-wide state of the car-physics kit: the terrains the wheels look up, the active player
// vehicle and camera, and the handling-changed event the wheels listen to. One per scene, found or
// made on first use.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class FieldList;
class PhysicMaterial;
class PhysicsCar;
class PhysicsCarCamera;
class PhysicsCarTerrain;

class PhysicsCarSceneManager : public Component {
public:
    std::vector<Ref<PhysicsCarTerrain>> terrains;
    Ref<PhysicsCar> activePlayerVehicle;
    Ref<PhysicsCarCamera> activePlayerCamera;

    // Raised after the selected handling preset changed.
    Event<> OnHandlingChanged;

    // Selects a handling preset of the kit's settings (-1: none) and tells every wheel.
    void SetHandling(int index);
    // Gathers the scene's terrains (all of them when the list was left empty).
    void InitTerrains();
    bool terrainsInitialized() const { return terrainsInitialized_; }
    // The first terrain whose collider material is `material`, or nullptr.
    const PhysicsCarTerrain* FindTerrain(const PhysicMaterial* material) const;

    // The scene's manager; made on a hidden object when there is none.
    static PhysicsCarSceneManager* Instance();

    void Awake() override { InitTerrains(); }
    static void Fields(FieldList<PhysicsCarSceneManager>& f);

private:
    bool terrainsInitialized_ = false;
};

}  // namespace platform
