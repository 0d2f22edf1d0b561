#pragma once
// A thrown explosive. Throwing clones the grenade into the world as a small physics body; when its fuse
// runs out it explodes: damage falling off with distance to every health in the radius, and a push.
// Hook for the game: OnExplosion (every grenade, for the explosion sound) or override OnExploded.
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/kit/weapons/KitItem.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class KitGrenade : public KitItem {
public:
    float FuseTime = 3;
    float ExplosionRadius = 6;
    float ExplosionDamage = 150;  // at the centre; none at the edge
    float ExplosionForce = 900;   // impulse at the centre
    float ThrowSpeed = 12;
    LayerMask HitLayers = ~0;

    static inline Event<KitGrenade&> OnExplosion;

    // Clones a live grenade at the position with the velocity and lights its fuse. Uses one of
    // ItemQuantity; nullptr when none are left.
    KitGrenade* Throw(const Vec3& position, const Vec3& velocity);
    bool Use() override;
    // Blows up now (the fuse calls this). Returns the number of healths damaged.
    int Explode();
    bool exploded() const { return exploded_; }

    static void Fields(FieldList<KitGrenade>& f);

protected:
    virtual void OnExploded() {}

private:
    Sequence Fuse();
    bool exploded_ = false;
};

}  // namespace platform
