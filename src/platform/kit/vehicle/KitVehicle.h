#pragma once
// The character kit's vehicle base: what a character needs to get in and out (marker transforms, the
// driver's door, the seat), the vehicle's flags and engine limits, its AI driver and the driver input
// that the concrete controllers (car, motorbike, train) turn into motion.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {

class Rigidbody;
class KitVehicleAI;

class KitVehicle : public Component {
public:
    struct VehicleEngineSettings {
        float MaxVelocity = 20;    // m/s
        float TorqueForce = 1500;  // newton metres at the driven wheels at full throttle
        static void Fields(FieldList<VehicleEngineSettings>& f);
    };
    // Where the character's limbs and body go while driving.
    struct IKTargets {
        Ref<Transform> PlayerLocation;  // the seat
        Ref<Transform> LeftHandPosition;
        Ref<Transform> RightHandPosition;
        Ref<Transform> LeftFootPosition;
        Ref<Transform> RightFootPosition;
        static void Fields(FieldList<IKTargets>& f);
    };

    Ref<Rigidbody> rb;                     // found on the object when not set
    Ref<Transform> startingLocation;       // where the character stands before opening the door
    Ref<Transform> entryposition;          // in the door opening
    Ref<Transform> sitFeetOutCarPosition;  // on the seat edge, feet outside
    Ref<Transform> exitPosition;           // standing outside after getting out
    Ref<Transform> doorLeft;               // the driver's door, turned about its local vertical axis
    IKTargets InverseKinematicTargetPositions;

    bool doEnterAnimation = false;
    bool isPlayerDriving = false;
    bool IsOn = false;  // engine on
    bool useSteeringWheel = false;
    bool isBikeRiding = false;
    bool isTrain = false;
    bool isPassengersInside = false;
    bool isBus = false;
    bool isAuto = false;
    bool SimulateInclination = false;

    VehicleEngineSettings VehicleEngine;
    float MaxSteerAngle = 35;  // degrees
    // The designer values above as they were at wake-up, so that a driver can restore them.
    float MaxVelocityVehicle = 0;
    float MaxTorgueVehicle = 0;
    float MaxSteringAngle = 0;

    Ref<KitVehicleAI> VehicleAi;
    // The character component driving this vehicle (the game's driving action), or none.
    Ref<Component> DriveVehicles;
    // Where a character gets out, relative to the vehicle.
    Vec3 CharacterExitingPosition{-1.6f, 0, 0};
    float exitGroundProbeHeight = 2;  // the probe starts this far above the exit point
    float exitGroundProbeDepth = 6;

    // Driver input of this step: from the kit's input layer for the player, or from the AI.
    float throttleInput = 0;   // -1..1, negative reverses
    float steerInput = 0;      // -1..1
    float brakeInput = 0;      // 0..1
    float handbrakeInput = 0;  // 0..1
    void SetVehicleInputs(float throttle, float steer, float brake, float handbrake = 0);

    // World point beside the vehicle where a character can stand: CharacterExitingPosition moved onto
    // the ground below it (ignoring the vehicle itself); the raw point when no ground is found.
    Vec3 GetExitPosition() const;
    // Speed of the body (m/s) and its component along the vehicle's forward axis.
    float Speed() const;
    float ForwardSpeed() const;
    // The driving component as the caller's type (the game's driver), or nullptr.
    template <class T>
    T* Driver() const {
        return dynamic_cast<T*>(DriveVehicles.get());
    }

    void Awake() override;
    static void Fields(FieldList<KitVehicle>& f);

protected:
    Rigidbody* body() const;
};

}  // namespace platform
