/*
 * Gives each cheat test its own engine and scene, with time advancing only through Run. A test
 * adds entries to the catalogue, dials a code, and reads the verdict from the colour of the result
 * text. Handlers made here share one catalogue, phone and inventory, so entries added after a
 * handler exists still reach it. Static game and input state is reset before and after each test,
 * because it outlives the engine.
 */
#pragma once
// A small world for the cheat tests: the player (character, health, inventory of five items, driving
// state) on a ground, the spawn-point probe in front of it, the phone's result panel and dial pad, and a
// handler with a small catalogue of templates built here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cheats/CheatCarSpawner.h"
#include "cheats/CheatCodeItems.h"
#include "cheats/DialPad.h"
#include "cheats/HandleCheatCode.h"
#include "cheats/MobileManager.h"
#include "cheats/PlayerCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/kit/weapons/KitItem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "support/TempDataDir.h"
#include "support/UiObjects.h"
#include "vehicles/DriveVehicles.h"

namespace cheat_test {

using namespace platform;

class CheatWorld : public ::testing::Test {
protected:
    // Declared before the engine, so the directory exists when the engine is constructed and goes
    // only after the engine is destroyed.
    testing_support::TempDataDir data;
    Engine engine;
    game::PlayerCharacter* character = nullptr;
    game::DriveVehicles* drive = nullptr;
    KitInventory* inventory = nullptr;
    game::CheatCarSpawner* spawner = nullptr;
    game::MobileManager* phone = nullptr;
    game::DialPad* pad = nullptr;
    Text* result = nullptr;
    // Shared by pointer with the handlers, which lets tests add entries after SetUp has already
    // made the default one.
    std::shared_ptr<game::CheatCodeItems> catalogue = std::make_shared<game::CheatCodeItems>();

    void SetUp() override {
        Log::SetConsole(false);
        Input::Reset();
        engine.Service<InputService>();
        game::DriveVehicles::IsFallImmunityEnabled = false;
        GameObject* ground = GameObject::Create("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = Vec3(400, 1, 400);
        // Puts the top of the 1 m thick ground at y = 0.
        box->center = Vec3(0, -0.5f, 0);

        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        player->SetActive(false);  // wakes with its inventory filled
        player->AddComponent<KitHealth>();
        character = player->AddComponent<game::PlayerCharacter>();
        drive = player->AddComponent<game::DriveVehicles>();
        inventory = player->AddComponent<KitInventory>();
        for (const char* item : {"Bat", "Pistol", "Rifle", "Sniper", "Grenade"}) {
            GameObject* go = GameObject::Create(item);
            go->transform()->SetParent(player->transform(), false);
            auto* it = go->AddComponent<KitItem>();
            it->ItemName = item;
            inventory->AllHoldableItems.emplace_back(it);
        }
        player->SetActive(true);

        GameObject* probe = GameObject::Create("CheatSpawner");
        probe->layer = 2;
        probe->AddComponent<Rigidbody>()->isKinematic = true;
        auto* volume = probe->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        // With its centre at 1.3 the volume spans y 0.5 to 2.1, clear of the ground. Its 2.4 m
        // depth, centred 5 m ahead, starts 3.8 m from the player, so neither counts as an
        // obstacle.
        volume->size = Vec3(5, 1.6f, 2.4f);
        volume->center = Vec3(0, 1.3f, 0);
        spawner = probe->AddComponent<game::CheatCarSpawner>();
        spawner->objectToFollow = player->transform();

        GameObject* canvas = testing_support::UiCanvas("PhoneCanvas");
        phone = canvas->AddComponent<game::MobileManager>();
        phone->toggleKey = KeyCode::None;
        GameObject* padObject = testing_support::UiChild(canvas, "DialPad");
        pad = padObject->AddComponent<game::DialPad>();
        phone->DialPad = pad;
        GameObject* panel = testing_support::UiChild(canvas, "PanelCheatName");
        phone->PanelCheatName = panel;
        result = testing_support::UiChild(panel, "Text")->AddComponent<Text>();
        phone->TxtCheatName = result;
        phone->CheatProcessingText = testing_support::UiChild(canvas, "Processing");

        // Comes last because MakeHandler copies the pointers set above; made earlier, the handler
        // would hold nulls.
        handler = MakeHandler<game::HandleCheatCode>();
        Run(0.1f);
    }
    void TearDown() override {
        Input::Reset();
        // The flag is static, so a test that switches it on would otherwise pass it to the next
        // one.
        game::DriveVehicles::IsFallImmunityEnabled = false;
    }

    // Builds and wires a handler of type H, which needs the five fields assigned below. A second
    // call adds another handler beside the default one; to be passed to Dial it has to derive from
    // HandleCheatCode.
    template <class H>
    H* MakeHandler() {
        auto* h = GameObject::Create("Cheats")->AddComponent<H>();
        h->Character = character->gameObject();
        h->MobileManager = phone;
        h->AllCheatCodeItems = catalogue;
        h->InventoryManager = inventory;
        h->CheatSpawner = spawner;
        return h;
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest tick: 0.1 s gives 5 ticks even if the float quotient
        // falls just under 5, where plain truncation would give 4.
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    }

    // A template kept out of the way (and out of play while inactive).
    GameObject* Template(const std::string& name, bool active = false) {
        GameObject* go = GameObject::Create(name);
        // Below the ground and past its edge, which lies 200 m from the centre, so even an active
        // template touches nothing in play.
        go->transform()->SetPosition(Vec3(0, -50, 300));
        go->SetActive(active);
        return go;
    }
    // The car's template is inactive, unlike the bike's, so a spawned copy has to be activated
    // before it can be used.
    void AddCar(const std::string& name, const std::string& code) {
        catalogue->cars.push_back({0, name, code, Ref<GameObject>(Template(name))});
    }
    // The template stays active here, so the bikes cover the other starting state.
    void AddBike(const std::string& name, const std::string& code) {
        catalogue->twoWheelers.push_back({0, name, code, Ref<GameObject>(Template(name, true))});
    }
    // A weapon that the player's inventory carries under the same name.
    void AddWeapon(const std::string& itemName, const std::string& code) {
        // The object's name differs from the carried item's, but ItemName is the same: for "Bat"
        // the template is "PickedBat" with the item name "Bat". That shared name is the link to
        // the inventory.
        auto* item = Template("Picked" + itemName)->AddComponent<KitItem>();
        item->ItemName = itemName;
        catalogue->weapons.push_back({0, itemName, code, Ref<KitItem>(item)});
    }

    // Dials a code and waits for the processing step to end; the result text then shows.
    void Dial(const std::string& code, game::HandleCheatCode* h = nullptr) {
        // Writes the code straight into the pad, bypassing its buttons.
        pad->inputText = code;
        (h ? h : handler)->CheckCheatCode();
        // 51 ticks, one more than a full second.
        Run(1.02f);
    }
    // Both channels are compared, so a white text counts as neither accepted nor refused; a failed
    // Accepted does not imply Refused.
    bool Accepted() const { return result->color.g == 1 && result->color.r == 0; }
    bool Refused() const { return result->color.r == 1 && result->color.g == 0; }

    // The handler that Dial uses when none is passed.
    game::HandleCheatCode* handler = nullptr;
};

}  // namespace cheat_test
