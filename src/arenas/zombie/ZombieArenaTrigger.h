#pragma once
// The arena's gate: the player arriving on foot is offered the arena, once per entry; arriving in a
// vehicle only shows the notice that the arena is entered on foot.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class ZombieArenaUI;

class ZombieArenaTrigger : public platform::Component {
public:
    platform::Ref<game::ZombieArenaUI> ZombieArenaUI;
    bool isEntered = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Fields(platform::FieldList<ZombieArenaTrigger>& f);
};

}  // namespace game
