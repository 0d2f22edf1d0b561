/*
 * Resolves the camera and player references in Awake, first by tag and then by component. A tag or
 * component that is not found leaves its reference empty, so users of the instance must test what
 * they take from it, as DropPointTrigger does with the minimap renderer.
 */
#include "frame/singletons/DependenciesManager.h"

#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/minimap/MinimapRenderer.h"

namespace game {

using namespace platform;

void DependenciesManager::Fields(FieldList<DependenciesManager>& f) {
    f("tpsCameraController", &DependenciesManager::tpsCameraController);
    f("carCamera", &DependenciesManager::carCamera);
    f("mainCharacterController", &DependenciesManager::mainCharacterController);
    f("miniMapRenderer", &DependenciesManager::miniMapRenderer);
}
CD_COMPONENT(DependenciesManager);

void DependenciesManager::Awake() {
    // A duplicate is already being destroyed at this point, so it must not go on to search.
    if (!WakeUp()) return;
    GameObject* cameraObject = Engine::Get().FindWithTag("CameraObject");
    // The car camera sits on the rig or on the camera under it.
    if (!carCamera && cameraObject) carCamera = cameraObject->GetComponentInChildren<PhysicsCarCamera>(true);
    if (!tpsCameraController && cameraObject) tpsCameraController = cameraObject->GetComponent<KitCamera>();
    if (!mainCharacterController) {
        if (GameObject* player = Engine::Get().FindWithTag("Player")) {
            mainCharacterController = player->GetComponent<KitCharacter>();
        }
    }
}

}  // namespace game
