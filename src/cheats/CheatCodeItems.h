#pragma once
// The designer's catalogue of cheat codes (assets/data/CheatCodes.json): the cars, bikes and weapons a
// code gives, each list in the order it is matched and listed on the phone.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/data/DataAsset.h"

namespace platform {
class GameObject;
class KitItem;
}  // namespace platform

namespace game {

struct Cars {
    int id = 0;
    std::string name;
    std::string code;
    // The car's template.
    platform::Ref<platform::GameObject> obj;

    static void Fields(platform::FieldList<Cars>& f);
};

struct TwoWheelers {
    int id = 0;
    std::string name;
    std::string code;
    // The bike's template.
    platform::Ref<platform::GameObject> obj;

    static void Fields(platform::FieldList<TwoWheelers>& f);
};

struct Weapons {
    int id = 0;
    std::string name;
    std::string code;
    // The item handed to the player's inventory, which takes the item of its own with the same name.
    platform::Ref<platform::KitItem> item;

    static void Fields(platform::FieldList<Weapons>& f);
};

class CheatCodeItems : public platform::DataAssetOf<CheatCodeItems> {
public:
    std::vector<Cars> cars;
    std::vector<TwoWheelers> twoWheelers;
    std::vector<Weapons> weapons;

    static void Fields(platform::FieldList<CheatCodeItems>& f);
};

}  // namespace game
