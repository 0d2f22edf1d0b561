#pragma once
// The attack button's icon follows the item in hand: the item's own icon, or the default when unarmed.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Image;
class Sprite;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class AttackButton : public platform::Component {
public:
    platform::Ref<platform::Image> buttonIcon;
    std::shared_ptr<platform::Sprite> defaultButtonSprite;

    void SetShootButton(std::shared_ptr<platform::Sprite> sprite);
    static void Fields(platform::FieldList<AttackButton>& f);
};

}  // namespace game
