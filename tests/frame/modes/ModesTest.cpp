/*
 * Covers game modes from three sides: placing the player and a vehicle at a mode's spawn, listing
 * the modes as thumbnails, and both joined through scene files. The ModesDataSo record links them:
 * choosing a thumbnail writes currentModeData and loads the main game, where ModesManager reads it
 * on start, moves the player and sets it back to Nothing. One fixture builds the game in code, one
 * builds the list over a temporary asset folder, and one writes whole scenes and runs them through
 * the transition. The log, time scale and random seed are static, so the fixtures clear, restore
 * or seed them.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <set>

#include "frame/modes/ModesManager.h"
#include "frame/modes/ModesUI.h"
#include "frame/modes/VehicleSpawner.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/scenes/UITurnOnOff.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
#include "platform/ui/UiExtensions.h"
#include "support/TempDataDir.h"
#include "support/TempDir.h"

using namespace platform;
using namespace game;
namespace fs = std::filesystem;

namespace {

// The position is local to the parent, or a world position when the parent is null. It is set
// after parenting, which itself keeps local values and not world ones.
GameObject* Child(GameObject* parent, const std::string& name, Vec3 at = {}) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

// The first error logged, or empty.
std::string FirstError() {
    for (const auto& l : Log::Captured()) {
        if (l.level == LogLevel::Error) return l.text;
    }
    return {};
}

// A main game built in code: a player, a spawner with one car and one bike template, and spawn points.
class ModesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
        // A fixed seed makes the vehicle draws repeat from run to run.
        Random::Seed(7);
        modes = std::make_shared<ModesDataSo>();
        player = Child(nullptr, "Player", {1, 1, 1});
        GameObject* spawnerObject = Child(nullptr, "VehicleSpawner");
        spawner = spawnerObject->AddComponent<VehicleSpawner>();
        // The templates lie at y -50, far from the spawn points, so a clone left where its
        // template stands would fail the distance checks.
        spawner->FourWheelers = {Child(nullptr, "Car", {0, -50, 0})};
        spawner->TwoWheelers = {Child(nullptr, "Bike", {0, -50, 0})};
        managerObject = Child(nullptr, "Modes");
        managerObject->SetActive(false);  // Start runs once the spawn points are wired
        manager = managerObject->AddComponent<ModesManager>();
        manager->modes = modes;
        manager->player = player->transform();
    }

    // Spawns join the manager's list in the order of the calls, and the search for a mode depends
    // on that order. The player point has no offset and so shares the spawn's place and yaw, while
    // the vehicle point lies 4 along the spawn's local x. The spawn is returned so that a case can
    // change it before the manager starts.
    ModeSpawn* AddSpawn(ModeType mode, Vec3 at, float yaw = 0, VehicleType kind = VehicleType::FourWheelers) {
        GameObject* go = Child(managerObject, std::string(EnumName(mode)), at);
        go->transform()->SetEulerAngles({0, yaw, 0});
        auto* spawn = go->AddComponent<ModeSpawn>();
        spawn->modeType = mode;
        spawn->vehicleType = kind;
        spawn->PlayerSpawnPosition = Child(go, "PlayerSpawn")->transform();
        spawn->VehicleSpawnPosition = Child(go, "VehicleSpawn", {4, 0, 0})->transform();
        manager->modeSpawns.emplace_back(spawn);
        return spawn;
    }

    // The clones under the spawner, by name.
    std::vector<std::string> Vehicles() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < spawner->transform()->childCount(); ++i)
            names.push_back(spawner->transform()->GetChild(i)->gameObject()->name);
        return names;
    }

    Engine engine;
    // The test and the manager hold the same record: a mode set here is the one the manager reads,
    // and its reset can be seen here.
    std::shared_ptr<ModesDataSo> modes;
    GameObject* player = nullptr;
    GameObject* managerObject = nullptr;
    ModesManager* manager = nullptr;
    VehicleSpawner* spawner = nullptr;
};

TEST_F(ModesManagerTest, CheckAvailableModeReturnsTheFirstSpawnOfTheCurrentMode) {
    ModeSpawn* zombies = AddSpawn(ModeType::ZombieArena, {10, 0, 0});
    manager->modeSpawns.emplace_back();  // an empty entry is passed over
    ModeSpawn* firstRamp = AddSpawn(ModeType::RampStunt, {20, 0, 0});
    AddSpawn(ModeType::RampStunt, {30, 0, 0});
    AddSpawn(ModeType::Nothing, {40, 0, 0});
    const struct {
        ModeType current;
        ModeSpawn* expected;
    } cases[] = {
        {ModeType::Nothing, nullptr},  // free roam, even beside a spawn left at Nothing
        {ModeType::ZombieArena, zombies},
        {ModeType::RampStunt, firstRamp},
        {ModeType::RailRush, nullptr},
    };
    // The manager stays inactive and the engine is not ticked, so Start does not consume the mode
    // between the cases. For RampStunt the spawns at x 20 and x 30 both match, and the earlier
    // entry wins.
    for (const auto& c : cases) {
        modes->currentModeData = c.current;
        EXPECT_EQ(manager->CheckAvailableMode(), c.expected) << EnumName(c.current);
    }
}

TEST_F(ModesManagerTest, StartPutsThePlayerAtTheFirstMatchingSpawnWithOneVehicleAndConsumesTheMode) {
    AddSpawn(ModeType::ZombieArena, {10, 0, 0});
    AddSpawn(ModeType::RampStunt, {20, 0, 5}, 90);
    AddSpawn(ModeType::RampStunt, {30, 0, 0});
    modes->currentModeData = ModeType::RampStunt;
    // The spawns and the mode must be in place before this, because the manager starts in the tick
    // that follows and reads them there.
    managerObject->SetActive(true);
    engine.Tick(0.02f);

    EXPECT_NEAR(glm::distance(player->transform()->position(), Vec3(20, 0, 5)), 0, 1e-4);
    const Quat turned = QuatFromEuler({0, 90, 0});
    // A quaternion and its negative describe the same rotation, so it is the absolute value of the
    // dot product that must be 1.
    EXPECT_NEAR(std::abs(glm::dot(player->transform()->rotation(), turned)), 1, 1e-4);
    ASSERT_EQ(Vehicles(), std::vector<std::string>{"Car(Clone)"});
    // The local offset (4, 0, 0) turned this way becomes (0, 0, -4), and with the spawn at (20, 0,
    // 5) that gives (20, 0, 1).
    const Transform* car = spawner->transform()->GetChild(0);
    // The vehicle point sits 4 along the spawn's local x, turned 90 degrees about y.
    EXPECT_NEAR(glm::distance(car->position(), Vec3(20, 0, 1)), 0, 1e-3);
    EXPECT_NEAR(std::abs(glm::dot(car->rotation(), turned)), 1, 1e-4);
    // With the mode consumed, the next start of the main game is free roam unless a new mode is
    // chosen.
    EXPECT_EQ(modes->currentModeData, ModeType::Nothing);
    EXPECT_EQ(FirstError(), "");
}

TEST_F(ModesManagerTest, FreeRoamOrAModeWithoutASpawnLeavesThePlayerWhereTheSceneHadIt) {
    AddSpawn(ModeType::ZombieArena, {10, 0, 0});
    for (ModeType mode : {ModeType::Nothing, ModeType::Stunt_3}) {
        modes->currentModeData = mode;
        // Start is called directly because it has to run once for each mode on the same manager.
        manager->Start();
        EXPECT_EQ(player->transform()->position(), Vec3(1, 1, 1)) << EnumName(mode);
        EXPECT_TRUE(Vehicles().empty());
        // A mode is used up only when a spawn was found for it; without one the record keeps its
        // value.
        EXPECT_EQ(modes->currentModeData, mode);
    }
}

TEST_F(ModesManagerTest, ASpawnWithoutVehicleOnlyMovesThePlayer) {
    // The vehicle point is still wired and the spawner has a car to give, so it is the flag alone
    // that keeps the vehicle away.
    AddSpawn(ModeType::RailRush, {5, 0, 5})->spawnVehicle = false;
    modes->currentModeData = ModeType::RailRush;
    manager->Start();
    EXPECT_NEAR(glm::distance(player->transform()->position(), Vec3(5, 0, 5)), 0, 1e-4);
    EXPECT_TRUE(Vehicles().empty());
}

TEST_F(ModesManagerTest, AMissingSpawnerOrAssetIsLoggedAndThePlayerStillPlaced) {
    AddSpawn(ModeType::FootballArena, {7, 0, 0});
    modes->currentModeData = ModeType::FootballArena;
    Destroy(spawner->gameObject());
    // The destruction gets a tick to complete, and the assertion below makes sure the rest of the
    // case really runs without a spawner.
    engine.Tick(0.02f);
    ASSERT_EQ(VehicleSpawner::instance(), nullptr);
    manager->Start();
    EXPECT_NEAR(player->transform()->position().x, 7, 1e-4);
    EXPECT_TRUE(Log::Contains("there is no VehicleSpawner", LogLevel::Error));
    // The mode is consumed although no vehicle could be made, so a failed vehicle does not bring
    // the player back here on the next start.
    EXPECT_EQ(modes->currentModeData, ModeType::Nothing);

    Log::ClearCaptured();
    // This drops the manager's reference only; the fixture still holds the record.
    manager->modes.reset();
    EXPECT_EQ(manager->CheckAvailableMode(), nullptr);
    EXPECT_TRUE(Log::Contains("modes is not set", LogLevel::Error));
}

TEST_F(ModesManagerTest, SpawnRandomVehicleClonesExactlyOneOfTheAskedKind) {
    // A second car template gives the four-wheeler draw a real choice, so the case can see that
    // both come up.
    spawner->FourWheelers.emplace_back(Child(nullptr, "Van", {0, -50, 0}));
    const Transform* at = Child(nullptr, "Point", {3, 0, 3})->transform();
    const struct {
        VehicleType type;
        std::set<std::string> allowed;
    } cases[] = {
        {VehicleType::TwoWheelers, {"Bike(Clone)"}},
        {VehicleType::FourWheelers, {"Car(Clone)", "Van(Clone)"}},
        {VehicleType::AnyVehicle, {"Bike(Clone)", "Car(Clone)", "Van(Clone)"}},
    };
    for (const auto& c : cases) {
        std::set<std::string> seen;
        // Enough draws for each template to turn up under the fixed seed. The clones are never
        // removed, so the child count is compared with its value just before the call and not with
        // a fixed number.
        for (int i = 0; i < 200; ++i) {
            const std::size_t before = spawner->transform()->childCount();
            GameObject* v = spawner->SpawnRandomVehicle(c.type, at);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(spawner->transform()->childCount(), before + 1) << "one spawn, one vehicle";
            EXPECT_EQ(v->transform()->parent(), spawner->transform());
            EXPECT_NEAR(glm::distance(v->transform()->position(), Vec3(3, 0, 3)), 0, 1e-4);
            seen.insert(v->name);
        }
        // Comparing whole sets works both ways: a template that was never drawn fails, and so does
        // a vehicle of the wrong kind.
        EXPECT_EQ(seen, c.allowed) << EnumName(c.type) << ": every template drawn, nothing else";
    }
}

TEST_F(ModesManagerTest, SpawnRandomVehicleWithoutTemplatesLogsAndMakesNothing) {
    const Transform* at = Child(nullptr, "Point")->transform();
    spawner->TwoWheelers.clear();
    EXPECT_EQ(spawner->SpawnRandomVehicle(VehicleType::TwoWheelers, at), nullptr);
    EXPECT_TRUE(Log::Contains("no TwoWheelers templates", LogLevel::Error));
    // Any vehicle still finds the kind that has templates.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(spawner->SpawnRandomVehicle(VehicleType::AnyVehicle, at)->name, "Car(Clone)");
    // Now both lists are empty, so even a request for any vehicle has nothing to clone and must
    // return null.
    spawner->FourWheelers.clear();
    EXPECT_EQ(spawner->SpawnRandomVehicle(VehicleType::AnyVehicle, at), nullptr);
    EXPECT_EQ(spawner->SpawnRandomVehicle(VehicleType::FourWheelers, nullptr), nullptr);
    // Only the 20 successful draws left a child; the calls that returned null added nothing to the
    // spawner.
    EXPECT_EQ(spawner->transform()->childCount(), 20u);
}

// The modes list in a canvas built in code, over a temporary asset folder that holds a main game scene.
class ModesUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
        Trace::CaptureInMemory(true);
        root = tmp.path();
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes/Main.json") << R"({"name": "MainGame", "buildIndex": 2, "objects": []})";
        // Analytics stay in the local file: no backend address.
        fs::create_directories(root / "settings");
        std::ofstream(root / "settings/Backend.json") << R"({"baseUrl": ""})";
        Engine::Options o;
        // The only scene in this folder is an empty MainGame, so a chosen mode has something to
        // load and nothing in it can disturb the checks.
        o.assetRoot = root.string();
        engine = std::make_unique<Engine>(o);

        data = std::make_shared<ModesDataSo>();
        // Each mode gets a sprite of its own, so comparing pointers later shows whether a
        // thumbnail took the picture of its own entry.
        for (auto [name, mode] : {std::pair{"ZOMBIES", ModeType::ZombieArena},
                                  {"RAMP", ModeType::RampStunt},
                                  {"RAIL", ModeType::RailRush}}) {
            data->modesData.push_back({name, std::make_shared<Sprite>(), mode});
        }
        GameObject* canvas = Child(nullptr, "Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        GameObject* menu = Child(canvas, "Menu");
        menu->AddComponent<RectTransform>()->sizeDelta = {1280, 720};
        menuGroup = menu->AddComponent<CanvasGroup>();
        menu->AddComponent<UITurnOnOff>()->canvasGroups = {menuGroup};

        panel = Child(menu, "Panel");
        // The panel stays inactive while it is wired, so the ModesUI added further down does not
        // start with empty fields. Opening the list is what activates it.
        panel->SetActive(false);
        panel->AddComponent<RectTransform>()->sizeDelta = {1280, 720};
        GameObject* content = Child(panel, "Content");
        // The row starts with no width, so the width measured later comes from the list. With
        // expansion off below, the thumbnails keep their own width of 100.
        content->AddComponent<RectTransform>()->sizeDelta = {0, 200};
        auto* layout = content->AddComponent<HorizontalLayoutGroup>();
        layout->padding.left = 10;
        layout->spacing = 10;
        layout->childForceExpandWidth = false;

        // The template is inactive and stays out of the row; the clones made from it have to be
        // switched on by the list.
        GameObject* item = Child(panel, "Item");
        item->SetActive(false);
        item->AddComponent<RectTransform>()->sizeDelta = {100, 150};
        auto* image = item->AddComponent<Image>();
        Child(item, "Caption")->AddComponent<Text>();
        GameObject* button = Child(item, "Button");
        button->AddComponent<RectTransform>()->sizeDelta = {100, 150};
        button->AddComponent<Image>();
        button->AddComponent<Button>();

        modesUI = panel->AddComponent<ModesUI>();
        modesUI->content = content->GetComponent<RectTransform>();
        modesUI->modesUIItem = image;
        modesUI->modesDataSo = data;
        modesUI->horizontalLayoutGroup = layout;
        engine->Tick(0.02f);
        // The menu is shown by hand so that a thumbnail can be pressed, and so that an alpha of 0
        // after the press can only come from the choice.
        ui::SetVisibleAndInteractable(menuGroup.get(), true);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        engine.reset();
        Trace::CaptureInMemory(false);
    }
    // Reads the row's real children and not the list's own record of them, so a thumbnail that was
    // forgotten but never destroyed is still noticed.
    std::vector<GameObject*> RowChildren() const {
        std::vector<GameObject*> out;
        const Transform* t = modesUI->content->transform();
        for (std::size_t i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject());
        return out;
    }
    bool AnalyticsLogged(const std::string& name) const {
        for (const auto& l : Trace::Captured()) {
            if (l["kind"] == "analytics" && l["name"] == name) return true;
        }
        return false;
    }

    // Both folders are declared before the engine, so they are there while it is built and outlive
    // it.
    testing_support::TempDataDir dataDir;
    testing_support::TempDir tmp{"modes"};
    fs::path root;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<ModesDataSo> data;
    Ref<CanvasGroup> menuGroup;
    GameObject* panel = nullptr;
    ModesUI* modesUI = nullptr;
};

TEST_F(ModesUITest, ReopeningRebuildsTheRowFromZero) {
    // Several showings in a row catch anything carried over: without a reset, the second would
    // reach a width of 660 and hold six thumbnails.
    for (int showing = 0; showing < 3; ++showing) {
        modesUI->Open();
        engine->Tick(0.02f);
        ASSERT_EQ(modesUI->modesItem.size(), 3u) << "showing " << showing;
        // Each thumbnail adds its width of 100 and the spacing of 10, which makes 330. The layout
        // needs the same amount: 10 of left padding, 300 of thumbnails and two gaps of 10.
        EXPECT_FLOAT_EQ(modesUI->currentWidth, 3 * (100 + 10));
        EXPECT_FLOAT_EQ(modesUI->content->rectSize().x, 330);
        const auto row = RowChildren();
        ASSERT_EQ(row.size(), 3u) << "old thumbnails left in the row";
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_TRUE(row[i]->activeSelf());
            EXPECT_EQ(row[i]->GetComponentInChildren<Text>()->text, data->modesData[i].ModeName);
            EXPECT_EQ(row[i]->GetComponent<Image>()->sprite, data->modesData[i].ItemSprite);
        }
        modesUI->Close();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(modesUI->currentWidth, 0);
        EXPECT_TRUE(modesUI->modesItem.empty());
        // The width and the item list are cleared at once by Close, but the thumbnail objects get
        // a tick to go, so the row is read only afterwards.
        engine->Tick(0.02f);
        EXPECT_TRUE(RowChildren().empty());
    }
}

TEST_F(ModesUITest, ChoosingFromThePausedGameRecordsTheModeAndResumesTimeBeforeLoadingAlone) {
    modesUI->Open();
    engine->Tick(0.02f);
    data->currentModeData = ModeType::Nothing;
    Time::SetTimeScale(0);
    int raised = 0;
    // The handler runs in the middle of the click, which lets it check the order: listeners are
    // told first, while the record still says Nothing, and the mode is written after that.
    const auto token = ModesUI::OnModesClicked.Add([&] {
        ++raised;
        EXPECT_EQ(data->currentModeData, ModeType::Nothing) << "raised after the mode was recorded";
    });

    // All three clones carry the same name, and the path leads to the first of them, the ZOMBIES
    // entry.
    ASSERT_TRUE(ui::PressButton("Canvas/Menu/Panel/Content/Item(Clone)/Button"));
    // The event is static and the handler refers to local variables, so it must be removed before
    // the case ends.
    ModesUI::OnModesClicked.Remove(token);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(data->currentModeData, ModeType::ZombieArena);
    EXPECT_FALSE(data->shouldPlayVehicleAd);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(menuGroup->alpha, 0) << "the scene's panels stay up during the load";
    EXPECT_TRUE(AnalyticsLogged("Thumbnail_Clicked"));

    // Without a transition the main game is loaded alone, replacing this scene.
    engine->Tick(0.02f);
    // A single scene left means the load replaced what was there and did not add to it.
    ASSERT_EQ(engine->loadedScenes().size(), 1u);
    EXPECT_EQ(engine->loadedScenes()[0]->name, "MainGame");
    EXPECT_EQ(FirstError(), "");
}

TEST_F(ModesUITest, EachThumbnailStartsItsOwnMode) {
    modesUI->Open();
    engine->Tick(0.02f);
    for (std::size_t i = 0; i < modesUI->modesItem.size(); ++i) {
        // Cleared before each click, so a thumbnail that records nothing cannot pass on the value
        // left by the one before.
        data->currentModeData = ModeType::Nothing;
        // The click is raised directly because the thumbnails share one path and the first choice
        // hides the menu. No tick runs in between, so the load that was asked for cannot take the
        // list away during the loop.
        modesUI->modesItem[i]->gameObject()->GetComponentInChildren<Button>()->onClick.Invoke();
        EXPECT_EQ(data->currentModeData, data->modesData[i].SelectModeType);
    }
}

TEST_F(ModesUITest, AnUnwiredListLogsAndShowsNothing) {
    // Without its template the list has nothing to clone, and Open must report the missing field
    // by name instead of failing.
    modesUI->modesUIItem.Reset();
    modesUI->Open();
    engine->Tick(0.02f);
    EXPECT_TRUE(modesUI->modesItem.empty());
    EXPECT_TRUE(RowChildren().empty());
    EXPECT_TRUE(Log::Contains("modesUIItem", LogLevel::Error));
}

// The whole way through the scene files: a mode chosen on the title screen places the player in the
// main game that the transition loads, through the one shared modes record.
class ModesFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
        Random::Seed(3);
        root = tmp.path();
        for (const char* d : {"scenes", "data", "prefabs", "settings"}) fs::create_directories(root / d);
        Write("settings/Backend.json", R"({"baseUrl": ""})");
        // Both scenes name this file as their modes asset, and that is how a choice made on the
        // title reaches the main game.
        Write("data/Modes.json", R"({"type": "ModesDataSo", "currentModeData": "Nothing", "modesData": [
            {"ModeName": "ZOMBIES", "SelectModeType": "ZombieArena"},
            {"ModeName": "RAMP", "SelectModeType": "RampStunt"}]})");
        Write("prefabs/Car.json", R"({"name": "Car"})");
        Write("prefabs/Bike.json", R"({"name": "Bike"})");
        // The transition lives in a scene of its own, so it stays while title and main game are
        // exchanged. A duration of 0 keeps its effects from taking up the time that Run allows.
        Write("scenes/Manager.json", R"({"name": "Manager", "buildIndex": 0, "objects": [
            {"name": "Transition", "components": [{"type": "SceneTransition", "duration": 0}]}]})");
        // References are written as paths from the scene's top-level objects, so renaming an
        // object here means changing the paths that lead to it. The panel begins inactive and is
        // opened through the Open button, as a player would do it.
        Write("scenes/Title.json", R"({"name": "Title_Screen", "buildIndex": 1, "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "CanvasGroup"},
               {"type": "UITurnOnOff", "canvasGroups": [{"ref": "Canvas"}]}], "children": [
              {"name": "Open", "components": [{"type": "RectTransform", "anchoredPosition": [0, -250]},
                 {"type": "Image"}, {"type": "Button"},
                 {"type": "ModesUIOpenButton", "modesUI": {"ref": "Canvas/Panel"}}]},
              {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [1280, 300]},
                 {"type": "ModesUI", "content": {"ref": "Canvas/Panel/Content"}, "modesUIItem": {"ref": "Canvas/Panel/Item"},
                  "modesDataSo": {"asset": "data/Modes.json"}, "horizontalLayoutGroup": {"ref": "Canvas/Panel/Content"},
                  "closeButton": {"ref": "Canvas/Panel/Close"}}], "children": [
                {"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [0, 150]},
                   {"type": "HorizontalLayoutGroup", "padding": {"left": 20}, "spacing": 20,
                    "childForceExpandWidth": false}]},
                {"name": "Item", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}],
                 "children": [{"name": "Caption", "components": [{"type": "Text"}]},
                   {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
                {"name": "Close", "components": [{"type": "RectTransform", "anchoredPosition": [500, 120]},
                   {"type": "Image"}, {"type": "Button"}]}]}]}]})");
        // The three places are far apart, so the player's position tells which one was used: (0,
        // 1, 0) for free roam, (-40, 0, 10) for the arena and (50, 0, 20) for the ramp. Only the
        // ramp asks for a vehicle, and each kind has one template.
        Write("scenes/Main.json", R"({"name": "MainGame", "buildIndex": 2, "objects": [
            {"name": "Player", "tag": "Player", "position": [0, 1, 0]},
            {"name": "Modes", "components": [{"type": "ModesManager", "modes": {"asset": "data/Modes.json"},
               "player": {"ref": "Player"}, "modeSpawns": [{"ref": "Modes/Zombies"}, {"ref": "Modes/Ramp"}]}],
             "children": [
              {"name": "Zombies", "position": [-40, 0, 10], "components": [{"type": "ModeSpawn", "modeType": "ZombieArena",
                 "spawnVehicle": false, "PlayerSpawnPosition": {"ref": "Modes/Zombies"}}]},
              {"name": "Ramp", "position": [50, 0, 20], "components": [{"type": "ModeSpawn", "modeType": "RampStunt",
                 "vehicleType": "AnyVehicle", "PlayerSpawnPosition": {"ref": "Modes/Ramp"},
                 "VehicleSpawnPosition": {"ref": "Modes/Ramp/Vehicle"}}],
               "children": [{"name": "Vehicle", "position": [3, 0, 0]}]}]},
            {"name": "VehicleSpawner", "components": [{"type": "VehicleSpawner",
               "TwoWheelers": [{"prefab": "prefabs/Bike.json"}], "FourWheelers": [{"prefab": "prefabs/Car.json"}]}]}]})");
        Engine::Options o;
        o.assetRoot = root.string();
        engine = std::make_unique<Engine>(o);
        // Only the manager scene is loaded here; the transition in it then brings up the title by
        // itself during the run that follows.
        engine->LoadSceneAsync(0, LoadSceneMode::Single);
        Run(1.5);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        engine.reset();
    }
    void Write(const std::string& rel, const std::string& text) { tmp.Write(rel, text); }
    // Adding one half rounds the number of ticks, so 1.5 s gives 75 even if the division lands
    // just below it, where cutting off would give 74.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) engine->Tick(0.02f);
    }
    // Looks the player up by tag at each call, because a reload replaces the object and a stored
    // pointer would be left behind.
    Vec3 PlayerPosition() const { return engine->FindWithTag("Player")->transform()->position(); }
    std::size_t VehicleCount() const { return engine->Find("VehicleSpawner")->transform()->childCount(); }

    testing_support::TempDataDir dataDir;
    testing_support::TempDir tmp{"modes"};
    fs::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(ModesFlowTest, AModeChosenOnThePausedTitlePlacesThePlayerInTheLoadedGame) {
    ASSERT_EQ(engine->GetActiveScene()->name, "Title_Screen");
    ASSERT_TRUE(ui::PressButton("Canvas/Open"));
    engine->Tick(0.02f);
    ASSERT_TRUE(ui::PressButton("Canvas/Panel/Close")) << "the close button is wired";
    engine->Tick(0.02f);
    // An inactive panel is not found by Find, so an empty result here means the close button did
    // its work.
    ASSERT_FALSE(engine->Find("Canvas/Panel"));
    ASSERT_TRUE(ui::PressButton("Canvas/Open"));
    engine->Tick(0.02f);

    // Paused: the transition's waits run on the scaled clock and would never end.
    Time::SetTimeScale(0);
    // The panel is looked up inside the title scene itself, by its build index of 1.
    auto* modesUI = engine->GetSceneByBuildIndex(1)->FindPath("Canvas/Panel")->GetComponent<ModesUI>();
    // Holding the record here keeps it alive after the title is unloaded, so the same object can
    // be read again once the main game has used it.
    std::shared_ptr<ModesDataSo> shared = modesUI->modesDataSo;
    modesUI->modesItem[1]->gameObject()->GetComponentInChildren<Button>()->onClick.Invoke();  // RAMP
    Run(1.5);

    ASSERT_EQ(engine->GetActiveScene()->name, "MainGame");
    // The title must be gone and not merely inactive behind the main game.
    EXPECT_EQ(engine->GetSceneByBuildIndex(1), nullptr);
    EXPECT_NEAR(glm::distance(PlayerPosition(), Vec3(50, 0, 20)), 0, 1e-4);
    EXPECT_EQ(VehicleCount(), 1u) << "any vehicle is exactly one vehicle";
    EXPECT_EQ(shared->currentModeData, ModeType::Nothing)
        << "the main game read and consumed the title's choice";
    EXPECT_EQ(FirstError(), "");
}

TEST_F(ModesFlowTest, RestartingWhileAnArenaRunsPutsThePlayerBackAtTheArena) {
    // Goes from the title, scene 1, to the main game, scene 2, with no mode chosen, which gives
    // the starting point for the restart below.
    SceneTransition::instance()->LoadScene(1, 2);
    Run(1.5);
    ASSERT_EQ(engine->GetActiveScene()->name, "MainGame");
    EXPECT_EQ(PlayerPosition(), Vec3(0, 1, 0)) << "free roam keeps the scene's placement";
    EXPECT_EQ(VehicleCount(), 0u);

    // The arena records itself while it runs.
    LoadAsset<ModesDataSo>("data/Modes.json")->currentModeData = ModeType::ZombieArena;
    // The restart loads scene 2 again, and its new manager finds ZombieArena in the record set
    // just above. Had the record still said Nothing, the player would be back at (0, 1, 0).
    SceneTransition::instance()->RestartGameScene(2);
    Run(1.5);
    EXPECT_NEAR(glm::distance(PlayerPosition(), Vec3(-40, 0, 10)), 0, 1e-4);
    // The arena's spawn has spawnVehicle set to false, so the player is moved and no vehicle
    // appears.
    EXPECT_EQ(VehicleCount(), 0u);
    EXPECT_EQ(FirstError(), "");
}

}  // namespace
