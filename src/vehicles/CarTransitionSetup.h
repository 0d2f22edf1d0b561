#pragma once
// The hand-over of a car between AI (or parking) and the player: the camera blend from the on-foot
// camera to the car camera and back, and the player's stick mapped onto the physics car's inputs. It is
// the car's player-control switch, set as the player starts getting in and cleared once the player left.
#include "platform/carkit/PhysicsCarInputs.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/kit/vehicle/SetBoolVariable.h"

namespace platform {
class PhysicsCar;
class PhysicsCarCamera;
class KitVehicleAI;
class KitHealth;
class KitCamera;
class KitCharacter;
class GameObject;
}  // namespace platform

namespace game {

class DriveVehicles;

class CarTransitionSetup : public platform::Component, public platform::SetBoolVariable {
public:
    static constexpr float kCameraBlendSeconds = 2;

    platform::Event<platform::KitVehicleAI*> OnPlayerEnterAiCar;
    platform::Ref<platform::PhysicsCar> carController;
    platform::Ref<platform::PhysicsCarCamera> carCamera;
    platform::Ref<platform::KitVehicleAI> VehicleAI;
    platform::Ref<platform::KitHealth> kitHealth;
    bool IsPlayerDriving = false;
    platform::Ref<platform::GameObject> vehicelEnterArea;
    bool modifyCameraTransform = false;
    platform::Vec3 C_DistanceZHeightY{0, 0, 0};
    platform::PhysicsCarInputs newInputs;
    platform::Ref<platform::KitCamera> tpsCameraController;
    platform::Ref<DriveVehicles> vehicles;
    platform::Ref<platform::KitCharacter> characterController;
    platform::Vec3 defaultC_DistanceZHeightY{0, 0, 0};
    bool IsPlayerEntered = false;
    bool IsEnteringTransitionDone = false;
    bool IsExitingTransitionDone = false;
    bool IsPlayerExit = false;
    // The car camera's pose when the blend in began.
    platform::Vec3 carCameraStartingPosition{0, 0, 0};
    platform::Quat carCameraStartingRotation{1, 0, 0, 0};

    DriveVehicles* GetDriveVehicles() const { return vehicles.get(); }

    void SetBool(bool value) override { IsPlayerDriving = value; }
    void CameraTransitionIn();
    void CameraTransitionOut();
    void OverrideInput();
    void OnDamaged();

    void Start() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<CarTransitionSetup>& f);

private:
    platform::Sequence EnterCameraSequence();
    platform::Sequence ExitCameraSequence();
    bool listening_ = false;
    bool cameraDefaultsSaved_ = false;
};

}  // namespace game
