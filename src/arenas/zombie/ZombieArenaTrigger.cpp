/*
 * Turns the player's contact with the gate volume into one UI prompt. Entering sets isEntered, the
 * next stay callback uses it up and picks the panel, and leaving clears it and hides both panels.
 * A player who declines is therefore not asked again until they leave and come back.
 */
#include "arenas/zombie/ZombieArenaTrigger.h"

#include "arenas/zombie/ZombieArenaUI.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void ZombieArenaTrigger::Fields(FieldList<ZombieArenaTrigger>& f) {
    f("ZombieArenaUI", &ZombieArenaTrigger::ZombieArenaUI);
    f("isEntered", &ZombieArenaTrigger::isEntered);
}
CD_COMPONENT(ZombieArenaTrigger);

void ZombieArenaTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) isEntered = true;
}

void ZombieArenaTrigger::OnTriggerStay(Collider& other) {
    if (!isEntered || !other.gameObject()->CompareTag("Player")) return;
    // Cleared before the vehicle test, so a player who arrives driving and gets out inside the
    // volume must re-enter to be offered the arena.
    isEntered = false;
    // The member ZombieArenaUI hides the class of the same name in this scope, hence the game::
    // qualifier.
    game::ZombieArenaUI* ui = ZombieArenaUI.get();
    if (!ui) return;
    const DriveVehicles* d = other.gameObject()->GetComponent<DriveVehicles>();
    if (d && d->IsDriving) {
        ui->SetNoVehicleUI(true);
    } else {
        ui->SetNoVehicleUI(false);
        ui->SetEntryUI(true);
    }
}

void ZombieArenaTrigger::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    isEntered = false;
    if (game::ZombieArenaUI* ui = ZombieArenaUI.get()) {
        ui->SetNoVehicleUI(false);
        ui->SetEntryUI(false);
    }
}

}  // namespace game
