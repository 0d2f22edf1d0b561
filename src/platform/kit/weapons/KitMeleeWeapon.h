#pragma once
// A close-combat item (a bat): a swing hurts every other character within reach in front of the owner.
#include "platform/kit/weapons/KitItem.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class KitMeleeWeapon : public KitItem {
public:
    float Damage = 35;
    float Reach = 1.1f;  // centre of the blow in front of the owner
    float HitRadius = 0.7f;
    float AttackRate = 1.5f;  // swings per second
    float HitForce = 120;
    LayerMask HitLayers = ~0;

    // One swing; returns the number of characters hurt, or -1 while the last swing is still going.
    int Swing();
    bool Use() override { return Swing() >= 0; }

    static void Fields(FieldList<KitMeleeWeapon>& f);

private:
    double nextSwing_ = 0;
};

}  // namespace platform
