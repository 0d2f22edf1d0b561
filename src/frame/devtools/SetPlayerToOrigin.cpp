/*
 * Copies the world position of one transform to the player's transform on request. Both references
 * must be set; if either is missing, a warning names the object and the player stays where it is.
 */
#include "frame/devtools/SetPlayerToOrigin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

void SetPlayerToOrigin::Fields(FieldList<SetPlayerToOrigin>& f) {
    f("player", &SetPlayerToOrigin::player);
    f("playerPosition", &SetPlayerToOrigin::playerPosition);
}
CD_COMPONENT(SetPlayerToOrigin);

void SetPlayerToOrigin::setPlayerToOrigin() {
    if (!player || !playerPosition) {
        Log::Warning("SetPlayerToOrigin on {}: player or playerPosition is not set", name());
        return;
    }
    player->SetPosition(playerPosition->position());
}

}  // namespace game
