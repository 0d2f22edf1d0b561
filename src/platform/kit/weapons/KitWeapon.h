#pragma once
// A firearm (pistol, rifle): each shot is a bullet travelling along a ray; the first collider hit
// takes the damage at the hit point (through the KitHealth on it or a parent) and a push.
// Hook for the game: OnBulletHit (every weapon's hits, with the impact clip) or override OnBulletImpact.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "platform/kit/weapons/KitItem.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

enum class WeaponType { Pistol, Rifle };

template <>
struct EnumInfo<WeaponType> {
    static constexpr const char* name = "WeaponType";
    static constexpr std::pair<WeaponType, const char*> entries[] = {
        {WeaponType::Pistol, "Pistol"},
        {WeaponType::Rifle, "Rifle"},
    };
};

class KitWeapon : public KitItem {
public:
    WeaponType Type = WeaponType::Pistol;
    float Damage = 25;
    float Range = 120;
    float FireRate = 4;   // shots per second
    float HitForce = 60;  // impulse on the body hit, newton seconds
    float Spread = 0;     // degrees of random deviation
    int Ammo = -1;        // -1: unlimited
    LayerMask HitLayers = ~(1 << 2);
    Ref<Transform> Muzzle;
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> ShootClip;
    std::shared_ptr<AudioClip> ImpactClip;

    // Every bullet of every weapon that hits something.
    static inline Event<KitWeapon&, const RaycastHit&> OnBulletHit;

    // Fires one bullet from origin along direction, if the weapon is ready. Returns whether it fired.
    bool Fire(const Vec3& origin, const Vec3& direction);
    // Fires from the muzzle (or the owner's chest) along the owner's facing.
    bool Use() override;
    bool UsesWhileHeld() const override { return Type == WeaponType::Rifle; }
    bool ReadyToFire() const;
    // The last bullet's hit (valid when lastShotHit()).
    const RaycastHit& lastHit() const { return lastHit_; }
    bool lastShotHit() const { return lastShotHit_; }

    static void Fields(FieldList<KitWeapon>& f);

protected:
    virtual void OnBulletImpact(const RaycastHit& hit);

private:
    double nextShot_ = 0;
    RaycastHit lastHit_;
    bool lastShotHit_ = false;
};

}  // namespace platform
