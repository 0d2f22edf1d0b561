/*
 * Runs one wheel of a bike around a physics wheel collider: it poses the visible wheel every frame
 * and, every physics step, turns the ground contact into grip, skid marks, particles, sound and
 * punctures. The step starts by storing the contact, the ground row's index and a smoothed slip,
 * and the effects after it read those stored values, so their order matters. The tyre's own
 * friction curves are kept apart from the ones on the collider, which are rescaled for the ground
 * at each step. Both loops stand still while the vehicle's controller is missing or disabled.
 */
#include "vehicles/bike/ModifiedWheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/carkit/PhysicsCarSettings.h"
#include "platform/carkit/PhysicsGroundMaterials.h"
#include "platform/carkit/PhysicsSkidmarks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace game {

using namespace platform;

namespace {

using Row = PhysicsGroundMaterials::GroundMaterialFrictions;

// Centre of the world-space box round every mesh under `root` (the object's position when it has none).
Vec3 RenderBoundsCentre(Transform* root) {
    // The box starts inside out, so the first vertex sets both corners. Vertices reaching from x =
    // 1 to x = 3 give a centre at x = 2.
    Vec3 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (MeshRenderer* r : root->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        const Transform* t = r->transform();
        for (const Mesh::Vertex& v : r->sharedMesh().vertices) {
            const Vec3 p = t->TransformPoint(v.position);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            any = true;
        }
    }
    return any ? (lo + hi) * 0.5f : root->position();
}

// Switching off stops only the emission and leaves the system playing, so particles already in the
// air can live out their time. Play is called only on a system that isn't running, to avoid
// restarting it every step.
void SetEmission(ParticleSystem* p, bool on) {
    if (!p) return;
    p->emission.enabled = on;
    if (on && !p->isPlaying()) p->Play();
}

}  // namespace

// ----- what it finds on first use -----

KitVehicle* ModifiedWheelCollider::CarController() {
    // Looked up once and then kept; while nothing is found, each call searches again. The same
    // holds for the wheel collider and the rigidbody below.
    if (!_carController) _carController = GetComponentInParent<KitVehicle>();
    return _carController.get();
}

WheelCollider* ModifiedWheelCollider::WheelCollider() {
    if (!_wheelCollider) _wheelCollider = GetComponent<platform::WheelCollider>();
    return _wheelCollider.get();
}

Rigidbody* ModifiedWheelCollider::Rigid() {
    if (!_rigid) {
        // The controller's own body comes first; the search up the parents is for a wheel with no
        // controller, or one whose controller has no body beside it.
        if (KitVehicle* bike = CarController()) _rigid = bike->GetComponent<Rigidbody>();
        if (!_rigid) _rigid = GetComponentInParent<Rigidbody>();
    }
    return _rigid.get();
}

// This and the three getters below read the shared settings at every call, so the wheel keeps no
// copy of its own.
std::shared_ptr<AudioClip> ModifiedWheelCollider::DeflateAudio() const {
    return PhysicsCarSettings::Instance().wheelDeflateAudio;
}
std::shared_ptr<AudioClip> ModifiedWheelCollider::InflateAudio() const {
    return PhysicsCarSettings::Instance().wheelInflateAudio;
}
std::shared_ptr<AudioClip> ModifiedWheelCollider::FlatAudio() const {
    return PhysicsCarSettings::Instance().wheelFlatAudio;
}
GameObject* ModifiedWheelCollider::WheelDeflateParticles() const {
    return PhysicsCarSettings::Instance().wheelDeflateParticles.get();
}

// Gate for Update and FixedUpdate: no controller counts the same as a disabled one.
bool ModifiedWheelCollider::ControllerEnabled() {
    KitVehicle* bike = CarController();
    return bike && bike->isActiveAndEnabled();
}

// Compares the squared length, so a contact within 0.00001 units of the world's origin counts as
// no contact. That catches a hit whose point was left at zero.
bool ModifiedWheelCollider::HitPointValid() const {
    return glm::dot(wheelHit.point, wheelHit.point) >= 1e-10f;
}

// ----- start -----

void ModifiedWheelCollider::Start() {
    const PhysicsCarSettings& settings = PhysicsCarSettings::Instance();
    platform::WheelCollider* wheel = WheelCollider();
    if (!wheel) Log::Warning("ModifiedWheelCollider {}: no wheel collider on the wheel", name());
    if (settings.useFixedWheelColliders && wheel) {
        // The wheel's mass follows the body's: a body of 300 gives a wheel of 20.
        if (Rigidbody* rb = Rigid()) wheel->mass = rb->mass / 15;
    }
    MakePivot();
    UpdateWheelFrictions();
    if (!settings.dontUseAnyParticleEffects) MakeParticles();
    // Set last, because UpdateWheelFrictions reads it: on the call above, the stiffness must come
    // from the collider, as no stored copy exists yet.
    started_ = true;
}

// Puts a new parent object over the wheel model, turned like this wheel, with the model at zero
// offset and rotation under it. Posing that parent then needs no knowledge of how the model was
// first turned.
void ModifiedWheelCollider::MakePivot() {
    Transform* model = wheelModel.get();
    // A clone of a started bike brings its pivot along.
    if (!model || model->gameObject()->name.rfind("Pivot_", 0) == 0) return;
    GameObject* pivot = GameObject::Create("Pivot_" + model->gameObject()->name);
    pivot->transform()->SetPositionAndRotation(RenderBoundsCentre(model), transform()->rotation());
    // The pivot must take the model's parent before the model moves under the pivot; the other way
    // round, model->parent() would be the pivot itself.
    pivot->transform()->SetParent(model->parent(), true);
    model->SetParent(pivot->transform(), true);
    model->SetLocalPosition(Vec3(0));
    model->SetLocalRotation(Quat(1, 0, 0, 0));
    // From here on the pivot stands for the wheel: AlignWheel poses it, OnEnable and OnDisable
    // show and hide it, and the model follows as its child.
    wheelModel = pivot->transform();
}

// Makes one particle system per ground row, so that groundIndex picks the right entry of
// allWheelParticles in Particles.
void ModifiedWheelCollider::MakeParticles() {
    const PhysicsGroundMaterials& ground = PhysicsGroundMaterials::Instance();
    for (const Row& row : ground.frictions) {
        ParticleSystem* ps = nullptr;
        if (row.groundParticles) {
            GameObject* clone = Instantiate(row.groundParticles.get(), transform()->position(),
                                            transform()->rotation(), nullptr);
            ps = clone ? clone->GetComponent<ParticleSystem>() : nullptr;
            if (clone) {
                // Parented without keeping the world pose and then zeroed, so the clone sits
                // exactly on the wheel until Particles moves it to the contact point.
                clone->transform()->SetParent(transform(), false);
                clone->transform()->SetLocalPosition(Vec3(0));
                clone->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
            }
        }
        // Silent until Particles finds the wheel skidding on this row's ground.
        if (ps) ps->emission.enabled = false;
        // A row without particles keeps its place, so the list stays in the table's order.
        allWheelParticles.emplace_back(ps);
    }
}

// Rebuilds the tyre's curves at start and again whenever the handling choice changes. The selected
// handling replaces the slips and values of both curves but not their stiffness; with none
// selected, the collider's present curves stay.
void ModifiedWheelCollider::UpdateWheelFrictions() {
    platform::WheelCollider* wheel = WheelCollider();
    if (!wheel) return;
    forwardFrictionCurve = wheel->forwardFriction;
    sidewaysFrictionCurve = wheel->sidewaysFriction;
    if (const auto* p = PhysicsCarSettings::Instance().SelectedHandling()) {
        forwardFrictionCurve.extremumSlip = p->forwardExtremumSlip;
        forwardFrictionCurve.extremumValue = p->forwardExtremumValue;
        forwardFrictionCurve.asymptoteSlip = p->forwardAsymptoteSlip;
        forwardFrictionCurve.asymptoteValue = p->forwardAsymptoteValue;
        sidewaysFrictionCurve.extremumSlip = p->sidewaysExtremumSlip;
        sidewaysFrictionCurve.extremumValue = p->sidewaysExtremumValue;
        sidewaysFrictionCurve.asymptoteSlip = p->sidewaysAsymptoteSlip;
        sidewaysFrictionCurve.asymptoteValue = p->sidewaysAsymptoteValue;
    }
    // The ground's grip scales these per step; the copies are the tyre's own, before the ground.
    if (started_) {
        // By now the collider's stiffness already includes the ground's factor. With an own
        // stiffness of 1 on ground of 0.5 the collider holds 0.5; keeping that as the tyre's own
        // would make the next step apply 0.25. The stored copy puts the 1 back.
        forwardFrictionCurve.stiffness = forwardFrictionCurve_Org.stiffness;
        sidewaysFrictionCurve.stiffness = sidewaysFrictionCurve_Org.stiffness;
    }
    wheel->forwardFriction = forwardFrictionCurve;
    wheel->sidewaysFriction = sidewaysFrictionCurve;
    forwardFrictionCurve_Org = wheel->forwardFriction;
    sidewaysFrictionCurve_Org = wheel->sidewaysFriction;
}

// ----- enable and disable -----

void ModifiedWheelCollider::Listen(bool on) {
    // Keeps the handler from being added twice or removed when it was never added.
    if (on == listening_) return;
    // On the way off it only looks for a manager that already exists, and only while there is an
    // engine to ask, since a wheel can be disabled during shutdown.
    PhysicsCarSceneManager* m =
        on ? PhysicsCarSceneManager::Instance()
           : (Engine::Exists() ? Engine::Get().FindObjectOfType<PhysicsCarSceneManager>(true) : nullptr);
    if (!m) return;
    if (on) {
        m->OnHandlingChanged.Add(this, &ModifiedWheelCollider::UpdateWheelFrictions);
    } else {
        m->OnHandlingChanged.Remove(this, &ModifiedWheelCollider::UpdateWheelFrictions);
    }
    listening_ = on;
}

// Clears what the wheel was doing: slip, skid sound, torque, brake and steering, so that a wheel
// switched off at full throttle doesn't come back still driven. A flat tyre stays flat, as
// deflated isn't touched.
void ModifiedWheelCollider::ResetState() {
    totalSlip = wheelSlipAmountForward = wheelSlipAmountSideways = 0;
    bumpForce = oldForce = 0;
    if (AudioSource* a = audioSource.get()) {
        a->volume = 0;
        a->Stop();
    }
    if (platform::WheelCollider* wheel = WheelCollider()) {
        wheel->motorTorque = 0;
        wheel->brakeTorque = 0;
        wheel->steerAngle = 0;
    }
}

void ModifiedWheelCollider::OnEnable() {
    Listen(true);
    // The visible wheel is a separate object that doesn't follow this component's enabled state,
    // so it is shown here and hidden in OnDisable.
    if (wheelModel && !wheelModel->gameObject()->activeSelf()) wheelModel->gameObject()->SetActive(true);
    ResetState();
}

void ModifiedWheelCollider::OnDisable() {
    Listen(false);
    if (wheelModel) wheelModel->gameObject()->SetActive(false);
    ResetState();
}

// ----- every frame: the visual wheel -----

void ModifiedWheelCollider::Update() {
    if (!alignWheel || !ControllerEnabled()) return;
    AlignWheel();
}

void ModifiedWheelCollider::AlignWheel() {
    Transform* model = wheelModel.get();
    if (!model) {
        const KitVehicle* bike = CarController();
        Log::Warning("{} wheel of the {} is missing wheel model.", gameObject()->name,
                     bike ? bike->gameObject()->name : std::string("bike"));
        return;
    }
    const platform::WheelCollider* wheel = WheelCollider();
    if (!wheel) return;
    Quat pose;
    // Only the position is used, which carries the suspension's travel. The rotation is built
    // below from this object's own rotation, the steering and the spin.
    wheel->GetWorldPose(wheelPosition, pose);
    wheelRotation = transform()->rotation();
    // One turn per minute is 6 degrees per second, so 100 rpm over a frame of 0.02 s adds 12
    // degrees. The remainder keeps the angle within one turn, negative when rolling backwards, so
    // it doesn't lose precision on a long ride.
    RotationValue = std::fmod(RotationValue + wheel->rpm() * 6 * Time::deltaTime(), 360.0f);
    // Read from right to left: the wheel spins about its axle first and is then steered about its
    // up. Swapping the two would make the steering axis spin with the wheel.
    const Quat turned = wheelRotation * glm::angleAxis(wheel->steerAngle * kDeg2Rad, Vec3(0, 1, 0)) *
                        glm::angleAxis(RotationValue * kDeg2Rad, Vec3(1, 0, 0));
    // Camber about the wheel's forward axis and caster about its right one, mirrored on the left.
    const float side = transform()->localPosition().x < 0 ? -1.0f : 1.0f;
    // These axes are in world space, so the tilt goes on the left of the product below, over the
    // finished spin and steering. With a camber of 5, a wheel at a negative local x leans by -5;
    // one on the centre line counts as right.
    const Quat tilt = glm::angleAxis(side * camber * kDeg2Rad, wheelRotation * Vec3(0, 0, 1)) *
                      glm::angleAxis(side * caster * kDeg2Rad, wheelRotation * Vec3(1, 0, 0));
    model->SetPositionAndRotation(wheelPosition, tilt * turned);
}

// ----- every physics step -----

void ModifiedWheelCollider::FixedUpdate() {
    // The steps called below use the collider without checking it again, so this test must stay
    // ahead of them.
    platform::WheelCollider* wheel = WheelCollider();
    if (!wheel || !ControllerEnabled()) return;
    // Circumference times turns per minute, then per hour and per thousand: with metres, a radius
    // of 0.3 at 500 rpm gives about 56.5 km/h. Rolling backwards reads as 0.
    wheelRPM2Speed = std::max(wheel->radius * 6.28f * wheel->rpm() * 60 / 1000, 0.0f);
    // GroundMaterial fills wheelHit, isGrounded and groundIndex, and TotalSlip works from them;
    // everything after needs both, or it would act on the last step's contact.
    GroundMaterial();
    TotalSlip();
    ApplyGroundGrip();
    Skidmarks();
    Particles();
    SkidSound();
    CheckDeflate();
}

void ModifiedWheelCollider::GroundMaterial() {
    const platform::WheelCollider* wheel = WheelCollider();
    isGrounded = wheel->GetGroundHit(wheelHit);
    // Row 0 is the fallback for a wheel in the air or a contact without a collider, so later steps
    // can still look up a row.
    groundIndex = 0;
    if (!isGrounded || !HitPointValid() || !wheelHit.collider) return;
    const PhysicsGroundMaterials& ground = PhysicsGroundMaterials::Instance();
    // The scene manager is fetched only when the table has terrain entries, and then kept.
    if (!ground.terrainFrictions.empty() && !sceneManager_)
        sceneManager_ = PhysicsCarSceneManager::Instance();
    groundIndex = ground.GroundIndexAt(wheelHit.collider->sharedMaterial.get(), transform()->position(),
                                       sceneManager_.get());
}

void ModifiedWheelCollider::TotalSlip() {
    if (!isGrounded || !HitPointValid()) {
        wheelSlipAmountForward = wheelSlipAmountSideways = 0;
    } else {
        wheelSlipAmountForward = wheelHit.forwardSlip;
        wheelSlipAmountSideways = wheelHit.sidewaysSlip;
    }
    // The target is the mean of the two slips without their signs: 0.4 forward and -0.6 sideways
    // give 0.5.
    const float target = (std::abs(wheelSlipAmountSideways) + std::abs(wheelSlipAmountForward)) / 2;
    // Closes part of the gap each step. At a step of 0.02 s that is a fifth, so from 0 towards 0.5
    // it goes 0.1, 0.18 and so on. The clamp keeps a long step from overshooting. In the air the
    // target is 0 and the slip fades out.
    totalSlip += (target - totalSlip) * std::clamp(Time::fixedDeltaTime() * 10, 0.0f, 1.0f);
}

// The tyre holds as the ground lets it: the ground row's stiffness over the tyre's own curves, as on the
// kit's cars.
void ModifiedWheelCollider::ApplyGroundGrip() {
    const Row* row = PhysicsGroundMaterials::Instance().Row(groundIndex);
    platform::WheelCollider* wheel = WheelCollider();
    const float f = row ? row->forwardStiffness : 1, s = row ? row->sidewaysStiffness : 1;
    // Worked out from the stored stiffness and not from the collider's present one, so the factor
    // can't pile up step after step: 1.2 on ground of 0.5 is 0.6 every time. A missing row leaves
    // the tyre's own grip.
    wheel->forwardFriction.stiffness = forwardFrictionCurve_Org.stiffness * f;
    wheel->sidewaysFriction.stiffness = sidewaysFrictionCurve_Org.stiffness * s;
}

// Lays marks while the smoothed slip is over the ground's threshold and the body moves faster than
// 1. lastSkidmark links each mark to the one before; -1 means that no strip is open.
void ModifiedWheelCollider::Skidmarks() {
    const PhysicsCarSettings& settings = PhysicsCarSettings::Instance();
    if (!drawSkid || settings.dontUseSkidmarks) return;
    const Row* row = PhysicsGroundMaterials::Instance().Row(groundIndex);
    const float threshold = row ? row->slip : 0.25f;
    Rigidbody* rb = Rigid();
    const Vec3 velocity = rb ? rb->velocity() : Vec3(0);
    // Marks are drawn wherever the wheel skids, the world's axis lines included.
    if (totalSlip > threshold && glm::length(velocity) > 1 && isGrounded &&
        glm::dot(wheelHit.normal, wheelHit.normal) > 0 && HitPointValid()) {
        // The mark is placed where the contact will be a step later: at 20 m/s and 0.02 s, 0.4 m
        // ahead.
        const Vec3 point = wheelHit.point + velocity * Time::fixedDeltaTime();
        if (glm::dot(point, point) > 0) {
            if (!skidmarks_) skidmarks_ = PhysicsSkidmarks::Instance();
            if (SkidMarks* marks = skidmarks_.get()) {
                const bool starts = lastSkidmark < 0;
                lastSkidmark = marks->AddSkidMark(point, wheelHit.normal, totalSlip, wheelWidth, lastSkidmark,
                                                  row ? row->skidmark : 0);
                // Only the first mark of a strip is traced, and only if it was really added.
                if (starts && lastSkidmark >= 0)
                    TraceSkid(point, row && row->groundMaterial ? row->groundMaterial->name : std::string());
                // Leaves before the reset below, which would otherwise break the strip after every
                // mark.
                return;
            }
        }
    }
    // Reached when no mark was laid, so the next skid starts a new strip and isn't joined to this
    // one across the gap.
    lastSkidmark = -1;
}

// A new strip of marks goes into the run's trace with how the bike was leaning, at most once a second a
// wheel, so that a run can show where a bike skidded.
void ModifiedWheelCollider::TraceSkid(const Vec3& point, const std::string& ground) {
    if (!Trace::Enabled() || Time::time() - lastSkidTrace_ < 1) return;
    lastSkidTrace_ = Time::time();
    const KitVehicle* bike = CarController();
    // Gives null for another kind of vehicle or none at all, and the lean is then written as 0.
    const auto* motorcycle = dynamic_cast<const KitMotorcycle*>(bike);
    const Rigidbody* rb = Rigid();
    Trace::Write("skid", {{"vehicle", bike ? bike->gameObject()->name : std::string()},
                          {"wheel", gameObject()->name},
                          {"ground", ground},
                          {"position", {point.x, point.y, point.z}},
                          {"speed", rb ? glm::length(rb->velocity()) : 0.0f},
                          {"lean", motorcycle ? motorcycle->LeanAngle() : 0.0f}});
}

void ModifiedWheelCollider::Particles() {
    if (PhysicsCarSettings::Instance().dontUseAnyParticleEffects) return;
    const Row* row = PhysicsGroundMaterials::Instance().Row(groundIndex);
    // A wheel in the air throws nothing up, while its smoothed slip dies away.
    const bool placed = isGrounded && HitPointValid();
    const bool skidding = placed && row && totalSlip > row->slip;
    // Lifted slightly along the wheel's up, so the particles start just above the ground.
    const Vec3 at = wheelHit.point + transform()->up() * 0.05f;
    // Goes through every system and not just the current one, so that crossing onto other ground
    // switches off the emission of the row left behind.
    for (std::size_t i = 0; i < allWheelParticles.size(); ++i) {
        ParticleSystem* p = allWheelParticles[i].get();
        if (!p) continue;
        SetEmission(p, skidding && static_cast<int>(i) == groundIndex);
        if (placed) p->transform()->SetPosition(at);
    }
}

// The ground's skid sound while the wheel slides past the ground's threshold, louder with more slip.
void ModifiedWheelCollider::SkidSound() {
    const Row* row = PhysicsGroundMaterials::Instance().Row(groundIndex);
    // The wheel's own clip, when set, wins over the ground's; volume and threshold still come from
    // the row.
    const std::shared_ptr<AudioClip> clip = audioClip ? audioClip : (row ? row->groundSound : nullptr);
    const bool skidding = row && isGrounded && totalSlip > row->slip && clip && row->volume > 0;
    AudioSource* a = audioSource.get();
    if (!skidding) {
        if (a && a->isPlaying()) a->Stop();
        return;
    }
    if (!a) {
        // The source is made at the first skid and then reused, so a wheel that never skids has
        // none.
        a = NewAudioSource(gameObject(), "SkidSound", 1, 30, 0, clip, true, false, false);
        audioSource = a;
    }
    if (!a) return;
    if (a->clip != clip) {
        // Stopping here lets the Play below start the new clip when the ground changes in the
        // middle of a skid.
        a->clip = clip;
        a->Stop();
    }
    // A slip of 0.6 on a row of volume 0.5 with audioVolume 1 plays at 0.3; slip beyond 1 adds no
    // more.
    a->volume = std::clamp(totalSlip, 0.0f, 1.0f) * row->volume * audioVolume;
    if (!a->isPlaying()) a->Play();
}

// ----- the tyre -----

void ModifiedWheelCollider::CheckDeflate() {
    // Keeps a flat tyre's rumble and smoke going, then checks whether the ground now under the
    // wheel punctures it. A tyre burst in this step therefore starts its rumble and smoke in the
    // next one.
    const platform::WheelCollider* wheel = WheelCollider();
    if (deflated) {
        if (!flatSource) {
            const std::shared_ptr<AudioClip> flat = FlatAudio();
            flatSource = NewAudioSource(gameObject(), flat ? flat->path() : std::string("FlatTyre"), 1, 15,
                                        0.5f, flat, true, false, false);
        }
        if (AudioSource* s = flatSource.get()) {
            // Louder with wheel speed in either direction: 500 rpm gives 0.5, and 1000 or more
            // gives full volume. In the air it falls silent but keeps playing, so it comes back on
            // landing without a restart.
            s->volume = isGrounded ? std::min(std::abs(wheel->rpm()) * 0.001f, 1.0f) : 0.0f;
            if (!s->isPlaying() && s->clip) s->Play();
        }
    } else if (flatSource && flatSource->isPlaying()) {
        flatSource->Stop();
    }
    if (ParticleSystem* smoke = _wheelDeflateParticles.get())
        SetEmission(smoke, deflated && wheel->rpm() > 100 && isGrounded);
    if (!isGrounded || !HitPointValid() || !wheelHit.collider) return;
    const PhysicMaterial* under = wheelHit.collider->sharedMaterial.get();
    for (const Row& row : PhysicsGroundMaterials::Instance().frictions) {
        // Matched by the material object itself, in whichever row it stands. The match repeats at
        // each step spent on such ground, and Deflate returns at once after the first.
        if (row.deflate && row.groundMaterial.get() == under) Deflate();
    }
}

void ModifiedWheelCollider::Deflate() {
    if (deflated) return;
    platform::WheelCollider* wheel = WheelCollider();
    if (!wheel) return;
    deflated = true;
    // -1 means that the full radius hasn't been stored yet. It is stored only once, so the flat
    // radius is always worked out from the full one: 0.4 with a multiplier of 0.8 gives 0.32.
    if (defRadius == -1) defRadius = wheel->radius;
    wheel->radius = deflateRadiusMultiplier * defRadius;
    if (const std::shared_ptr<AudioClip> bang = DeflateAudio())
        NewAudioSource(gameObject(), bang->path(), 5, 50, 1, bang, false, true, true);
    // The smoke is cloned once and kept; CheckDeflate then turns its emission on and off.
    if (!_wheelDeflateParticles) {
        if (GameObject* smoke = WheelDeflateParticles()) {
            GameObject* clone = Instantiate(smoke, transform()->position(), transform()->rotation(), nullptr);
            if (clone) {
                clone->transform()->SetParent(transform(), false);
                clone->transform()->SetLocalPosition({0, -0.2f, 0});
                clone->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
                _wheelDeflateParticles = clone->GetComponent<ParticleSystem>();
            }
        }
    }
    // The burst shoves the bike sideways, one way or the other.
    if (Rigidbody* rb = Rigid()) {
        const float r = platform::Random::Range(-1.0f, 1.0f);
        // As an acceleration the push doesn't depend on the body's mass, and it is at most 30 to
        // either side. Applied at the wheel and not at the centre of mass, it can also turn the
        // bike.
        rb->AddForceAtPosition(transform()->right() * r * 30.0f, transform()->position(),
                               ForceMode::Acceleration);
    }
    const KitVehicle* bike = CarController();
    Log::Info("{} tyre of {} deflated", gameObject()->name, bike ? bike->gameObject()->name : name());
}

// Binds member names to members for the component registry. Running values such as totalSlip and
// deflated are listed along with the settings, while the bookkeeping members with a trailing
// underscore, such as started_ and listening_, are left out.
void ModifiedWheelCollider::Fields(FieldList<ModifiedWheelCollider>& f) {
    f("_carController", &ModifiedWheelCollider::_carController);
    f("_wheelCollider", &ModifiedWheelCollider::_wheelCollider);
    f("_rigid", &ModifiedWheelCollider::_rigid);
    f("wheelModel", &ModifiedWheelCollider::wheelModel);
    f("isGrounded", &ModifiedWheelCollider::isGrounded);
    f("groundIndex", &ModifiedWheelCollider::groundIndex);
    f("alignWheel", &ModifiedWheelCollider::alignWheel);
    f("drawSkid", &ModifiedWheelCollider::drawSkid);
    f("wheelPosition", &ModifiedWheelCollider::wheelPosition);
    f("wheelRotation", &ModifiedWheelCollider::wheelRotation);
    f("canPower", &ModifiedWheelCollider::canPower);
    f("canSteer", &ModifiedWheelCollider::canSteer);
    f("canBrake", &ModifiedWheelCollider::canBrake);
    f("canHandbrake", &ModifiedWheelCollider::canHandbrake);
    f("powerMultiplier", &ModifiedWheelCollider::powerMultiplier);
    f("steeringMultiplier", &ModifiedWheelCollider::steeringMultiplier);
    f("brakingMultiplier", &ModifiedWheelCollider::brakingMultiplier);
    f("handbrakeMultiplier", &ModifiedWheelCollider::handbrakeMultiplier);
    f("wheelWidth", &ModifiedWheelCollider::wheelWidth);
    f("wheelOffset", &ModifiedWheelCollider::wheelOffset);
    f("wheelRPM2Speed", &ModifiedWheelCollider::wheelRPM2Speed);
    f("camber", &ModifiedWheelCollider::camber);
    f("caster", &ModifiedWheelCollider::caster);
    f("toe", &ModifiedWheelCollider::toe);
    f("lastSkidmark", &ModifiedWheelCollider::lastSkidmark);
    f("wheelSlipAmountForward", &ModifiedWheelCollider::wheelSlipAmountForward);
    f("wheelSlipAmountSideways", &ModifiedWheelCollider::wheelSlipAmountSideways);
    f("totalSlip", &ModifiedWheelCollider::totalSlip);
    f("forwardFrictionCurve", &ModifiedWheelCollider::forwardFrictionCurve);
    f("sidewaysFrictionCurve", &ModifiedWheelCollider::sidewaysFrictionCurve);
    f("forwardFrictionCurve_Org", &ModifiedWheelCollider::forwardFrictionCurve_Org);
    f("sidewaysFrictionCurve_Org", &ModifiedWheelCollider::sidewaysFrictionCurve_Org);
    f("audioSource", &ModifiedWheelCollider::audioSource);
    f("audioClip", &ModifiedWheelCollider::audioClip);
    f("audioVolume", &ModifiedWheelCollider::audioVolume);
    f("allWheelParticles", &ModifiedWheelCollider::allWheelParticles);
    f("tractionHelpedSidewaysStiffness", &ModifiedWheelCollider::tractionHelpedSidewaysStiffness);
    f("minForwardStiffness", &ModifiedWheelCollider::minForwardStiffness);
    f("maxForwardStiffness", &ModifiedWheelCollider::maxForwardStiffness);
    f("minSidewaysStiffness", &ModifiedWheelCollider::minSidewaysStiffness);
    f("maxSidewaysStiffness", &ModifiedWheelCollider::maxSidewaysStiffness);
    f("bumpForce", &ModifiedWheelCollider::bumpForce);
    f("oldForce", &ModifiedWheelCollider::oldForce);
    f("RotationValue", &ModifiedWheelCollider::RotationValue);
    f("deflated", &ModifiedWheelCollider::deflated);
    f("deflateRadiusMultiplier", &ModifiedWheelCollider::deflateRadiusMultiplier);
    f("deflatedStiffnessMultiplier", &ModifiedWheelCollider::deflatedStiffnessMultiplier);
    f("defRadius", &ModifiedWheelCollider::defRadius);
    f("flatSource", &ModifiedWheelCollider::flatSource);
    f("_wheelDeflateParticles", &ModifiedWheelCollider::_wheelDeflateParticles);
}
CD_COMPONENT(ModifiedWheelCollider);

}  // namespace game
