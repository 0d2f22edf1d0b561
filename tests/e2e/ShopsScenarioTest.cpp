/*
 * Runs the game end to end against a scene file edited for each test, with scripted input, then
 * checks both what the run logged and what it left on disk. ShopAssets prepares the scene,
 * RunVisit starts the game on it and fills a Stored from the save files, and the helpers after
 * that search the run's log lines by kind, text and time. Both tests split the log at the second
 * load of the main game, so what happens after the restart can be told from what happened before
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using e2e::Named;

// Finds the first object anywhere in the tree with a component of the type.
json* WithComponent(json& list, const std::string& type) {
    // Depth first: an object's own components are tried before its children. The result is the
    // component itself, not the object holding it, and it points into the tree, so writing through
    // it edits the scene.
    for (auto& o : list) {
        if (o.contains("components") && o["components"].is_array()) {
            for (auto& c : o["components"])
                if (c.value("type", "") == type) return &c;
        }
        if (o.contains("children"))
            if (json* found = WithComponent(o["children"], type)) return found;
    }
    return nullptr;
}

void Place(json& o, std::vector<double> at, double yaw = 0) {
    o["position"] = at;
    o["rotation"] = {0, yaw, 0};
}

enum class Visit { WeaponShopAndBus, ClothesShop };

// The shipped data with 3000 cash for a first run and the player placed where the visit starts: at the
// weapon shop's counter (with the bus for sale and the bus itself moved beside it, so that no long walk
// is needed), or in the clothes shop's door.
fs::path ShopAssets(const testing_support::TempDir& tmp, Visit visit) {
    // The objects below are reached through references into main, so each edit lands in the one
    // tree that is dumped to scenes/MainGame.json at the end.
    const fs::path dir = tmp / "assets";
    json main = e2e::LinkShippedAssetsExcept(dir, "MainGame.json");
    json& objects = main["objects"];
    json* currency = WithComponent(objects, "Currency");
    // Throws because a gtest ASSERT can only be used in a function returning void.
    if (!currency) throw std::runtime_error("no Currency");
    (*currency)["currentCash"] = 3000;
    json& city = Named(objects, "City")["children"];
    std::vector<double> player;
    if (visit == Visit::WeaponShopAndBus) {
        player = {-7.9, 0.08, -21.54};  // beside the P226 on the counter
        Place(Named(Named(city, "Shops")["children"], "BusForSale"), {-7.9, 0.08, -23});
        Place(Named(Named(city, "Vehicles")["children"], "Bus"), {-2.0, 0.03, -21.5});
    } else {
        player = {7, 0.08, 20};  // in the clothes shop's door
    }
    Place(Named(objects, "Player"), player);
    // The camera starts 1.6 above the player's position, at a height of 1.68 for either visit, so
    // it does not begin somewhere else in the city.
    Place(Named(objects, "CameraObject"), {player[0], player[1] + 1.6, player[2]});
    std::ofstream(dir / "scenes" / "MainGame.json") << main.dump();
    return dir;
}

// What the save files hold after the run. The defaults differ from what the tests expect, so a
// value that was not read cannot pass for a good one.
struct Stored {
    std::int32_t cash = -1;
    std::string bus, takenPistol;
    platform::SaveStore::IntMap worn;
    platform::SaveStore::IntGrid bought;
    bool pistolBought = false;
};

e2e::Run RunVisit(const std::string& name, Visit visit, const std::string& script, double seconds,
                  Stored& stored) {
    // Must outlive RunGame, since the game reads its assets from here; the directory object is
    // destroyed only after the return value has been made.
    const testing_support::TempDir tmp("e2e-assets-" + name);
    return e2e::RunGame(name,
                        "--assets '" + ShopAssets(tmp, visit).string() + "' --seconds " +
                            std::to_string(seconds) + " --dt 0.02 --seed 4 --input " + e2e::TestPath(script),
                        [&](const fs::path& data) {
                            // Each load names a fallback for a missing key, so an absent save
                            // shows up as cash -1 or an empty string in the checks rather than as
                            // an error here.
                            platform::SaveStore save((data / platform::SaveStore::kFileName).string());
                            stored.cash = save.Load("Cash", -1);
                            stored.bus = save.Load("Bus", "");
                            stored.pistolBought = save.Load("P226", false);
                            stored.worn = save.Load("ClothesList", platform::SaveStore::IntMap{});
                            stored.bought = save.Load("PurchasedClothes", platform::SaveStore::IntGrid{});
                            platform::Prefs prefs((data / platform::Prefs::kFileName).string());
                            stored.takenPistol = prefs.GetString("SaveDataPistol");
                        });
}

// A null line gives -1, so callers assert that the line exists before comparing times.
double T(const json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

// First log line at or after `from` whose message holds the text, or null.
const json* LogWith(const e2e::Run& r, const std::string& text, double from = 0) {
    // The kind is tested first because the time is read without a fallback and has to be present.
    // The result points into r.lines and is valid only while the run is.
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "log" && l["t"].get<double>() >= from &&
            l.value("message", "").find(text) != std::string::npos)
            return &l;
    }
    return nullptr;
}

// When the main game finished loading the second time (after the restart).
double SecondLoad(const e2e::Run& r) {
    // The count sits last in the condition, so it rises only for lines that match everything else.
    // With fewer than two loads the result is -1, which the callers reject before using it as a
    // start time.
    int n = 0;
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "scene" && l.value("event", "") == "loaded" &&
            l.value("scene", "") == "MainGame" && ++n == 2)
            return l["t"].get<double>();
    }
    return -1;
}

// The shop's panel opened and later closed as an open panel does (holding the pointer meanwhile, so the
// mouse points at the list instead of turning the camera): the first opening and the closing after it.
void ExpectOpenedAndClosed(const e2e::Run& r, const std::string& panel) {
    const json* opened = e2e::Find(r, "ui", {{"panel", panel}, {"open", true}});
    const json* closed = e2e::Find(r, "ui", {{"panel", panel}, {"open", false}});
    // A failed ASSERT leaves only this helper; the calling test carries on with its next check.
    ASSERT_TRUE(opened && closed) << panel << "\n" << r.trace;
    EXPECT_GT(T(closed), T(opened)) << panel;
}

double ZOf(const json* line) {
    // Captures x, y and z from a message; "at (-2.0, 0.03, -21.5)" gives -21.5, the third group.
    // The line must not be null.
    static const std::regex at(R"(at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
    std::smatch m;
    const std::string msg = (*line)["message"].get<std::string>();
    return std::regex_search(msg, m, at) ? std::stod(m[3]) : -1e9;
}

}  // namespace

TEST(ShopsScenario, BuyAWeaponTakeAndFireItUnlockTheBusAndDriveItKeptAfterARestart) {
    Stored stored;
    const e2e::Run r =
        RunVisit("shops-weapon-bus", Visit::WeaponShopAndBus, "e2e/shops_weapon_and_bus.json", 44, stored);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;

    const json* unlocked = LogWith(r, "Vehicle unlocked: Bus");
    ASSERT_NE(unlocked, nullptr) << r.trace;
    const json* bought = LogWith(r, "PurchaseSetup: 'P226' unlocked");
    ASSERT_NE(bought, nullptr) << r.trace;
    const json* taken = LogWith(r, "Item Unlocked = Pistol");
    ASSERT_NE(taken, nullptr) << r.trace;
    EXPECT_GT(T(taken), T(bought));
    // Only a gunshot sound later than the taking counts, so a shot heard earlier does not satisfy
    // the check.
    bool fired = false;
    for (const auto& l : r.lines)
        fired = fired ||
                (l.value("kind", "") == "sound" && l.value("clip", "").find("gunshot") != std::string::npos &&
                 l["t"].get<double>() > T(taken));
    EXPECT_TRUE(fired) << "the pistol taken is fired";

    ExpectOpenedAndClosed(r, "ShopsUI/WeaponShop");

    const json* in = LogWith(r, "gets into Bus");
    const json* out = LogWith(r, "leaves Bus");
    ASSERT_TRUE(in && out) << r.trace;
    // The distance is signed: a bus entered at z -21.5 has to be left beyond -16.5, and driving
    // the other way fails.
    EXPECT_GT(ZOf(out) - ZOf(in), 5.0) << "the bus was driven";

    const double restarted = SecondLoad(r);
    ASSERT_GT(restarted, 0) << r.trace;
    EXPECT_NE(LogWith(r, "Vehicle unlocked before: Bus", restarted), nullptr) << r.trace;
    EXPECT_NE(LogWith(r, "'Pistol' taken before, carried again", restarted), nullptr) << r.trace;
    // The search text does not match "Vehicle unlocked before: Bus", so the restored unlock
    // checked above does not trip this one.
    EXPECT_EQ(LogWith(r, "Vehicle unlocked: Bus", restarted), nullptr) << "not bought a second time";

    // Leaves 1800. Charging for either purchase again after the restart would make it lower.
    EXPECT_EQ(stored.cash, 3000 - 1000 - 200);
    EXPECT_EQ(stored.bus, "Bus");
    EXPECT_TRUE(stored.pistolBought);
    // Owning the weapon and carrying it are stored apart: the purchase is a flag in the save
    // store, the taken pistol a string in the prefs.
    EXPECT_EQ(stored.takenPistol, "Pistol");
}

TEST(ShopsScenario, BuyAShirtAndSeeItWornAfterARestart) {
    Stored stored;
    const e2e::Run r = RunVisit("shops-clothes", Visit::ClothesShop, "e2e/shops_clothes.json", 27, stored);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
    EXPECT_NE(LogWith(r, "ClothesManager: wearing Shirts 'Red Tee'"), nullptr) << r.trace;
    EXPECT_EQ(LogWith(r, "ClothesManager: wearing Head"), nullptr) << "the cap was only tried on";
    EXPECT_NE(e2e::Find(r, "analytics", {{"name", "Shirts_RedTee_Pants_BlueJeans_Shoes_WhiteSneakers"}}),
              nullptr)
        << r.trace;
    ExpectOpenedAndClosed(r, "ShopsUI/Clothes");

    const double restarted = SecondLoad(r);
    ASSERT_GT(restarted, 0) << r.trace;
    // Searched from the restart on, so the outfit has to come from what was saved and not from the
    // purchase earlier in the run.
    EXPECT_NE(
        LogWith(r,
                "ClothesManager: outfit Shirts 'Red Tee', Pants 'Blue Jeans', Shoes 'White Sneakers', Head "
                "'none', EyeWear 'none', Gloves 'none'",
                restarted),
        nullptr)
        << r.trace;

    EXPECT_EQ(stored.cash, 3000 - 120);
    // Compares the whole map, so an extra entry, such as one for the cap that was tried on, fails
    // as well.
    EXPECT_EQ(stored.worn, (platform::SaveStore::IntMap{{0, 1}}));
    // Asserted, not just expected, because the lines below index into the grid. The six rows match
    // the six kinds of clothing in the outfit message, where Shirts comes first (0) and Head
    // fourth (3).
    ASSERT_EQ(stored.bought.size(), 6u);
    EXPECT_EQ(stored.bought[0][1], 1);
    EXPECT_EQ(stored.bought[3][0], 0);
}
