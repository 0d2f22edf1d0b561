/*
 * Carries the player's view and controls between walking and driving. While the player is seated,
 * a vehicle component calls OverrideInput and CameraTransitionIn every frame; after that it calls
 * CameraTransitionOut. The first call of each transition starts a timed sequence, and the later
 * ones move the camera until that sequence sets its done flag. IsPlayerEntered and IsPlayerExit
 * mark the current direction, and a sequence checks its own flag after waiting, so a change of
 * mind during the blend leaves it without effect.
 */
#include "vehicles/CarTransitionSetup.h"

#include "frame/singletons/DependenciesManager.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitInput.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void CarTransitionSetup::Fields(FieldList<CarTransitionSetup>& f) {
    f("carController", &CarTransitionSetup::carController);
    f("carCamera", &CarTransitionSetup::carCamera);
    f("VehicleAI", &CarTransitionSetup::VehicleAI);
    f("kitHealth", &CarTransitionSetup::kitHealth);
    f("IsPlayerDriving", &CarTransitionSetup::IsPlayerDriving);
    f("vehicelEnterArea", &CarTransitionSetup::vehicelEnterArea);
    f("modifyCameraTransform", &CarTransitionSetup::modifyCameraTransform);
    f("C_DistanceZHeightY", &CarTransitionSetup::C_DistanceZHeightY);
    f("newInputs", &CarTransitionSetup::newInputs);
    f("tpsCameraController", &CarTransitionSetup::tpsCameraController);
    f("vehicles", &CarTransitionSetup::vehicles);
    f("characterController", &CarTransitionSetup::characterController);
    f("defaultC_DistanceZHeightY", &CarTransitionSetup::defaultC_DistanceZHeightY);
}
CD_COMPONENT(CarTransitionSetup);

// References already set are kept and only empty ones are filled. The vehicles lookup comes last
// because it goes through characterController, which may have just been found.
void CarTransitionSetup::Start() {
    if (DependenciesManager* deps = DependenciesManager::instance()) {
        if (!carCamera) carCamera = deps->carCamera;
        if (!tpsCameraController) tpsCameraController = deps->tpsCameraController;
        if (!characterController) characterController = deps->mainCharacterController;
    }
    if (!kitHealth) kitHealth = GetComponent<KitHealth>();
    if (kitHealth && !listening_) {
        kitHealth->OnDeath.Add(this, &CarTransitionSetup::OnDamaged);
        listening_ = true;
    }
    if (!carController) carController = GetComponent<PhysicsCar>();
    if (!vehicles && characterController) vehicles = characterController->GetComponent<DriveVehicles>();
}

void CarTransitionSetup::OnDestroy() {
    // The listener is removed only if Start added it, so kitHealth holds no callback into a
    // destroyed component.
    if (listening_ && kitHealth) kitHealth->OnDeath.Remove(this, &CarTransitionSetup::OnDamaged);
    listening_ = false;
}

void CarTransitionSetup::OnDamaged() {
    // Runs on death, despite the method's name: the enter area goes away, so a wrecked car offers
    // no way in.
    if (vehicelEnterArea) vehicelEnterArea->SetActive(false);
}

// Rebuilds the inputs from scratch on each call: a vertical axis of 0.3 gives throttle 0.3 and no
// brake, -0.3 gives no throttle and brake 1. With no current KitInput they are all zero, so the
// car gets no stale values.
void CarTransitionSetup::OverrideInput() {
    KitInput* in = KitInput::Current();
    const float v = in ? in->VerticalAxis() : 0;
    const float h = in ? in->HorizontalAxis() : 0;
    newInputs.throttleInput = std::clamp(v, 0.0f, 1.0f);
    // Any backward stick is a full brake.
    newInputs.brakeInput = v < 0 ? 1.0f : 0.0f;
    newInputs.handbrakeInput = in && in->GetButtonHeld(KitInput::Jump) ? 1.0f : 0.0f;
    newInputs.steerInput = h;
    if (carController) carController->OverrideInputs(newInputs);
}

void CarTransitionSetup::CameraTransitionIn() {
    IsPlayerExit = false;
    PhysicsCarCamera* cam = carCamera.get();
    if (!IsPlayerEntered) {
        if (cam) {
            // The pose is taken once, before the blend moves the camera, because every later frame
            // blends from this same start.
            carCameraStartingPosition = cam->transform()->position();
            carCameraStartingRotation = cam->transform()->rotation();
            if (modifyCameraTransform) {
                // The vector packs height in y and distance in z; x is unused. It must be saved
                // before the two lines below overwrite the camera's values.
                defaultC_DistanceZHeightY = Vec3(0, cam->TPSHeight, cam->TPSDistance);
                cameraDefaultsSaved_ = true;
                cam->TPSDistance = C_DistanceZHeightY.z;
                cam->TPSHeight = C_DistanceZHeightY.y;
            }
        }
        IsEnteringTransitionDone = false;
        StartSequence(EnterCameraSequence());
        IsPlayerEntered = true;
    }
    // Repeats each frame until EnterCameraSequence sets the flag after kCameraBlendSeconds.
    if (!IsEnteringTransitionDone && cam) {
        cam->SmoothResetCameraVariables();
        cam->BlendFromPose(carCameraStartingPosition, carCameraStartingRotation, kCameraBlendSeconds);
    }
}

Sequence CarTransitionSetup::EnterCameraSequence() {
    // Raised only for cars that have a VehicleAI, once per entry, before any camera is switched.
    if (VehicleAI) OnPlayerEnterAiCar.Invoke(VehicleAI.get());
    if (carCamera) carCamera->elapsedTime = 0;
    if (tpsCameraController) tpsCameraController->SetEnabled(false);
    if (characterController && characterController->body()) {
        // Smooths the character's body between physics steps while driving; ExitCameraSequence
        // turns this off again.
        characterController->body()->interpolation = RigidbodyInterpolation::Interpolate;
    }
    if (carCamera) PhysicsCarSceneManager::Instance()->activePlayerCamera = carCamera;
    co_await WaitForSeconds{kCameraBlendSeconds};
    // If the player got out during the wait, CameraTransitionOut has cleared this flag, and the
    // car camera must not come on over the walking view.
    if (IsPlayerEntered) {
        IsEnteringTransitionDone = true;
        if (carCamera) carCamera->SetEnabled(true);
    }
}

void CarTransitionSetup::CameraTransitionOut() {
    // Only the first call after a drive gets in here; CameraTransitionIn clears IsPlayerExit and
    // so arms it again.
    if (!IsPlayerExit) {
        StartSequence(ExitCameraSequence());
        IsPlayerEntered = false;
        IsExitingTransitionDone = false;
        IsPlayerExit = true;
    }
    // The walking camera is still disabled during the blend, so it is moved by hand from here each
    // frame.
    if (!IsExitingTransitionDone && tpsCameraController) {
        tpsCameraController->MovePivotSmooth(4);
        tpsCameraController->MoveCameraSmooth(4);
    }
}

Sequence CarTransitionSetup::ExitCameraSequence() {
    if (carCamera) carCamera->SetEnabled(false);
    co_await WaitForSeconds{kCameraBlendSeconds};
    // The player is back in the car if this flag was cleared during the wait; restoring the
    // walking camera now would take the view from the driver.
    if (!IsPlayerExit) co_return;
    // Nothing to put back before the first blend in: the defaults are still unset (zero distance).
    if (modifyCameraTransform && carCamera && cameraDefaultsSaved_) {
        carCamera->TPSDistance = defaultC_DistanceZHeightY.z;
        carCamera->TPSHeight = defaultC_DistanceZHeightY.y;
    }
    if (tpsCameraController) tpsCameraController->SetEnabled(true);
    if (characterController && characterController->body()) {
        characterController->body()->interpolation = RigidbodyInterpolation::None;
    }
    IsExitingTransitionDone = true;
}

}  // namespace game
