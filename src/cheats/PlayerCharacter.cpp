/*
 * Adds one condition to the kit's fall damage: the kit must allow it and the static immunity flag
 * must be off.
 */
#include "cheats/PlayerCharacter.h"

#include "platform/data/ComponentRegistry.h"
#include "vehicles/DriveVehicles.h"

namespace game {

void PlayerCharacter::Fields(platform::FieldList<PlayerCharacter>& f) {
    f.Inherit<platform::KitCharacter>();
}
CD_COMPONENT(PlayerCharacter);

bool PlayerCharacter::ShouldApplyFallDamage() const {
    return KitCharacter::ShouldApplyFallDamage() && !DriveVehicles::IsFallImmunityEnabled;
}

}  // namespace game
