#pragma once
// The character kit's car controller: a KitVehicle on four wheel colliders with a plain drivetrain
// (torque straight to the driven wheels up to VehicleEngine.MaxVelocity), brakes and front steering.
// Traffic cars drive on it under KitVehicleAI; the player drives it through the kit's input layer when
// UseDefaultInputs is set.
#include "platform/kit/vehicle/KitVehicle.h"

namespace platform {

class WheelCollider;

class KitVehicleCar : public KitVehicle {
public:
    Ref<WheelCollider> FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel;
    Ref<Transform> FrontLeftMesh, FrontRightMesh, RearLeftMesh, RearRightMesh;
    float Acceleration = 1;  // scales the engine torque; 0 leaves the car unpowered
    bool UseDefaultInputs = false;
    bool FrontWheelDrive = false;        // otherwise rear-wheel drive
    float BrakeForce = 2500;             // newton metres per wheel at full brake
    float HandbrakeForce = 4000;         // rear wheels
    float HighSpeedSteerFactor = 0.35f;  // share of MaxSteerAngle reachable at MaxVelocity
    float DownForce = 1.5f;              // newtons per (m/s)^2
    Ref<Transform> CenterOfMass;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(FieldList<KitVehicleCar>& f);

private:
    void ReadDefaultInputs();
};

}  // namespace platform
