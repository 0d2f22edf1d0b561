/*
 * Builds the scene in which passenger jobs are played through and gives tests short calls to act
 * in it. SetUp creates things in the order they depend on each other: cash and popups, the
 * passenger templates, the points that refer to them, the bus, the player, and last the job
 * manager, which is switched on once its lists and panel are filled. Tests then act through the
 * player and the zones' trigger callbacks instead of really driving, and read results from the
 * pointers kept here. The current pick-up and drop points are read from the manager at each call,
 * so the answer changes as a job moves on.
 */
#pragma once
// A small world for the passenger jobs and rewards: the player, a bus that carries three passengers, two
// pick-up and two drop-off points, the job manager with its timer panel, the entry points, the cash, the
// win effect, both popups and a minimap view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Currency.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/popups/PopUpUI.h"
#include "frame/singletons/DependenciesManager.h"
#include "missions/jobs/DropPointTrigger.h"
#include "missions/jobs/JobVehicle.h"
#include "missions/jobs/PickDropManager.h"
#include "missions/jobs/PickUpTrigger.h"
#include "missions/progress/MissionManager.h"
#include "missions/progress/OnWinEffect.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/character/KitAutoDestroy.h"
#include "platform/minimap/MinimapItem.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiConfetti.h"
#include "police/WantedLevelManager.h"
#include "vehicles/VehicleFixture.h"

namespace jobs_test {

using namespace platform;
using namespace game;

// GoogleTest creates a new object of this class for each test, so the vectors start empty and
// SetUp can append to them without clearing.
class JobsWorld : public vehicle_test::DrivingWorld {
protected:
    DriveVehicles* player = nullptr;
    KitVehicle* bus = nullptr;
    JobVehicle* seats = nullptr;
    PickDropManager* jobs = nullptr;
    MissionManager* missionManager = nullptr;
    GameObject* entryPoint = nullptr;
    Text* popText = nullptr;
    Text* optionText = nullptr;
    CanvasGroup* optionGroup = nullptr;
    Text* winText = nullptr;
    CanvasGroup* winGroup = nullptr;
    Text* timeText = nullptr;
    Image* timeBar = nullptr;
    GameObject* timePanel = nullptr;
    MinimapRenderer* minimap = nullptr;
    WantedLevelManager* wanted = nullptr;  // no police to send: only its stars and their events
    std::vector<PickUpTrigger*> pickUps;
    std::vector<DropPointTrigger*> drops;
    std::vector<KitCharacter*> templates;  // man, woman, man

    // The position is set after the parent, so it is relative to the parent when there is one and
    // a place in the world otherwise.
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr, Vec3 at = Vec3(0)) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(at);
        return go;
    }

    // The base world comes first because the bus and the player are made with its helpers. The
    // closing step lets the components run a frame before the test body looks at them.
    void SetUp() override {
        DrivingWorld::SetUp();
        Make("Cash")->AddComponent<Currency>();
        wanted = Make("Wanted")->AddComponent<WantedLevelManager>();
        BuildPopups();
        BuildWinEffect();
        GameObject* deps = Make("DependenciesManager");
        minimap = Make("Minimap")->AddComponent<MinimapRenderer>();
        deps->AddComponent<DependenciesManager>()->miniMapRenderer = minimap;
        entryPoint = Make("EntryPoint");
        missionManager = Make("MissionManager")->AddComponent<MissionManager>();
        missionManager->EntryPoints = {entryPoint};
        for (int i = 0; i < 3; ++i) {
            // The templates are parked 200 below the origin, away from the points and the bus.
            // They must exist before MakePickUp and MakeDrop run, since both read this vector.
            auto* person =
                Make("Passenger" + std::to_string(i), nullptr, {0, -200, 0})->AddComponent<KitCharacter>();
            person->gameObject()->AddComponent<KitHealth>();
            person->gameObject()->AddComponent<KitCharacterAI>()->isFemale = i == 1;
            // Off on the template. The people let out at a drop are expected to have it on, so the
            // drop test can tell that the job code switched it.
            person->gameObject()->AddComponent<KitAutoDestroy>()->DestroyWhenFar = false;
            templates.push_back(person);
        }
        GameObject* points = Make("Points");
        // Centres 40 apart with boxes 14 wide keep neighbouring zones well separate, and the drops
        // lie 120 away from the pick-ups along z.
        for (int i = 0; i < 2; ++i)
            pickUps.push_back(MakePickUp(points, "PickUp_" + std::to_string(i + 1), {40.0f * i, 0, 60}));
        for (int i = 0; i < 2; ++i)
            drops.push_back(MakeDrop(points, "DropOff_" + std::to_string(i + 1), {40.0f * i, 0, -60}));
        bus = MakeCar("Bus", {0, 1, 0}, false);
        bus->isBus = true;
        seats = bus->gameObject()->AddComponent<JobVehicle>();
        for (int i = 0; i < 3; ++i)
            seats->passengers.emplace_back(
                Make("Seat" + std::to_string(i), bus->gameObject(), {0.5f, 1, -1.0f * i}));
        // The bus is placed at height 1, so a local height of -1 puts the doors at ground height
        // 0. There are two doors for three seats.
        for (int i = 0; i < 2; ++i)
            seats->spawnPositions.emplace_back(
                Make("Door" + std::to_string(i), bus->gameObject(), {2.5f, -1, -1.0f * i})->transform());
        player = MakePlayer({-3, 0, 0});
        GameObject* managerObject = Make("Jobs");
        // Kept inactive while the fields are filled, so the manager does not come to life with
        // empty point lists. It is switched on again as the last thing before the first step.
        managerObject->SetActive(false);
        jobs = managerObject->AddComponent<PickDropManager>();
        for (auto* p : pickUps) jobs->PickUpTriggers.emplace_back(p);
        for (auto* d : drops) jobs->DropPoints.emplace_back(d);
        jobs->missionManager = missionManager;
        timePanel = Make("TimeBarPanel");
        // Hidden from the start, so a test that sees it active knows that the countdown has shown
        // it.
        timePanel->SetActive(false);
        jobs->TimeBarPanel = timePanel;
        timeBar = Make("Bar", timePanel)->AddComponent<Image>();
        timeText = Make("Seconds", timePanel)->AddComponent<Text>();
        jobs->TimeBar = timeBar;
        jobs->TimeText = timeText;
        managerObject->SetActive(true);
        Steps(1);
    }

    // Two separate message channels: tests read popText for job messages, and optionText with
    // optionGroup's alpha for the refusal dialog, where 1 means shown and 0 closed.
    void BuildPopups() {
        GameObject* pop = Make("PopUp");
        auto* ui = pop->AddComponent<PopUpUI>();
        GameObject* panel = Make("Pop", pop);
        ui->pop = panel;
        popText = panel->AddComponent<Text>();
        ui->PopText = popText;
        GameObject* dialog = Make("OptionPopUp");
        optionGroup = dialog->AddComponent<CanvasGroup>();
        auto* option = dialog->AddComponent<OptionPopUp>();
        option->canvasGroup = optionGroup;
        optionText = Make("Middle", dialog)->AddComponent<Text>();
        option->middleText = optionText;
        option->OkButton = Make("Ok", dialog)->AddComponent<Button>();
    }

    void BuildWinEffect() {
        GameObject* root = Make("WinEffect");
        auto* win = root->AddComponent<OnWinEffect>();
        winGroup = root->AddComponent<CanvasGroup>();
        win->winPanel = winGroup;
        // The panel starts at height 400 and its target lies at 100 under the same root, so the
        // two positions are 300 apart.
        GameObject* anim = Make("Panel", root, {0, 400, 0});
        win->winPanelAnim = anim;
        winText = Make("Text", anim)->AddComponent<Text>();
        win->cashWinCash = winText;
        win->targetPosition = Make("Target", root, {0, 100, 0})->transform();
        win->confettiParticles = Make("Confetti", root)->AddComponent<UiConfetti>();
    }

    // The point is returned switched off. The manager switches on the one it offers, which is why
    // activePickUps() can expect exactly one.
    PickUpTrigger* MakePickUp(GameObject* parent, const std::string& name, Vec3 at) {
        GameObject* go = Make(name, parent, at);
        go->SetActive(false);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(14, 4, 16);
        auto* p = go->AddComponent<PickUpTrigger>();
        // Both kinds of vehicle are accepted, matching the refusal text below, so the bus of this
        // world can board here.
        p->isBus = p->isAuto = true;
        p->notifyUnavailable = "Get a bus or an auto-rickshaw";
        p->OnWantedText = "You are wanted";
        // Standing place i and template i belong together by index. The templates vector must
        // already hold three entries, as the access is unchecked.
        for (int i = 0; i < 3; ++i) {
            p->positions.emplace_back(Make("Stand" + std::to_string(i), go, {6, 0, 2.0f * i})->transform());
            p->Passengers.emplace_back(templates[static_cast<std::size_t>(i)]);
        }
        p->pickUp = Make("Marker", go)->AddComponent<MinimapItem>();
        return p;
    }

    // Like the pick-up, a drop is returned switched off. It becomes active when a group has
    // boarded, so activeDrops() is 0 outside a job.
    DropPointTrigger* MakeDrop(GameObject* parent, const std::string& name, Vec3 at) {
        GameObject* go = Make(name, parent, at);
        go->SetActive(false);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(14, 4, 16);
        auto* d = go->AddComponent<DropPointTrigger>();
        d->isBus = d->isAuto = true;
        for (auto* t : templates) d->Passengers.emplace_back(t);
        d->dropItem = Make("Marker", go)->AddComponent<MinimapItem>();
        return d;
    }

    // The player seated in the bus at once.
    void BoardBus() {
        // The vehicle is assigned directly, so the player need not stand near the bus. It has to
        // be set before DriveVehicle is called.
        player->VehicleToDrive = bus;
        player->DriveVehicle();
        Steps(2);
        // A failed ASSERT in a helper returns from the helper alone; the test that called it still
        // runs on.
        ASSERT_TRUE(player->IsDriving);
    }
    void LeaveVehicle() {
        player->ExitVehicle();
        Steps(2);
        ASSERT_FALSE(player->IsDriving);
    }
    // What the physics reports when the player's capsule crosses a zone's volume.
    void Arrive(EntryTrigger* zone) { zone->OnTriggerEnter(*player->GetComponent<CapsuleCollider>()); }
    // The player is not moved by these calls, so the test itself has to pair each Arrive with a
    // Leave where the order of zone events matters.
    void Leave(EntryTrigger* zone) { zone->OnTriggerExit(*player->GetComponent<CapsuleCollider>()); }

    // Keep the returned pointer before a step that ends or fails a job, because afterwards this
    // gives the next point.
    PickUpTrigger* offered() const { return jobs->_currentPickPoint.get(); }
    DropPointTrigger* dropPoint() const { return jobs->_currentDropPoint.get(); }
    int cash() const { return Currency::instance()->currentCash; }
    int activePickUps() const {
        int n = 0;
        for (auto* p : pickUps) n += p->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    int activeDrops() const {
        int n = 0;
        for (auto* d : drops) n += d->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Offers points until one has as many people waiting as asked (the count is drawn at random).
    PickUpTrigger* OfferedWith(int people) {
        // Switching the point off and on makes it draw its number of people again. The limit of
        // 200 tries ends the loop if the wanted number never comes up.
        for (int tries = 0; tries < 200; ++tries) {
            PickUpTrigger* p = offered();
            if (p->activePassengers == people) return p;
            p->gameObject()->SetActive(false);
            p->gameObject()->SetActive(true);
        }
        // Records the failure without stopping, so a valid point is still returned and the caller
        // does not work on a null pointer.
        ADD_FAILURE() << "never " << people << " people at a point";
        return offered();
    }
};

}  // namespace jobs_test
