/*
 * Offers the clothes shop or wardrobe when its zone is entered and, once accepted, puts the
 * character on the stand and opens ClothesManager with itself as the trigger. It then switches its
 * parent object off; the manager switches it back on at closing and sets OnActive, which holds
 * back a new offer until the player leaves.
 */
#include "economy/clothes/ClothesTrigger.h"

#include "economy/clothes/ClothesManager.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/singletons/DependenciesManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

CD_COMPONENT(ClothesTrigger);

void ClothesTrigger::Fields(FieldList<ClothesTrigger>& f) {
    f.Inherit<EntryTrigger>();
    f("clothesManager", &ClothesTrigger::clothesManager);
    f("playerPosition", &ClothesTrigger::playerPosition);
    f("isWareDrobe", &ClothesTrigger::isWareDrobe);
}

void ClothesTrigger::OnEnter() {
    if (OnActive) return;
    OptionPopUp* popUp = OptionPopUp::instance();
    if (!popUp) {
        Log::Warning("ClothesTrigger '{}': no option popup for the offer", gameObject()->name);
        return;
    }
    optionPop = popUp;
    PopInfo info;
    info.middleText = "Customize your Outfit?";
    info.middleTextSize = 120;
    info.ContinueText = "ACCEPT";
    info.DeclineText = "Decline";
    popUp->InitializePopUp(
        info, [this] { OnClick(); }, nullptr, {}, OptionButtonType::normal, true);
}

void ClothesTrigger::OnClick() {
    ClothesManager* manager = clothesManager.get();
    if (!manager) {
        Log::Warning("ClothesTrigger '{}': no clothes manager", gameObject()->name);
        return;
    }
    DependenciesManager* deps = DependenciesManager::instance();
    // A missing character or stand skips only the move; the shop still opens.
    KitCharacter* character = deps ? deps->mainCharacterController.get() : nullptr;
    if (character && playerPosition) {
        character->transform()->SetPositionAndRotation(playerPosition->position(),
                                                       playerPosition->rotation());
        // The body's own pose too: an interpolated body would put the transform back where it was.
        if (auto* body = character->GetComponent<Rigidbody>()) {
            body->MovePosition(playerPosition->position());
            body->MoveRotation(playerPosition->rotation());
            // Stops movement left over from walking in, which would carry the character off the
            // stand.
            body->SetVelocity(Vec3(0));
        }
    }
    manager->InitializeClothesManager(this, isWareDrobe);
    // This takes the trigger itself out of play as well. A trigger without a parent stays active.
    if (Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

void ClothesTrigger::OnExit() {
    // Leaving makes the next entry offer again and withdraws an offer still on screen.
    OnActive = false;
    if (OptionPopUp* popUp = optionPop.get()) popUp->TurnOffUI();
}

}  // namespace game
