/*
 * Connects an entrance zone to its activity. Start looks the activity up once, and the trigger
 * callbacks then drive it: entering sets isEntered, the next stay step shows the offer and clears
 * the flag, and leaving withdraws the offer.
 */
#include "arenas/BeginStunt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void BeginStunt::Fields(FieldList<BeginStunt>& f) {
    f("isEntered", &BeginStunt::isEntered);
    f("twoWheeler", &BeginStunt::twoWheeler);
}
CD_COMPONENT(BeginStunt);

IBeginStunt* BeginStunt::playableStunt() const {
    // The cast back to the interface gives nullptr when the component is absent, so callers need
    // one test.
    return dynamic_cast<IBeginStunt*>(playableStunt_.get());
}

void BeginStunt::Start() {
    const Transform* parent = transform()->parent();
    const Transform* owner = parent ? parent->parent() : nullptr;
    if (owner) {
        for (const auto& c : owner->gameObject()->components()) {
            if (dynamic_cast<IBeginStunt*>(c.get())) {
                playableStunt_ = c.get();
                break;
            }
        }
    }
    if (!playableStunt_) Log::Error("BeginStunt '{}': no activity two levels up", gameObject()->Path());
}

void BeginStunt::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->GetComponent<DriveVehicles>()) isEntered = true;
}

// The warning is on for a player on foot, and for one on a bike unless twoWheeler is set.
void BeginStunt::OnTriggerStay(Collider& other) {
    DriveVehicles* d = other.gameObject()->GetComponent<DriveVehicles>();
    IBeginStunt* stunt = playableStunt();
    if (!d || !stunt) return;
    // Refreshed every step; the offer itself shows once per entry.
    stunt->InfoPlayerNoVehicle(d->IsDriving ? d->IsBikeDriving && !twoWheeler : true);
    if (isEntered) {
        stunt->StartStunt();
        stunt->SetDriveVehicles(d);
        // Without this the offer would reopen on every physics step spent inside.
        isEntered = false;
    }
}

void BeginStunt::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    isEntered = true;
    if (IBeginStunt* stunt = playableStunt()) {
        stunt->ExitStunt();
        stunt->UnSetDriveVehicles();
    }
}

}  // namespace game
