#pragma once
// Hands out the scene's camera rigs and the player character. Empty references are filled at wake-up
// from the objects tagged "CameraObject" (both camera rigs) and "Player"; designer-set ones stay.
#include "frame/singletons/SceneSingleton.h"

namespace platform {
class KitCamera;
class KitCharacter;
class PhysicsCarCamera;
class MinimapRenderer;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DependenciesManager : public SceneSingleton<DependenciesManager> {
public:
    platform::Ref<platform::KitCamera> tpsCameraController;
    platform::Ref<platform::PhysicsCarCamera> carCamera;
    platform::Ref<platform::KitCharacter> mainCharacterController;
    platform::Ref<platform::MinimapRenderer> miniMapRenderer;  // designer-set only

    void Awake() override;
    static void Fields(platform::FieldList<DependenciesManager>& f);
};

}  // namespace game
