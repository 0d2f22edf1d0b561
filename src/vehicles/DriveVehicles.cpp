/*
 * Moves a character from on foot into a vehicle's seat and back by timed sequences. Trigger areas
 * or a direct call choose VehicleToDrive; OnEnterVehicle(name) sets the flags and starts either
 * EntrySequence or the immediate StartDriving, and IsDriving turns true once the character is
 * seated. FixedUpdate, or LateUpdate for trains, then holds it on the seat. ExitVehicle clears the
 * flags and leads through an exit motion to FinishExit and StopDriving, which undo the entry's
 * changes. A vehicle can be destroyed during a wait, so the motions hold it by Ref, test it
 * afterwards and fall back to ReturnOnFoot.
 */
#include "vehicles/DriveVehicles.h"

#include <algorithm>
#include <cmath>

#include "frame/audio/AudioManager.h"
#include "frame/modes/ModesDataSo.h"
#include "frame/popups/PopUpUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitCapsule.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitFootsteps.h"
#include "platform/kit/character/KitInput.h"
#include "platform/kit/character/KitRagdoll.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/kit/vehicle/KitVehicleCar.h"
#include "platform/kit/vehicle/SetBoolVariable.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/tween/Tween.h"
#include "services/AdsConst.h"
#include "services/AdsManager.h"

namespace game {

using namespace platform;

namespace {
// Save key read in Start and written in VehicleAdPacing. Renaming it would make players with an
// existing save count as first-time drivers again.
constexpr const char* kFirstEntryKey = "isFirstTimeEnteringVehicle";
constexpr const char* kJobsHint = "Jobs available, check map";

// Yaw is in degrees in the door's local space, with 0 as the shut position. A null vehicle or one
// without a left door is skipped, so callers need no check of their own.
void DoorTo(KitVehicle* v, float yaw, float duration) {
    if (Transform* door = v ? v->doorLeft.get() : nullptr)
        Tweens::LocalRotate(door, Vec3(0, yaw, 0), duration);
}
void DoorOpenSound() {
    if (AudioManager* a = AudioManager::instance()) a->PlayDoorOpenSound();
}
void DoorCloseSound() {
    if (AudioManager* a = AudioManager::instance()) a->PlayDoorClostSound();
}
// Game time to wait that ends early when the vehicle goes meanwhile.
WaitUntil SecondsWhileThere(const Ref<KitVehicle>& vehicle, float seconds) {
    // The end time is fixed once, and the Ref is captured by value, so the condition can still
    // notice the vehicle's destruction after the caller has suspended.
    const double end = Time::time() + seconds;
    return WaitUntil{[vehicle, end] { return !vehicle || Time::time() >= end; }};
}
// Dot product of the vehicle's up direction with world down: -1 upright, above -0.5 tilted past 60°.
float Downness(const KitVehicle* v) {
    // This is minus the cosine of the tilt angle: lying on its side at 90° gives 0, and resting on
    // its roof gives 1.
    return glm::dot(v->transform()->up(), Vec3(0, -1, 0));
}
}  // namespace

void DriveVehicles::Fields(FieldList<DriveVehicles>& f) {
    f.Inherit<KitAction>();
    f("FootstepSoundsToDisable", &DriveVehicles::FootstepSoundsToDisable);
    f("Ragdoller", &DriveVehicles::Ragdoller);
    f("capsuleCollider", &DriveVehicles::capsuleCollider);
    f("ResizableCapsuleCollider", &DriveVehicles::ResizableCapsuleCollider);
    f("VehicleToDrive", &DriveVehicles::VehicleToDrive);
    f("UseDefaultInputsOnVehicleInteraction", &DriveVehicles::UseDefaultInputsOnVehicleInteraction);
    f("CheckVehiclesByTrigger", &DriveVehicles::CheckVehiclesByTrigger);
    f("DriveSelectedVehicleOnStart", &DriveVehicles::DriveSelectedVehicleOnStart);
    f("IsCarAnimationDone", &DriveVehicles::IsCarAnimationDone);
    f("modesDataSo", &DriveVehicles::modesDataSo);
    f("VehicleDrivableNearby", &DriveVehicles::VehicleDrivableNearby);
    f("IsDriving", &DriveVehicles::IsDriving);
    f("IsBikeDriving", &DriveVehicles::IsBikeDriving);
    f("isTrainDriving", &DriveVehicles::isTrainDriving);
    f("UseSteeringWheel", &DriveVehicles::UseSteeringWheel);
    f("IsCheatVehicle", &DriveVehicles::IsCheatVehicle);
    f("IsInFootballGround", &DriveVehicles::IsInFootballGround);
    f("isPlayerExitBike", &DriveVehicles::isPlayerExitBike);
    f("isFirstTimeEnteringVehicle", &DriveVehicles::isFirstTimeEnteringVehicle);
    f("canAdVehicleAdPlay", &DriveVehicles::canAdVehicleAdPlay);
}
CD_COMPONENT(DriveVehicles);

std::string DriveVehicles::AnalyticsEventName(const std::string& vehicleName) {
    std::string clean;
    for (char c : vehicleName) {
        // For example, "Sport Car (2)" becomes "Vehicle_SportCar2_sit".
        if (c == ' ' || c == '[' || c == ']' || c == '(' || c == ')') continue;
        clean += c;
    }
    return "Vehicle_" + clean + "_sit";
}

void DriveVehicles::Awake() {
    FindCharacterParts();
}

void DriveVehicles::Start() {
    // Parts assigned beforehand are kept; the empty ones are looked up on the character itself.
    // This has to come before the drive-on-start call, which already uses FootstepSoundsToDisable.
    if (!FootstepSoundsToDisable) FootstepSoundsToDisable = GetComponent<KitFootsteps>();
    if (!Ragdoller) Ragdoller = GetComponent<KitRagdoll>();
    if (!capsuleCollider) capsuleCollider = GetComponent<CapsuleCollider>();
    if (!ResizableCapsuleCollider) ResizableCapsuleCollider = GetComponent<KitCapsule>();
    if (DriveSelectedVehicleOnStart && VehicleToDrive) DriveVehicle(VehicleToDrive.get(), gameObject());
    // The default of true holds until VehicleAdPacing has saved false.
    isFirstTimeEnteringVehicle = SaveStore::Get().Load(kFirstEntryKey, true);
}

// ----- selection -----

void DriveVehicles::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("VehicleArea")) return;
    // Every area the character stands in is remembered, also while it drives: the one it still stands in
    // is selected again when it gets out, or when it leaves the last one it walked into.
    std::erase_if(areas_, [&](const Ref<Collider>& a) { return !a || a.get() == &other; });
    // Erasing the area before appending it keeps the list free of duplicates and moves a
    // re-entered area to the end: with [A, B], entering A gives [B, A], so A counts as the latest.
    areas_.emplace_back(&other);
    // Nor does the selection change while the character climbs in or out.
    if (!CheckVehiclesByTrigger || IsDriving || DoorMotionRunning()) return;
    // An area without a vehicle above it yields null, which Select ignores, leaving the former
    // selection in place.
    Select(other.gameObject()->GetComponentInParent<KitVehicle>());
}

void DriveVehicles::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("VehicleArea")) return;
    // The area is forgotten before the early return below, so the list stays right for the
    // SelectFromAreas call that follows an exit.
    std::erase_if(areas_, [&](const Ref<Collider>& a) { return !a || a.get() == &other; });
    if (!CheckVehiclesByTrigger || IsDriving || DoorMotionRunning()) return;
    // Only leaving the selected vehicle's area lets go of it (a car passing by does not cancel an entry);
    // another area the character still stands in then takes over.
    KitVehicle* left = other.gameObject()->GetComponentInParent<KitVehicle>();
    if (left && left == VehicleToDrive.get()) SelectFromAreas();
}

void DriveVehicles::Select(KitVehicle* vehicle) {
    if (!vehicle) return;
    VehicleToDrive = vehicle;
    UseSteeringWheel = vehicle->useSteeringWheel;
    VehicleDrivableNearby = true;
}

// Clears the selection first, so the character ends with no vehicle when trigger checking is off
// or no remembered area leads to one.
void DriveVehicles::SelectFromAreas() {
    VehicleToDrive = nullptr;
    VehicleDrivableNearby = false;
    if (!CheckVehiclesByTrigger) return;
    // The one walked into last; areas switched off or gone meanwhile (a car parked away) are dropped.
    std::erase_if(areas_, [](const Ref<Collider>& a) { return !a || !a->isActiveAndEnabled(); });
    // New areas are appended, so walking backwards tries the latest first. With [A, B], B's
    // vehicle is chosen, and A's only if B has no KitVehicle above it.
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) {
        if (KitVehicle* v = (*it)->gameObject()->GetComponentInParent<KitVehicle>()) {
            Select(v);
            return;
        }
    }
}

// ----- per frame -----

void DriveVehicles::Update() {
    // Counts down the delay that VehicleAdPacing started, in game time. Clamping to 0 keeps
    // adCooldownLeft from reporting a negative remainder after the last frame overshoots.
    if (!canAdVehicleAdPlay && adCooldown_ > 0) {
        adCooldown_ -= Time::deltaTime();
        if (adCooldown_ <= 0) {
            adCooldown_ = 0;
            canAdVehicleAdPlay = true;
        }
    }
    // A vehicle destroyed under its driver (outside the door motions, which see to it themselves).
    if (IsDriving && !VehicleToDrive && !DoorMotionRunning()) ReturnOnFoot();
    // Also the second half of the bike fall: ExitVehicle first sets the ragdoll and returns with
    // IsDriving still true, then this call passes the fall branch because isPlayerExitBike is set,
    // and finishes the exit.
    if (Ragdoller && Ragdoller->State == RagdollState::Ragdolled && IsDriving) ExitVehicle();
    // While the door motion of an entry or exit runs the button waits: pressed mid-way it would start
    // the opposite motion over the running one.
    if (UseDefaultInputsOnVehicleInteraction && !DoorMotionRunning()) {
        if (KitInput* in = KitInput::Current(); in && in->GetButtonDown(KitInput::EnterVehicleButton)) {
            if (IsDriving) {
                ExitVehicle();
            } else {
                DriveVehicle();
            }
        }
    }
}

void DriveVehicles::FixedUpdate() {
    DrivingLocomotion();
}

// Runs on the physics step. During an entry motion IsDriving is still false, so the seat placement
// here does not fight the tweens that move the character to the door and into the car.
void DriveVehicles::DrivingLocomotion() {
    KitVehicle* v = VehicleToDrive.get();
    if (!IsDriving || !v) return;
    if (!IsCarAnimationDone && v->doEnterAnimation) return;
    // With gravity off and the vehicle's velocity copied, the character's body travels along with
    // the car between two placements instead of dropping or lagging behind.
    if (Rigidbody* body = rb.get()) {
        body->useGravity = false;
        if (v->rb) body->SetVelocity(v->rb->velocity());
    }
    if (!v->isTrain) PlaceAtSeat(v);
}

void DriveVehicles::LateUpdate() {
    // A train's driver is placed here once per rendered frame rather than on the physics step;
    // DrivingLocomotion leaves the placing out for trains so that it is not done twice.
    if (IsDriving && isTrainDriving && VehicleToDrive) PlaceAtSeat(VehicleToDrive.get());
}

// Without a seat transform the character stays where it is; position and rotation are both taken
// from the seat in world space.
void DriveVehicles::PlaceAtSeat(KitVehicle* v) {
    Transform* seat = v ? v->InverseKinematicTargetPositions.PlayerLocation.get() : nullptr;
    if (!seat) return;
    transform()->SetPositionAndRotation(seat->position(), seat->rotation());
}

// ----- entering -----

void DriveVehicles::DriveVehicle() {
    KitVehicle* v = VehicleToDrive.get();
    if (!v) return;
    const Vec3 at = v->transform()->position();
    Log::Info("{} gets into {} at ({:.1f}, {:.1f}, {:.1f})", gameObject()->name, v->gameObject()->name, at.x,
              at.y, at.z);
    Analytics::LogEvent(AnalyticsEventName(v->gameObject()->name));
    OnEnterVehicle(v->gameObject()->name);
}

// Entry by script: it overwrites the character's selection directly instead of going through
// Select, so VehicleDrivableNearby and UseSteeringWheel keep their values.
void DriveVehicles::DriveVehicle(KitVehicle* vehicle, GameObject* character) {
    if (!vehicle || !character) return;
    auto* drive = character->GetComponent<DriveVehicles>();
    if (!drive) {
        Log::Warning("{} cannot drive vehicles: it has no DriveVehicles", character->name);
        return;
    }
    drive->VehicleToDrive = vehicle;
    drive->DriveVehicle();
}

// Vehicle flags and the control switch are set before the motion starts. For a vehicle with
// doEnterAnimation this method returns with IsDriving still false, and EntrySequence sets it about
// three seconds later; for others it is true on return.
void DriveVehicles::OnEnterVehicle(const std::string& vehicleName) {
    KitVehicle* v = VehicleToDrive.get();
    if (!v) return;
    if (FootstepSoundsToDisable) FootstepSoundsToDisable->SetEnabled(false);
    if (v->isBikeRiding) {
        isPlayerExitBike = false;
        IsBikeDriving = true;
    }
    if (v->isTrain) isTrainDriving = true;

    // The flags are static, so the hint is shared by all characters of a run. A vehicle marked as
    // both kinds shows one hint per entry: the auto branch the first time, the bus branch the
    // next.
    if (!isAutoJobNotified && v->isAuto) {
        if (PopUpUI* pop = PopUpUI::instance()) pop->PlayPopUp(kJobsHint);
        isAutoJobNotified = true;
    } else if (!isBusJobNotified && v->isBus) {
        if (PopUpUI* pop = PopUpUI::instance()) pop->PlayPopUp(kJobsHint);
        isBusJobNotified = true;
    }

    // Switches player control on as the character starts getting in; ReleaseControl switches it
    // off shortly after the exit.
    if (SetBoolVariable* sw = SetBoolVariable::FindOn(*v->gameObject())) sw->SetBool(true);
    v->DriveVehicles = this;
    v->SimulateInclination = true;

    // Guards against a repeated call while already driving, which would otherwise restart the
    // seating, the mission check and the advert pacing.
    if (!IsDriving) {
        OnEnterVehicle();
        // The object name doubles as the Prefs key. The first entry finds 0, stores 1 and raises
        // the event; later entries into a vehicle of that name find 1 and raise nothing, also
        // after a restart.
        if (vehicleName.find("Stranger") != std::string::npos && Prefs::Get().GetInt(vehicleName, 0) == 0) {
            Prefs::Get().SetInt(vehicleName, 1);
            OnMissionCompleted.Invoke(4);
        }
        if (vehicleName != "HiddenBike" && vehicleName != "HiddenCar" && !IsCheatVehicle) {
            VehicleAdPacing(vehicleName);
        }
    }
    if (v->doEnterAnimation) return;
    // Repeats what StartDriving did, and still applies when OnEnterVehicle returned early because
    // there is no KitCharacter.
    IgnoreVehicleColliders(v, true);
    v->IsOn = true;
    IsDriving = true;
}

// Takes turns over several entries. If shouldPlayVehicleAd starts false on a new save, entry one
// only sets it to true, entry two clears the first-time flag, and entry three, given an
// AdsManager, starts the cool-down. Entries during the cool-down skip the block until Update sets
// canAdVehicleAdPlay again.
void DriveVehicles::VehicleAdPacing(const std::string&) {
    if (!modesDataSo) return;
    if (modesDataSo->shouldPlayVehicleAd && canAdVehicleAdPlay) {
        if (AdsManager::instance() && !isFirstTimeEnteringVehicle) {
            canAdVehicleAdPlay = false;
            adCooldown_ = AdsConst::adVehicleDelay;
        }
        isFirstTimeEnteringVehicle = false;
        SaveStore::Get().Save(kFirstEntryKey, false);
    }
    modesDataSo->shouldPlayVehicleAd = true;
}

// Prepares the character's movement state and animator, then picks the motion. The selection is
// read after the event because listeners run inside Invoke and may change it.
void DriveVehicles::OnEnterVehicle() {
    KitCharacter* ch = TPC.get();
    if (!ch) return;
    onEnterVehicle.Invoke();
    KitVehicle* v = VehicleToDrive.get();
    if (!v) return;  // a listener may have cleared the selection
    ch->IsJumping = false;
    ch->IsGrounded = false;
    // Stays 0 for the whole ride; StopDriving sets it back to 1.
    ch->VelocityMultiplier = 0;
    v->isPlayerDriving = true;
    for (const char* p : {"Crouched", "ItemEquiped", "FireMode", "Running"}) SetAnim(p, false);
    SetAnim("Grounded", true);
    if (Animator* a = anim.get()) {
        a->SetFloat("IdleTurn", 0);
        a->SetFloat("Speed", 0);
    }
    SetAnim("Driving", true);
    if (v->doEnterAnimation) {
        // The handle is kept so that DoorMotionRunning can hold back the enter button and
        // selection changes until the motion has ended.
        doorMotion_ = StartSequence(EntrySequence(VehicleToDrive));
    } else {
        StartDriving(!v->isBikeRiding);
    }
}

// Seats the character without a door motion, for vehicles that have none and for ones tilted too
// far. Setting IsCarAnimationDone together with IsDriving lets DrivingLocomotion move the
// character to the seat on the next physics step.
void DriveVehicles::StartDriving(bool carAnimation) {
    KitVehicle* v = VehicleToDrive.get();
    SetAnim("IsAnimationDriving", carAnimation);
    SetAnim("Seated", true);
    PutItemAway();
    StartAction();
    SetCharacterTrigger(true);
    if (Animator* a = anim.get()) {
        // Layers 1 to 3 are faded out so that they do not overlay the seated pose; StopDriving and
        // JumpOut bring back the default weights.
        for (int layer = 1; layer <= 3; ++layer) a->SetLayerWeight(layer, 0);
    }
    if (!v) return;
    IgnoreVehicleColliders(v, true);
    SetDefaultInputs(v, true);
    v->IsOn = true;
    IsDriving = true;
    IsCarAnimationDone = true;
}

// Vehicles that are neither a car nor a motorcycle are left unchanged.
void DriveVehicles::SetDefaultInputs(KitVehicle* v, bool value) {
    if (auto* car = dynamic_cast<KitVehicleCar*>(v)) car->UseDefaultInputs = value;
    if (auto* bike = dynamic_cast<KitMotorcycle*>(v)) bike->UseDefaultInputs = value;
}

Sequence DriveVehicles::EntrySequence(Ref<KitVehicle> vehicle) {
    constexpr float s = kEntrySpeed;
    KitVehicle* v = vehicle.get();
    if (!v) co_return;
    IsCarAnimationDone = false;
    // The car is halted and switched off, and its AI disabled, so that it does not drive away from
    // the character walking to its door.
    if (v->rb) v->rb->SetVelocity(Vec3(0));
    v->IsOn = false;
    v->VehicleEngine.MaxVelocity = v->MaxVelocityVehicle;
    v->VehicleEngine.TorqueForce = v->MaxTorgueVehicle;
    v->MaxSteerAngle = v->MaxSteringAngle;
    if (v->VehicleAi) v->VehicleAi->SetEnabled(false);

    // At a tilt of 70° the value is about -0.34, above the limit, so the character is seated at
    // once; at 50° it is about -0.64 and the door motion plays.
    if (Downness(v) > -0.5f) {
        // Lying on its side: no door to walk to.
        StartDriving(true);
        co_await NextFrame{};
        co_return;
    }

    SetAnim("IsAnimationDriving", true);
    // Kinematic while tweens move the character, so physics does not pull against them. It is
    // undone at the end of this sequence, or by FinishExit if the vehicle goes.
    if (rb) rb->isKinematic = true;
    // The walk to the door is a kinematic move, which would shove the car aside wherever the path
    // grazes it.
    IgnoreVehicleColliders(v, true);
    PutItemAway();
    if (Transform* start = v->startingLocation.get()) {
        // The walk takes 0.8 / 1.5, about 0.53 seconds, and so ends before the 0.8 second wait
        // below does.
        Tweens::Move(transform(), start->position(), 0.8f / s).SetLink(this);
        Tweens::LocalRotate(transform(), start->eulerAngles(), 0.8f / s).SetLink(this);
    }
    co_await WaitForSeconds{1.2f / s};
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }

    DoorOpenSound();
    DoorTo(v, 50, 1.2f / s);
    StartAction();
    SetCharacterTrigger(true);
    if (Animator* a = anim.get()) {
        for (int layer = 1; layer <= 3; ++layer) a->SetLayerWeight(layer, 0);
    }
    co_await WaitForSeconds{0.5f / s};
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }

    // One climb step lasts u, about 0.67 seconds: to the entry position, to the seat's edge, then
    // onto the seat, 2 seconds in all. The three waits that follow total 3.1 / 1.5, about 2.07
    // seconds, so the character reaches the seat just before it gets the controls. Changing one
    // side's timing means changing the other.
    const float u = 1 / s;
    Transform* seat = v->InverseKinematicTargetPositions.PlayerLocation.get();
    TweenSequence climb = Tweens::Sequence();
    if (Transform* e = v->entryposition.get()) {
        climb.Insert(0, Tweens::Move(transform(), e->position(), u));
        climb.Insert(0, Tweens::Rotate(transform(), e->eulerAngles(), u));
    }
    // "Seated" poses the figure: it sits down on its way to the seat's edge, inside the car before its head
    // would reach the roof, and stands up again on its way out.
    climb.InsertCallback(u, [this] { SetAnim("Seated", true); });
    if (Transform* edge = v->sitFeetOutCarPosition.get()) {
        climb.Insert(u, Tweens::Move(transform(), edge->position(), u));
        if (seat) climb.Insert(u, Tweens::Rotate(transform(), seat->eulerAngles(), u));
    }
    if (seat) climb.Insert(2 * u, Tweens::Move(transform(), seat->position(), u));
    climb.SetLink(this);
    co_await WaitForSeconds{2 / s};
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }

    DoorCloseSound();
    // The door closes in two stages, nearly shut at 15° and then to 0, while the last part of the
    // climb is still running.
    DoorTo(v, 15, 0.6f / s);
    co_await WaitForSeconds{0.8f / s};
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }

    DoorTo(v, 0, 0.3f / s);
    IsCarAnimationDone = true;
    co_await WaitForSeconds{0.3f / s};
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }

    SetDefaultInputs(v, true);
    // Turned back before IsDriving is set, because DrivingLocomotion then steers this body by its
    // velocity.
    if (rb) rb->isKinematic = false;
    // Set again because a ReCollide left over from a recent exit may have switched these
    // collisions back on during the motion.
    IgnoreVehicleColliders(v, true);
    v->IsOn = true;
    IsDriving = true;
}

// ----- leaving -----

void DriveVehicles::ExitVehicle(GameObject* character) {
    if (!character) return;
    auto* drive = character->GetComponent<DriveVehicles>();
    if (!drive) {
        Log::Warning("{} cannot drive vehicles: it has no DriveVehicles", character->name);
        return;
    }
    drive->ExitVehicle();
}

void DriveVehicles::ExitVehicle() {
    KitVehicle* v = VehicleToDrive.get();
    if (IsBikeDriving && !isPlayerExitBike && rb) {
        const Vec3 vel = rb->velocity();
        // Compares squared speeds to spare the square root: 6 m/s gives 36 and the rider falls, 5
        // m/s gives 25 and the rider steps off normally.
        if (glm::dot(vel, vel) > kBikeFallSpeedSq) {
            if (Ragdoller) Ragdoller->SetState(RagdollState::Ragdolled);
            VehicleDrivableNearby = false;
            isPlayerExitBike = true;
            if (v) v->DriveVehicles = nullptr;
            return;  // the ragdoll rule completes the exit on the next frame
        }
    }
    if (!v) return;
    // Listeners are told before IsInFootballGround is read, so they also hear of an exit that the
    // next line then refuses, and one that sets the flag can stop the exit.
    onExitVehicle.Invoke();
    if (IsInFootballGround) return;
    if (!VehicleToDrive) return;  // a listener may have destroyed the vehicle
    if (FootstepSoundsToDisable) FootstepSoundsToDisable->SetEnabled(true);
    if (v->rb) v->rb->constraints = RigidbodyConstraints::None;
    v->DriveVehicles = nullptr;
    v->SimulateInclination = false;
    v->isPlayerDriving = false;
    IsBikeDriving = false;
    isTrainDriving = false;
    IsCheatVehicle = false;
    if (IsDriving) {
        // Cleared before the exit motion starts, so that DrivingLocomotion no longer puts the
        // character back on the seat while it climbs out.
        IsDriving = false;
        v->IsOn = false;
        OnExitVehicle();
    }
}

// Vehicles with a door motion leave through ExitSequence; the others put the character at the exit
// position and finish within this call.
void DriveVehicles::OnExitVehicle() {
    KitCharacter* ch = TPC.get();
    KitVehicle* v = VehicleToDrive.get();
    if (!ch || !v) return;
    if (v->doEnterAnimation) {
        doorMotion_ = StartSequence(ExitSequence(VehicleToDrive));
        return;
    }
    ch->enableMove(0.1f);
    transform()->SetPosition(v->GetExitPosition());
    FinishExit(VehicleToDrive);
}

Sequence DriveVehicles::ExitSequence(Ref<KitVehicle> vehicle) {
    KitVehicle* v = vehicle.get();
    if (!v) co_return;
    IsCarAnimationDone = false;
    if (rb) rb->isKinematic = true;
    if (ResizableCapsuleCollider) ResizableCapsuleCollider->SetNoSlip();
    // Tilt and speed are sampled once, up front. SlowExit brakes the car, so reading the speed
    // later would no longer tell how fast it was going when the player chose to leave.
    const float d = Downness(v);
    const Vec3 vel = v->rb ? v->rb->velocity() : Vec3(0);
    const float v2 = glm::dot(vel, vel);

    // The limit of 100 is a squared speed, so 10 m/s: 8 m/s gives 64 and a slow exit, 15 m/s gives
    // 225 and a jump-out. Exactly 100 matches neither, so no motion plays and FinishExit follows
    // directly. A car counts as overturned above 0.2, a tilt of roughly 101°, so one lying on its
    // side still uses the speed rule.
    const char* how = d > 0.2f   ? "overturned exit"
                      : v2 < 100 ? "slow exit"
                      : v2 > 100 ? "jump-out"
                                 : "instant exit";
    const Vec3 at = v->transform()->position();
    Log::Info("{} leaves {} by the {} at {:.1f} m/s, at ({:.1f}, {:.1f}, {:.1f})", gameObject()->name,
              v->gameObject()->name, how, std::sqrt(v2), at.x, at.y, at.z);
    if (d <= 0.2f && v2 < 100) {
        co_await SlowExit(vehicle);
    } else if (d <= 0.2f && v2 > 100) {
        co_await JumpOut(vehicle);
    } else if (d > 0.2f) {
        co_await OverturnedExit(vehicle);
    }
    // Each motion ends on its feet by itself when the vehicle went during it.
    if (vehicle) FinishExit(vehicle);
}

Sequence DriveVehicles::SlowExit(Ref<KitVehicle> vehicle) {
    // Brake the car to a stop, then climb out.
    KitVehicle* v = vehicle.get();
    // Stops a tween left from an earlier exit, which would otherwise move the character together
    // with the new one.
    Tweens::Kill(kExitTweenId);
    if (Rigidbody* carBody = v->rb.get()) {
        Ref<Rigidbody> body = carBody;
        // Eases the car's velocity to zero over 0.4 seconds. IsDriving is already false, so this
        // tween's update has to keep the character on the seat of the still moving car. The
        // lambdas hold the body by Ref because it may vanish before the tween ends.
        Tweens::To<Vec3>([body] { return body ? body->velocity() : Vec3(0); },
                         [body](Vec3 value) {
                             if (body) body->SetVelocity(value);
                         },
                         Vec3(0), 0.4f, carBody)
            .SetId(kExitTweenId)
            .OnUpdate([this, vehicle] { PlaceAtSeat(vehicle.get()); });
    }
    co_await WaitForSeconds{0.4f};
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }
    SetAnim("IsHitAnimationDriving", false);
    SetAnim("Driving", false);

    // One frame at 30 frames per second; the offsets and lengths below are counted in such frames.
    // The last tweens end at frame 84 + 12 = 96, or 3.2 seconds, inside the final wait of 100
    // frames, about 3.33 seconds.
    constexpr float f = 1.0f / 30;
    Transform* me = transform();
    TweenSequence out = Tweens::Sequence();
    out.InsertCallback(6 * f, [] { DoorOpenSound(); });
    if (Transform* door = v->doorLeft.get()) {
        out.Insert(6 * f, Tweens::LocalRotate(door, Vec3(0, 8, 0), 8 * f));
        out.Insert(14 * f, Tweens::LocalRotate(door, Vec3(0, 40, 0), 14 * f));
        out.Insert(26 * f, Tweens::LocalRotate(door, Vec3(0, 60, 0), 6 * f));
        out.Insert(80 * f, Tweens::LocalRotate(door, Vec3(0, 0, 0), 12 * f));
    }
    out.InsertCallback(80 * f, [] { DoorCloseSound(); });
    if (Transform* edge = v->sitFeetOutCarPosition.get()) {
        out.Insert(14 * f, Tweens::Move(me, edge->position(), 12 * f));
        out.Insert(32 * f, Tweens::LocalRotate(me, edge->eulerAngles(), 18 * f));
    }
    // The figure stands up at frame 44, shortly after the move away from the seat's edge has begun
    // at frame 40.
    out.InsertCallback(44 * f, [this] { SetAnim("Seated", false); });
    if (Transform* ex = v->exitPosition.get()) {
        out.Insert(40 * f, Tweens::Move(me, ex->position(), 50 * f));
        out.Insert(60 * f, Tweens::LocalRotate(me, ex->eulerAngles(), 20 * f));
        out.Insert(84 * f, Tweens::Rotate(me, ex->eulerAngles() + Vec3(0, 10, 0), 12 * f));
    }
    out.Insert(84 * f, Tweens::Move(me, v->GetExitPosition(), 12 * f));
    out.SetId(kExitTweenId).SetLink(this);
    co_await SecondsWhileThere(vehicle, 100 * f);
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }
    IsCarAnimationDone = true;
}

Sequence DriveVehicles::JumpOut(Ref<KitVehicle> vehicle) {
    // Too fast to stop: jump out sideways and let the car roll on.
    KitVehicle* v = vehicle.get();
    if (TPC) TPC->IsGrounded = false;
    Tweens::Kill(kExitTweenId);
    // ExitSequence made the body kinematic; the jump needs it dynamic again, since it works
    // through velocity and an impulse rather than a moved transform.
    if (rb) rb->isKinematic = false;
    SetAnim("Driving", false);
    SetAnim("IsHitAnimationDriving", true);
    Ref<Transform> seatRef = v->InverseKinematicTargetPositions.PlayerLocation;
    TweenSequence jump = Tweens::Sequence();
    jump.InsertCallback(0, [] { DoorOpenSound(); });
    if (Transform* door = v->doorLeft.get())
        jump.Insert(0.3f, Tweens::LocalRotate(door, Vec3(0, 8, 0), 0.4f));
    // Until the jump the character matches the car's velocity with gravity off, so it leaves the
    // car at the car's own speed instead of being left behind.
    jump.OnUpdate([this, vehicle] {
        if (!rb || !vehicle || !vehicle->rb) return;
        rb->useGravity = false;
        rb->SetVelocity(vehicle->rb->velocity());
    });
    // With a left door this runs after 0.3 + 0.4 = 0.7 seconds. The collider turns solid and
    // gravity returns before the push, so the character can land on the ground.
    jump.OnComplete([this, vehicle, seatRef] {
        SetAnim("Seated", false);
        DoorTo(vehicle.get(), 60, 0.5f);
        SetCharacterTrigger(false);
        if (anim) anim->RestoreDefaultLayerWeights();
        if (!rb) return;
        rb->useGravity = true;
        // The push goes to the seat's left, flattened to the horizontal. If there is no seat, or
        // its right axis points straight up or down, the length is near zero; the check then
        // avoids a division by zero and leaves out the sideways push.
        Vec3 side = seatRef ? -seatRef->right() : Vec3(0);
        side.y = 0;
        const float len = glm::length(side);
        side = len > 1e-5f ? side / len : Vec3(0);
        // As an impulse the change in speed depends on mass: a body of 70 kg would gain 5 m/s.
        rb->AddForce(side * 350.0f, ForceMode::Impulse);
    });
    jump.SetId(kExitTweenId).SetLink(this);
    // Leaves time for the fall and landing; control comes back through FinishExit after this wait,
    // or through ReturnOnFoot as soon as the vehicle is gone.
    co_await SecondsWhileThere(vehicle, 5.5f);
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }
    IsCarAnimationDone = true;
    DoorTo(vehicle.get(), 0, 0.4f);
}

Sequence DriveVehicles::OverturnedExit(Ref<KitVehicle> vehicle) {
    // Overturned: step out beside it at once.
    transform()->SetPosition(vehicle->GetExitPosition());
    SetAnim("IsAnimationDriving", false);
    SetAnim("IsHitAnimationDriving", false);
    SetAnim("Driving", false);
    SetAnim("Seated", false);
    IsCarAnimationDone = true;
    co_await WaitForSeconds{0.01f};
    if (!vehicle) {
        ReturnOnFoot();
        co_return;
    }
    vehicle->IsOn = false;
}

// Common end of the exits, also reached with a null vehicle from ReturnOnFoot. It reverses the
// no-slip and kinematic settings of ExitSequence before StopDriving restores the rest.
void DriveVehicles::FinishExit(Ref<KitVehicle> vehicle) {
    if (TPC) TPC->enableMove(0.2f);
    if (ResizableCapsuleCollider) ResizableCapsuleCollider->SetSlip();
    VehicleDrivableNearby = false;
    if (rb) rb->isKinematic = false;
    StopDriving(vehicle);
}

void DriveVehicles::StopDriving(Ref<KitVehicle> vehicle) {
    IsCarAnimationDone = true;
    SetAnim("IsAnimationDriving", false);
    SetAnim("IsHitAnimationDriving", false);
    EndAction(0);
    if (TPC) TPC->VelocityMultiplier = 1;
    const Vec3 e = transform()->eulerAngles();
    // Keeps the heading and drops pitch and roll, so a character leaving a tilted car stands
    // upright: (10, 90, 25) becomes (0, 90, 0).
    transform()->SetEulerAngles({0, e.y, 0});
    SetAnim("Driving", false);
    SetAnim("Seated", false);
    SetCharacterTrigger(false);
    if (rb) rb->useGravity = true;
    if (anim) anim->RestoreDefaultLayerWeights();

    // Both sequences wait before acting, so the exit completes here first and the collisions and
    // the control switch follow 0.2 and 0.1 seconds later.
    StartSequence(ReCollide(vehicle));
    StartSequence(ReleaseControl(vehicle));
    if (vehicle) {
        vehicle->IsOn = false;
        SetDefaultInputs(vehicle.get(), false);
    }
    IsDriving = false;
    // Standing in the area of the car just left (or of another), it can be got into again at once.
    SelectFromAreas();
}

// The delay lets the character get clear of the car before the two can collide again. If it is
// driving again by then, the collisions stay off until that ride ends, since restoring them would
// make the car push against its own driver.
Sequence DriveVehicles::ReCollide(Ref<KitVehicle> vehicle) {
    co_await WaitForSeconds{0.2f};
    while (IsDriving) co_await NextFrame{};
    if (vehicle) IgnoreVehicleColliders(vehicle.get(), false);
}

// Turns off the switch that OnEnterVehicle(name) turned on; a vehicle destroyed during the wait
// has nothing left to release.
Sequence DriveVehicles::ReleaseControl(Ref<KitVehicle> vehicle) {
    co_await WaitForSeconds{0.1f};
    if (!vehicle) co_return;
    if (SetBoolVariable* sw = SetBoolVariable::FindOn(*vehicle->gameObject())) sw->SetBool(false);
}

bool DriveVehicles::DoorMotionRunning() const {
    // The handle is empty until the first door motion has been started, which counts as not
    // running.
    return doorMotion_ && Engine::Get().IsSequenceRunning(doorMotion_);
}

// Does the clearing that ExitVehicle would do, as that method returns early without a vehicle.
// Tweens are stopped before control comes back, since one left running would go on moving the
// character. StopDriving then clears IsDriving, which keeps Update from calling this again on the
// next frame.
void DriveVehicles::ReturnOnFoot() {
    Log::Info("{}: the vehicle is gone; back on foot", gameObject()->name);
    Tweens::Kill(kExitTweenId);
    Tweens::KillTarget(this);
    if (FootstepSoundsToDisable) FootstepSoundsToDisable->SetEnabled(true);
    IsBikeDriving = false;
    isTrainDriving = false;
    IsCheatVehicle = false;
    FinishExit(nullptr);
}

// ----- helpers -----

void DriveVehicles::IgnoreVehicleColliders(KitVehicle* vehicle, bool ignore) {
    Collider* mine = coll ? static_cast<Collider*>(coll.get()) : nullptr;
    if (!mine || !vehicle) return;
    for (Collider* c : vehicle->gameObject()->GetComponentsInChildren<Collider>(true)) {
        // The setting applies to this pair of colliders, so the vehicle still collides with the
        // rest of the world while its driver passes through it.
        Physics::IgnoreCollision(mine, c, ignore);
    }
}

void DriveVehicles::SetCharacterTrigger(bool value) {
    // As a trigger the seated character's collider no longer blocks or pushes other bodies.
    if (coll) coll->isTrigger = value;
}

void DriveVehicles::PutItemAway() {
    if (auto* inv = GetComponent<KitInventory>()) inv->SwitchToItem(-1);
}

void DriveVehicles::SetAnim(const char* parameter, bool value) {
    if (Animator* a = anim.get()) a->SetBool(parameter, value);
}

}  // namespace game
