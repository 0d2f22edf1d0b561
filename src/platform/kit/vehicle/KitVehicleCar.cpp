/*
 * Turns the stored driver inputs into steering angle, motor torque and brake torque on four wheel
 * colliders in each physics step. FixedUpdate first refreshes the inputs from the player when
 * UseDefaultInputs is set; otherwise it works with whatever SetVehicleInputs stored last. Update
 * only moves the visible wheels, and OnDisable cuts the drive. Wheels that are not assigned are
 * skipped.
 */
#include "platform/kit/vehicle/KitVehicleCar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

void KitVehicleCar::Start() {
    if (Rigidbody* b = body(); b && CenterOfMass) {
        // The marker's world position is converted to the car's local space. It is read once, so
        // moving the marker later changes nothing.
        b->SetCenterOfMass(transform()->InverseTransformPoint(CenterOfMass->position()));
    }
}

void KitVehicleCar::ReadDefaultInputs() {
    KitInput* in = KitInput::Current();
    if (!in) return;
    const float v = in->VerticalAxis();
    const float h = in->HorizontalAxis();
    const float fwd = ForwardSpeed();
    // Pulling back while rolling forward brakes; once (nearly) stopped it reverses.
    float throttle = v, brake = 0;
    // Pulling back at -0.6 while rolling at 5 m/s gives brake 0.6 and no throttle; at 0.5 m/s it
    // gives throttle -0.6.
    if (v < 0 && fwd > 1) {
        throttle = 0;
        brake = -v;
    } else if (v > 0 && fwd < -1) {
        // The mirror case: pushing forward while rolling back faster than 1 m/s brakes first.
        throttle = 0;
        brake = v;
    }
    SetVehicleInputs(throttle, h, brake, in->GetButtonHeld(KitInput::Jump) ? 1.0f : 0.0f);
}

void KitVehicleCar::FixedUpdate() {
    if (UseDefaultInputs) ReadDefaultInputs();
    Rigidbody* b = body();
    const float fwd = ForwardSpeed();
    const float speedShare =
        VehicleEngine.MaxVelocity > 0 ? std::clamp(std::abs(fwd) / VehicleEngine.MaxVelocity, 0.0f, 1.0f) : 0;
    // Speed limits how far the wheels may turn; below the limit the input maps straight to degrees, so
    // a driver asking for a given angle gets it.
    const float limit = MaxSteerAngle * (1 - (1 - HighSpeedSteerFactor) * speedShare);
    // At 10 of 20 m/s with the default 35 degrees and factor 0.35, the limit is 35 * 0.675, about
    // 23.6. Half input asks for 17.5 and passes; full input is cut to 23.6.
    const float steer = std::clamp(steerInput * MaxSteerAngle, -limit, limit);

    float torque = 0;
    // The absolute speed makes the cap hold in reverse as well. With the engine off only the
    // torque is lost; steering and brakes still work.
    if (IsOn && std::abs(fwd) < VehicleEngine.MaxVelocity) {
        // Half goes to each of the two driven wheels: 1500 at full throttle gives 750 per wheel.
        torque = throttleInput * VehicleEngine.TorqueForce * Acceleration * 0.5f;
    }
    const float brake = brakeInput * BrakeForce;
    const float handbrake = handbrakeInput * HandbrakeForce;

    WheelCollider* front[2] = {FrontLeftWheel.get(), FrontRightWheel.get()};
    WheelCollider* rear[2] = {RearLeftWheel.get(), RearRightWheel.get()};
    for (WheelCollider* w : front) {
        if (!w) continue;
        w->steerAngle = steer;
        // The undriven axle is written as zero each step, so no old torque remains if
        // FrontWheelDrive is switched.
        w->motorTorque = FrontWheelDrive ? torque : 0;
        w->brakeTorque = brake;
    }
    for (WheelCollider* w : rear) {
        if (!w) continue;
        w->steerAngle = 0;
        w->motorTorque = FrontWheelDrive ? 0 : torque;
        // The stronger brake wins and the two are not added: 1250 from the pedal and 4000 from the
        // handbrake give 4000.
        w->brakeTorque = std::max(brake, handbrake);
    }
    // Squaring makes the push the same in reverse: 1.5 at 20 m/s gives 600 newtons, along the
    // car's own down axis.
    if (b && DownForce > 0) b->AddForce(-transform()->up() * DownForce * fwd * fwd);
}

void KitVehicleCar::Update() {
    WheelCollider::PlaceModels({{FrontLeftWheel.get(), FrontLeftMesh.get()},
                                {FrontRightWheel.get(), FrontRightMesh.get()},
                                {RearLeftWheel.get(), RearLeftMesh.get()},
                                {RearRightWheel.get(), RearRightMesh.get()}});
}

void KitVehicleCar::OnDisable() {
    for (WheelCollider* w :
         {FrontLeftWheel.get(), FrontRightWheel.get(), RearLeftWheel.get(), RearRightWheel.get()}) {
        // FixedUpdate no longer refreshes the torque once disabled, so the last value would
        // otherwise stay on the wheels.
        if (w) w->motorTorque = 0;
    }
}

void KitVehicleCar::Fields(FieldList<KitVehicleCar>& f) {
    // Adds the base vehicle's settings, such as VehicleEngine and MaxSteerAngle, which the list
    // below does not repeat.
    f.Inherit<KitVehicle>();
    f("FrontLeftWheel", &KitVehicleCar::FrontLeftWheel);
    f("FrontRightWheel", &KitVehicleCar::FrontRightWheel);
    f("RearLeftWheel", &KitVehicleCar::RearLeftWheel);
    f("RearRightWheel", &KitVehicleCar::RearRightWheel);
    f("FrontLeftMesh", &KitVehicleCar::FrontLeftMesh);
    f("FrontRightMesh", &KitVehicleCar::FrontRightMesh);
    f("RearLeftMesh", &KitVehicleCar::RearLeftMesh);
    f("RearRightMesh", &KitVehicleCar::RearRightMesh);
    f("Acceleration", &KitVehicleCar::Acceleration);
    f("UseDefaultInputs", &KitVehicleCar::UseDefaultInputs);
    f("FrontWheelDrive", &KitVehicleCar::FrontWheelDrive);
    f("BrakeForce", &KitVehicleCar::BrakeForce);
    f("HandbrakeForce", &KitVehicleCar::HandbrakeForce);
    f("HighSpeedSteerFactor", &KitVehicleCar::HighSpeedSteerFactor);
    f("DownForce", &KitVehicleCar::DownForce);
    f("CenterOfMass", &KitVehicleCar::CenterOfMass);
}

CD_COMPONENT(KitVehicleCar);

}  // namespace platform
