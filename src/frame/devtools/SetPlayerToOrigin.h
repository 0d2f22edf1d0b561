#pragma once
// Puts the player back at a fixed point (a designer's button), keeping the player's rotation.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class SetPlayerToOrigin : public platform::Component {
public:
    platform::Ref<platform::Transform> player;
    platform::Ref<platform::Transform> playerPosition;

    void setPlayerToOrigin();

    static void Fields(platform::FieldList<SetPlayerToOrigin>& f);
};

}  // namespace game
