/*
 * Turns a non-player death into game consequences. A static initialiser hooks OnNonPlayerDeath
 * into the character kit, and the handler sorts the dead by the AI component they carry.
 */
#include "police/CharacterDeath.h"

#include "economy/Currency.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/ai/KitPatrolAI.h"
#include "platform/kit/ai/KitZombieAI.h"
#include "platform/kit/character/KitCharacter.h"
#include "police/WantedLevelManager.h"

namespace game {

using namespace platform;

namespace {

// Looks on the character's own object first, then through its children, since the brain may sit on
// either.
template <class T>
bool Carries(const KitCharacter& c) {
    return c.GetComponent<T>() || c.gameObject()->GetComponentInChildren<T>(true);
}

// Installed as the kit's extension while the program's statics start, before any character can die.
const bool installed = [] {
    KitCharacter::nonPlayerDeathExtension = &CharacterDeath::OnNonPlayerDeath;
    return true;
}();

}  // namespace

void CharacterDeath::OnNonPlayerDeath(KitCharacter& dead) {
    (void)installed;
    if (Carries<KitZombieAI>(dead)) return;
    const Vec3 at = dead.transform()->position();
    Log::Info("{} is killed at ({:.1f}, {:.1f}, {:.1f})", dead.gameObject()->name, at.x, at.y, at.z);
    // The crime point is added before the split below, so officers and other people both count. A
    // missing manager just skips its part.
    if (WantedLevelManager* wanted = WantedLevelManager::instance()) wanted->CrimeCommitedAdded(1);
    Currency* currency = Currency::instance();
    if (Carries<KitPatrolAI>(dead)) {
        if (currency) currency->AddCash(kOfficerCash);
        // Returning here keeps officers out of OnNpcDead.
        return;
    }
    if (currency) currency->AddCash(kPersonCash);
    KitCharacter::OnNpcDead.Invoke();
}

}  // namespace game
