/*
 * Fills a pick-up point with people when it is switched on and hands them over when a vehicle
 * drives in. OnEnable makes the group with a seat flag per person, and SetEvents hooks up the
 * wanted level and the minimap marker a moment later. A hurt person goes through OnPersonHurt to
 * SetPassengers, which drops them from the group and closes the point when no one is left.
 * OnVehicleDriving raises OnPickUpEnter and then switches the point off, and OnDisable removes the
 * remaining people, the flags and the marker's highlight.
 */
#include "missions/jobs/PickUpTrigger.h"

#include <algorithm>

#include "frame/audio/AudioManager.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/popups/PopUpUI.h"
#include "frame/singletons/DependenciesManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/sdk/Analytics.h"
#include "police/WantedLevelManager.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

CD_COMPONENT(PickUpTrigger);

void PickUpTrigger::Fields(FieldList<PickUpTrigger>& f) {
    // Brings in the base trigger's own fields beside the ones listed here.
    f.Inherit<EntryTrigger>();
    f("positions", &PickUpTrigger::positions);
    f("Passengers", &PickUpTrigger::Passengers);
    f("notifyUnavailable", &PickUpTrigger::notifyUnavailable);
    f("OnWantedText", &PickUpTrigger::OnWantedText);
    f("middleTextSize", &PickUpTrigger::middleTextSize);
    f("pickUp", &PickUpTrigger::pickUp);
}

void PickUpTrigger::Start() {
    if (WantedLevelManager* wanted = WantedLevelManager::instance())
        wantedStarSystem = wanted->GetWantedStarSystem();
}

void PickUpTrigger::OnEnable() {
    StartSequence(SetEvents());
    // Each person needs both a place and a template, so the shorter list sets the limit: four
    // places and three templates allow at most three people.
    const int places = static_cast<int>(std::min(positions.size(), Passengers.size()));
    if (places == 0) {
        Log::Error("PickUpTrigger '{}': no standing places or no people to stand there",
                   gameObject()->Path());
        return;
    }
    static RandomStream groups("passenger groups");
    const int n = groups.OneTo(places);
    for (int i = 0; i < n; ++i) {
        const auto& place = positions[static_cast<std::size_t>(i)];
        const auto& person = Passengers[static_cast<std::size_t>(i)];
        // A gap takes up no seat: if three are drawn and the second place is empty, two people are
        // made and the flags are 1, 2.
        if (!place || !person) continue;
        KitCharacter* p = Instantiate(person.get(), place->position(), place->rotation(), transform());
        if (!p) continue;
        passengers.emplace_back(p);
        if (KitHealth* h = p->GetComponent<KitHealth>()) {
            Ref<KitCharacter> who = p;
            // The handler keeps the person rather than a list index, because erasing someone
            // earlier in the list shifts the places of those behind.
            h->OnAttackedDamage.Add([this, who](float, Vec3) { OnPersonHurt(who.get()); });
        }
        // Counted up before it is stored, so the first flag is 1; a 0 would read as a hurt person.
        activePassengers += 1;
        passengerIndex.push_back(activePassengers);
    }
    Log::Info("Passenger pick-up {} offered: {} waiting", gameObject()->name, activePassengers);
}

Sequence PickUpTrigger::SetEvents() {
    // Start fetches the wanted system, and on the first activation OnEnable can run ahead of it,
    // so the subscription waits a little.
    co_await WaitForSeconds{0.2};
    if (wantedStarSystem && !subscribedToWanted_) {
        wantedStarSystem->OnAddWantedStar.Add(this, &PickUpTrigger::OnWanted);
        wantedStarSystem->OnResetWantedStar.Add(this, &PickUpTrigger::OnUnWanted);
        // Set once both handlers are on. It keeps a further run from adding them again and tells
        // OnDisable whether there is something to remove.
        subscribedToWanted_ = true;
    }
    if (DependenciesManager* deps = DependenciesManager::instance()) minimapRenderer = deps->miniMapRenderer;
    if (minimapRenderer && pickUp) minimapRenderer->Highlight(pickUp.get());
}

void PickUpTrigger::OnDisable() {
    EntryTrigger::OnDisable();
    if (wantedStarSystem && subscribedToWanted_) {
        wantedStarSystem->OnAddWantedStar.Remove(this, &PickUpTrigger::OnWanted);
        wantedStarSystem->OnResetWantedStar.Remove(this, &PickUpTrigger::OnUnWanted);
    }
    subscribedToWanted_ = false;
    // OnEnable adds to this count and to the flags without resetting them, so leftovers would
    // number the next group wrongly and give it extra seats.
    activePassengers = 0;
    DestroyPassengers();
    passengers.clear();
    passengerIndex.clear();
    if (minimapRenderer && pickUp) minimapRenderer->RemoveHighlight(pickUp.get());
}

void PickUpTrigger::OnWanted(WantedStarSystem*, OnAddWantedStarEventArgs) {
    isWanted = true;
}

void PickUpTrigger::OnUnWanted(WantedStarSystem*) {
    isWanted = false;
}

void PickUpTrigger::OnPersonHurt(KitCharacter* person) {
    // Looks up the person's present place by identity. Someone already taken off the list is not
    // found, and the hit is ignored.
    const auto it = std::find_if(passengers.begin(), passengers.end(),
                                 [person](const Ref<KitCharacter>& p) { return p.get() == person; });
    if (it != passengers.end()) SetPassengers(static_cast<int>(it - passengers.begin()));
}

void PickUpTrigger::SetPassengers(int index) {
    if (index < 0 || index >= static_cast<int>(passengers.size())) return;
    // OnEnable raises the count and the list together, and here both shrink by one, so the count
    // stays equal to the number of people waiting.
    activePassengers -= 1;
    KitCharacter* person = passengers[static_cast<std::size_t>(index)].get();
    if (person) {
        // This clears every listener on the event, not just the one OnEnable added.
        if (KitHealth* h = person->GetComponent<KitHealth>()) h->OnAttackedDamage.RemoveAllListeners();
        // Stays in the scene, but no longer with the point: it must not come back when the point does.
        person->transform()->SetParent(nullptr, true);
    }
    passengers.erase(passengers.begin() + index);
    // The seat flags keep their length while the list shrinks, so after the first hurt person the index
    // given here is the person's new place, not its seat.
    if (index < static_cast<int>(passengerIndex.size())) passengerIndex[static_cast<std::size_t>(index)] = 0;
    // With three waiting, the first two hurt leave counts of 2 and 1 and the point stays open; the
    // third brings it to 0 and closes it.
    if (activePassengers > 0) return;
    Log::Info("Passenger pick-up {}: every waiting person was hurt", gameObject()->name);
    DestroyPassengers();
    OnPassengersDeath.Invoke();
    gameObject()->SetActive(false);
}

void PickUpTrigger::DestroyPassengers() {
    for (const auto& p : passengers) {
        if (!p) continue;
        // Unhooked before the object is destroyed, so a late hit cannot call back into
        // OnPersonHurt.
        if (KitHealth* h = p->GetComponent<KitHealth>()) h->OnAttackedDamage.RemoveAllListeners();
        Destroy(p->gameObject());
    }
    passengers.clear();
}

void PickUpTrigger::ShowMessage(const std::string& text) {
    popUp = OptionPopUp::instance();
    if (!popUp) {
        Log::Warning("PickUpTrigger: no option popup for '{}'", text);
        return;
    }
    PopInfo info;
    info.middleText = text;
    info.middleTextSize = middleTextSize;
    popUp->InitializePopUp(info, {}, nullptr, {}, OptionButtonType::normal, true);
}

void PickUpTrigger::OnVehicleDriving(DriveVehicles* driveVehicles) {
    // A wanted player is turned away before anything changes, so the group stays and can still be
    // picked up later.
    if (isWanted) {
        ShowMessage(OnWantedText);
        return;
    }
    if (KitVehicle* vehicle = driveVehicles ? driveVehicles->VehicleToDrive.get() : nullptr) {
        bool female = false;
        for (const auto& p : passengers) {
            const auto* ai = p ? p->GetComponent<KitCharacterAI>() : nullptr;
            // One woman in the group is enough for the female voice; a person without a
            // KitCharacterAI does not count as one.
            female = female || (ai && ai->isFemale);
        }
        if (AudioManager* audio = AudioManager::instance()) {
            if (female) {
                audio->PlayFemalePassengerEnter();
            } else {
                audio->PlayMalePassengerEnter();
            }
        }
        // PickDropManager::RestartMission clears this again when the job ends.
        vehicle->isPassengersInside = true;
        Log::Info("Passenger pick-up {}: {} board {}", gameObject()->name, activePassengers,
                  vehicle->gameObject()->name);
        // Has to come before the point is switched off: the manager's handler reads
        // passengerIndex, and OnDisable empties it.
        OnPickUpEnter.Invoke(driveVehicles);
    }
    Analytics::LogEvent("PickUp_Passenger");
    if (PopUpUI* pop = PopUpUI::instance()) pop->PlayPopUp("Reach The Destination");
    // The waiting people go; the seated models stand for them now.
    gameObject()->SetActive(false);
}

void PickUpTrigger::OnVehicleNotDriving() {
    // When the player is wanted, that message takes precedence over the one about the vehicle.
    ShowMessage(isWanted ? OnWantedText : notifyUnavailable);
}

void PickUpTrigger::OnExit() {
    // Asks for the current popup rather than using popUp, which is not set until ShowMessage has
    // run.
    if (OptionPopUp* p = OptionPopUp::instance()) p->TurnOffUI();
}

}  // namespace game
