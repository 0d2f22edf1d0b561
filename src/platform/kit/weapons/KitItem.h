#pragma once
// Something a character can hold: a weapon, a tool. Items the character owns are child objects shown
// only while in hand; the same component on a world object is an item lying around to be picked up.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class KitCharacter;
class GameObject;
template <class T>
class FieldList;

class KitItem : public Component {
public:
    std::string ItemName;
    bool IsLeftHandItem = false;
    bool Unlocked = false;
    // Picked up as loot: ammunition, grenades, uses.
    int ItemQuantity = 1;
    // The copy worn on the body (a rifle on the back) while owned but not in hand.
    Ref<GameObject> BodyItem;

    bool IsEquiped = false;
    Ref<KitCharacter> Owner;

    // Fire, swing or throw. Returns whether anything happened.
    virtual bool Use() { return false; }
    // Use while the fire button is held (automatic weapons).
    virtual bool UsesWhileHeld() const { return false; }

    static void Fields(FieldList<KitItem>& f);
};

}  // namespace platform
