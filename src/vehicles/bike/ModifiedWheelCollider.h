#pragma once
// One wheel of a bike, beside the engine's wheel collider that the bike's motorcycle controller drives:
// it gives the wheel what the car-physics kit gives its own cars. The tyre takes the handling preset's
// friction curves and the grip of the ground under it (road, pavement, grass, dirt, from the ground-material
// table and the painted terrain); the visual wheel turns and steers with the collider; slip is measured
// and, past the ground's threshold, leaves skid marks, throws up the ground's particles and sounds the
// ground's skid; spiky ground deflates the tyre once and for good (a bang, a shove, smoke and a flapping
// loop while it rolls). It never applies torque or steering itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/carkit/PhysicsCarCore.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace platform {
template <class T>
class FieldList;
class AudioSource;
class KitVehicle;
class ParticleSystem;
class Rigidbody;
class WheelCollider;
class PhysicsCarSceneManager;
class SkidMarks;
}  // namespace platform

namespace game {

class ModifiedWheelCollider : public platform::PhysicsCarCore {
public:
    platform::Ref<platform::KitVehicle> _carController;
    platform::Ref<platform::WheelCollider> _wheelCollider;
    platform::Ref<platform::Rigidbody> _rigid;
    platform::Ref<platform::Transform> wheelModel;  // replaced by its pivot at start
    platform::WheelHit wheelHit;
    bool isGrounded = false;
    int groundIndex = 0;
    bool alignWheel = true;
    bool drawSkid = true;
    platform::Vec3 wheelPosition{0};
    platform::Quat wheelRotation{1, 0, 0, 0};
    // Kept for the handling set-up; this component does not read them.
    bool canPower = false, canSteer = false, canBrake = false, canHandbrake = false;
    float powerMultiplier = 1, steeringMultiplier = 1, brakingMultiplier = 1, handbrakeMultiplier = 1;
    float wheelWidth = 0.275f;  // skid-mark width, metres
    float wheelOffset = 0;
    float wheelRPM2Speed = 0;               // surface speed, km/h
    float camber = 0, caster = 0, toe = 0;  // degrees
    int lastSkidmark = -1;
    float wheelSlipAmountForward = 0, wheelSlipAmountSideways = 0;
    float totalSlip = 0;
    platform::WheelFrictionCurve forwardFrictionCurve, sidewaysFrictionCurve;
    platform::WheelFrictionCurve forwardFrictionCurve_Org, sidewaysFrictionCurve_Org;
    platform::Ref<platform::AudioSource> audioSource;  // the skid sound
    std::shared_ptr<platform::AudioClip> audioClip;
    float audioVolume = 1;
    std::vector<platform::Ref<platform::ParticleSystem>> allWheelParticles;  // one per ground row
    float tractionHelpedSidewaysStiffness = 1;
    float minForwardStiffness = 0.9f, maxForwardStiffness = 1;
    float minSidewaysStiffness = 0.5f, maxSidewaysStiffness = 1;
    float bumpForce = 0, oldForce = 0;
    float RotationValue = 0;  // degrees of spin of the visual wheel
    bool deflated = false;
    float deflateRadiusMultiplier = 0.8f;
    float deflatedStiffnessMultiplier = 0.5f;
    float defRadius = -1;  // the radius before the first deflation
    platform::Ref<platform::AudioSource> flatSource;
    platform::Ref<platform::ParticleSystem> _wheelDeflateParticles;

    platform::KitVehicle* CarController();
    platform::WheelCollider* WheelCollider();
    platform::Rigidbody* Rigid();
    std::shared_ptr<platform::AudioClip> DeflateAudio() const;
    std::shared_ptr<platform::AudioClip> InflateAudio() const;
    std::shared_ptr<platform::AudioClip> FlatAudio() const;
    platform::GameObject* WheelDeflateParticles() const;

    // Applies the selected handling preset to the wheel's curves (also on the handling-changed event).
    void UpdateWheelFrictions();
    // Flattens the tyre; nothing happens when it is already flat.
    void Deflate();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    static void Fields(platform::FieldList<ModifiedWheelCollider>& f);

private:
    bool ControllerEnabled();
    void MakePivot();
    void MakeParticles();
    void AlignWheel();
    void GroundMaterial();
    void TotalSlip();
    void ApplyGroundGrip();
    void Skidmarks();
    void TraceSkid(const platform::Vec3& point, const std::string& ground);
    void Particles();
    void SkidSound();
    void CheckDeflate();
    void ResetState();
    void Listen(bool on);
    bool HitPointValid() const;

    platform::Ref<platform::PhysicsCarSceneManager> sceneManager_;
    platform::Ref<platform::SkidMarks> skidmarks_;
    bool listening_ = false;
    bool started_ = false;
    float lastSkidTrace_ = -1e9f;
};

}  // namespace game
