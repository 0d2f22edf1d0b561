/*
 * Registers the catalogue's entry types and the asset that holds a list of each. Cars and
 * two-wheelers use the same four field names.
 */
#include "cheats/CheatCodeItems.h"

#include "platform/core/GameObject.h"
#include "platform/kit/weapons/KitItem.h"

namespace game {

void Cars::Fields(platform::FieldList<Cars>& f) {
    f("id", &Cars::id);
    f("name", &Cars::name);
    f("code", &Cars::code);
    f("obj", &Cars::obj);
}

void TwoWheelers::Fields(platform::FieldList<TwoWheelers>& f) {
    f("id", &TwoWheelers::id);
    f("name", &TwoWheelers::name);
    f("code", &TwoWheelers::code);
    f("obj", &TwoWheelers::obj);
}

// A weapon's reference is registered as item, not obj as for the vehicles, because it points to a
// KitItem instead of a GameObject template.
void Weapons::Fields(platform::FieldList<Weapons>& f) {
    f("id", &Weapons::id);
    f("name", &Weapons::name);
    f("code", &Weapons::code);
    f("item", &Weapons::item);
}

void CheatCodeItems::Fields(platform::FieldList<CheatCodeItems>& f) {
    f("cars", &CheatCodeItems::cars);
    f("twoWheelers", &CheatCodeItems::twoWheelers);
    f("weapons", &CheatCodeItems::weapons);
}

}  // namespace game
