/*
 * Turns crime points into stars and stars into police. CrimeCommitedAdded asks the
 * WantedStarSystem for a star, and its add event comes back to OnWantedLevelAdded, which sends the
 * units. LateUpdate watches the car spawner for an escape and calls ResetWantedSystem, whose star
 * reset comes back through OnResetWantedLevel to clear crime and police. Both handlers work only
 * while subscribed, between Start or a later OnEnable and OnDisable.
 */
#include "police/WantedLevelManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "frame/audio/AudioManager.h"
#include "missions/progress/MissionManager.h"
#include "platform/core/DeveloperOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "police/PoliceCarSpawner.h"
#include "police/PoliceSpawner.h"

namespace game {

using namespace platform;

CD_COMPONENT(WantedLevelManager);

void WantedLevelManager::Fields(FieldList<WantedLevelManager>& f) {
    f("CrimeRate", &WantedLevelManager::CrimeRate);
    f("minCrimeRate", &WantedLevelManager::minCrimeRate);
    f("_carSpawner", &WantedLevelManager::_carSpawner);
    f("_policeSpawner", &WantedLevelManager::_policeSpawner);
    f("missionManager", &WantedLevelManager::missionManager);
    f("shouldPlayFunction", &WantedLevelManager::shouldPlayFunction);
}

void WantedLevelManager::Awake() {
    WakeUp();
}

void WantedLevelManager::Start() {
    started_ = true;
    Subscribe();
}

// Before the first frame the listeners wait for Start; a manager disabled and enabled again takes them
// back here.
void WantedLevelManager::OnEnable() {
    if (started_) Subscribe();
}

void WantedLevelManager::Subscribe() {
    // Start and OnEnable both lead here; without this test a second subscription would send the
    // police twice for one star.
    if (subscribed_) return;
    _wantedStarSystem->OnAddWantedStar.Add(this, &WantedLevelManager::OnWantedLevelAdded);
    _wantedStarSystem->OnResetWantedStar.Add(this, &WantedLevelManager::OnResetWantedLevel);
    subscribed_ = true;
}

// CrimeCommitedAdded does not check whether the component is enabled, so crime reported after this
// can still ask for stars, but no police are sent for them.
void WantedLevelManager::OnDisable() {
    if (!subscribed_) return;
    _wantedStarSystem->OnAddWantedStar.Remove(this, &WantedLevelManager::OnWantedLevelAdded);
    _wantedStarSystem->OnResetWantedStar.Remove(this, &WantedLevelManager::OnResetWantedLevel);
    subscribed_ = false;
}

void WantedLevelManager::CrimeCommitedAdded(std::int32_t value) {
    CrimeRate += value;
    // One call asks for at most one star, however large the value. With 2 points a call, crime 2
    // meets threshold 0 and raises it to 4; crime 4 meets that and raises it to 8; crime 6 gives
    // nothing and crime 8 gives the third star.
    if (CrimeRate >= minCrimeRate) {
        _wantedStarSystem->AddWantedStar();
        minCrimeRate += value + 2;
    }
}

void WantedLevelManager::OnWantedLevelAdded(WantedStarSystem*, OnAddWantedStarEventArgs args) {
    // Arms the escape check in LateUpdate; each further star arms it again.
    shouldPlayFunction = true;
    isPoliceActive_ = true;
    Log::Info("Wanted level: {} star{} (crime {})", args.WantedStar, args.WantedStar == 1 ? "" : "s",
              CrimeRate);
    if (AudioManager* audio = AudioManager::instance()) audio->PlayPoliceSeirenSound();
    if (missionManager) missionManager->DisableEntryPoints();
    PoliceCarSpawner* cars = _carSpawner.get();
    PoliceSpawner* officers = _policeSpawner.get();
    // A missing spawner is only logged: the other one still gets its orders below, hence the
    // separate null tests in each case.
    if (!cars || !officers) {
        Log::Error("WantedLevelManager on '{}': no {} to send", gameObject()->name,
                   !cars ? "police car spawner" : "police spawner");
    }
    switch (args.WantedStar) {
        case 1:
            if (cars) cars->SpawnCar(1);
            break;
        case 2:
            // The sequence runs on this manager, while the officers it makes belong to the
            // spawner's list.
            if (officers) StartSequence(officers->SpawnPoliceNpc(3));
            if (cars) cars->SpawnCar(2);
            break;
        case 3:
            if (cars) cars->SpawnCar(3);
            if (officers) StartSequence(officers->SpawnPoliceNpc(3));
            break;
        // Further stars send no new units, though the siren and the closing of entry points above
        // still happen.
        default:
            break;
    }
}

void WantedLevelManager::ResetWantedSystem() {
    if (missionManager) missionManager->EnableEntryPoints();
    _wantedStarSystem->ResetWantedStars();
}

void WantedLevelManager::OnResetWantedLevel(WantedStarSystem*) {
    CrimeRate = 0;
    // A threshold of 0 means the next crime, even a single point, brings a star at once.
    minCrimeRate = 0;
    isPoliceActive_ = false;
    if (PoliceSpawner* officers = _policeSpawner.get()) officers->RemovePoliceNpc();
    if (PoliceCarSpawner* cars = _carSpawner.get()) cars->RemoveAllPoliceCar();
    Log::Info("Wanted level reset");
}

// After the spawners' frame: the escape they report at the start of a frame ends the wanted level in
// that same frame.
void WantedLevelManager::LateUpdate() {
    // A developer's shortcut, only while the developer overlay is open.
    if (DeveloperOverlay::IsOpen() && Input::GetKeyDown(KeyCode::I)) ResetWantedSystem();
    // HasEscapedChase is also true when nobody is wanted, since it only says that a frame began
    // without police cars. The armed flag is what keeps this from resetting the level, and
    // reopening entry points, in each quiet frame.
    if (_carSpawner && _carSpawner->HasEscapedChase() && shouldPlayFunction) {
        Log::Info("The player escaped the police");
        ResetWantedSystem();
        shouldPlayFunction = false;
    }
    if (Trace::Enabled() && Time::time() >= nextCensus_) {
        // The next time counts from now, not from the planned time, so a long frame is not
        // followed by a burst of catch-up entries.
        nextCensus_ = Time::time() + 1;
        WriteCensus();
    }
}

// Once a second in a traced run, while there is a wanted level or police about: the stars, each police
// car's place and distance to the player, the officers on foot.
void WantedLevelManager::WriteCensus() const {
    PoliceCarSpawner* carSpawner = _carSpawner.get();
    PoliceSpawner* officers = _policeSpawner.get();
    const int stars = _wantedStarSystem->GetCurrentWantedStar();
    const bool anyCars = carSpawner && !carSpawner->policeCars.empty();
    const int officerCount = officers ? officers->OfficerCount() : 0;
    if (stars == 0 && !anyCars && officerCount == 0) return;
    // One decimal is kept: 12.36 becomes 123.6, rounds to 124 and gives 12.4.
    const auto round1 = [](float v) { return std::round(v * 10) / 10; };
    // Without a player, distances are measured from the world origin.
    const Vec3 player = carSpawner && carSpawner->playerPosition
                            ? carSpawner->playerPosition->transform()->position()
                            : Vec3(0);
    nlohmann::json cars = nlohmann::json::array();
    if (carSpawner) {
        for (const Ref<GameObject>& car : carSpawner->policeCars) {
            if (!car) continue;
            const Vec3 p = car->transform()->position();
            // The place is given on the ground plane, but the distance includes height.
            cars.push_back({round1(p.x), round1(p.z), round1(glm::length(p - player))});
        }
    }
    Trace::Write("police", {{"event", "census"},
                            {"stars", stars},
                            {"crime", CrimeRate},
                            {"player", {round1(player.x), round1(player.z)}},
                            {"cars", cars},
                            {"officers", officerCount}});
}

}  // namespace game
