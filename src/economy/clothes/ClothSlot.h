#pragma once
// One item's slot in the clothes shop's list: its name, its price badge, a look of its own once owned and
// a highlight while selected.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
class Sprite;
class Text;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class ClothSlot : public platform::Component {
public:
    platform::Ref<platform::Image> slot;
    std::shared_ptr<platform::Sprite> slotBar;  // owned items
    platform::Color slotColor{1, 1, 1, 1};      // owned items
    platform::Ref<platform::Text> clothsText;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Text> MoneyText;
    platform::Ref<platform::GameObject> purchasedText;
    platform::Ref<platform::GameObject> moneyText;  // the price badge
    platform::Ref<platform::GameObject> Border;     // selection highlight

    void SetClothesText(const std::string& name);
    void SetPurchased();
    void SetHighlighted(bool value);

    static void Fields(platform::FieldList<ClothSlot>& f);
};

}  // namespace game
