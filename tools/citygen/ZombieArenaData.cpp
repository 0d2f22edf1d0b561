// The zombie arena's objects: the arena controller with its twelve spawn points (a dark patch each, shown
// while the arena runs), the gate volume in front of the shut gate, the zombie template and the panels.
// The pistol handed out inside is the player's P226 (assets/prefabs/weapons).
#include <string>

#include "ArenaUi.h"
#include "Arenas.h"

namespace citygen {

namespace {

using namespace arena_ui;

constexpr const char* kRoot = "City/Arenas/ZombieArena";
constexpr int kSlots = 12;

V3 SiteAt(const CityBuilder& b, const std::string& name) {
    for (const SiteRecord& s : b.sites)
        if (s.name == name) return s.position;
    return {};
}

Json Part(const std::string& name, const char* shape, V3 pos, V3 scale, Rgb c) {
    return {{"name", name},
            {"position", Vec(pos)},
            {"scale", Vec(scale)},
            {"components",
             {{{"type", "MeshRenderer"}, {"primitive", shape}, {"material", {{"color", Color(c)}}}}}}};
}

// Three looks: rotten green, grey and blood-red shirts over torn trousers.
Json ZombieVariant(int k) {
    const Rgb skins[3] = {{0.45f, 0.6f, 0.35f}, {0.55f, 0.58f, 0.55f}, {0.5f, 0.55f, 0.3f}};
    const Rgb shirts[3] = {{0.3f, 0.35f, 0.25f}, {0.35f, 0.35f, 0.4f}, {0.5f, 0.1f, 0.08f}};
    const Rgb trousers{0.2f, 0.18f, 0.15f};
    const Rgb skin = skins[k], shirt = shirts[k];
    return {
        {"name", "Variant_" + std::to_string(k)},
        {"active", false},
        {"children",
         {Part("Legs", "Capsule", {0, 0.44f, 0}, {0.42f, 0.44f, 0.32f}, trousers),
          Part("Body", "Capsule", {0, 1.12f, 0.05f}, {0.55f, 0.42f, 0.38f}, shirt),
          Part("Head", "Sphere", {0, 1.58f, 0.12f}, {0.27f, 0.27f, 0.27f}, skin),
          // Arms held out in front, as zombies walk.
          Part("ArmLeft", "Capsule", {-0.3f, 1.3f, 0.35f}, {0.12f, 0.35f, 0.12f}, skin),
          Part("ArmRight", "Capsule", {0.3f, 1.3f, 0.35f}, {0.12f, 0.35f, 0.12f}, skin),
          Part("EyeLeft", "Sphere", {-0.07f, 1.62f, 0.24f}, {0.05f, 0.05f, 0.05f}, {0.9f, 0.1f, 0.05f}),
          Part("EyeRight", "Sphere", {0.07f, 1.62f, 0.24f}, {0.05f, 0.05f, 0.05f}, {0.9f, 0.1f, 0.05f})}}};
}

Json ZombiePrefab() {
    Json variants = Json::array(), children = Json::array();
    for (int k = 0; k < 3; ++k) {
        variants.push_back(Ref("Variant_" + std::to_string(k)));
        children.push_back(ZombieVariant(k));
    }
    // The arms are turned forward in the variants above by standing them on their ends along z.
    for (Json& v : children)
        for (Json& part : v["children"])
            if (part["name"].get<std::string>().rfind("Arm", 0) == 0) part["rotation"] = Vec({90, 0, 0});
    // The brain wakes when the zombie is made.
    children.push_back({{"name", "Brain"},
                        {"active", false},
                        {"components",
                         {{{"type", "KitZombieAI"},
                           {"AttackAtDistance", 1.3},
                           {"AttackDamage", 8},
                           {"AttackRate", 1},
                           {"TargetCheckInterval", 0.5}}}}});
    Json z = {{"name", "Zombie"}, {"tag", "Zombie"}};
    z["components"] = {
        {{"type", "Rigidbody"}, {"mass", 70}},
        {{"type", "KitCapsule"}, {"height", 1.75}, {"radius", 0.3}},
        {{"type", "KitHealth"}, {"MaxHealth", 75}, {"Health", 75}},
        // Slower than the player runs: a player who keeps moving can pick them off.
        {{"type", "KitCharacter"}, {"WalkSpeed", 1.1}, {"RunSpeed", 2.8}},
        {{"type", "Animator"}},
        {{"type", "KitRagdoll"}},
        {{"type", "HandleZombies"}, {"ZombieCharacter", Ref("Brain")}, {"ZombieType", variants}}};
    z["children"] = children;
    return z;
}

Json ArenaPanels() {
    const Rgb go{0.2f, 0.65f, 0.25f}, no{0.75f, 0.2f, 0.18f};
    Json ui = {{"name", "UI"}};
    const std::string p = std::string(kRoot) + "/UI/";
    ui["components"] = {{{"type", "Canvas"}, {"sortingOrder", 25}},
                        FullRect(),
                        {{"type", "ZombieArenaUI"},
                         {"missionStartUI", Ref(p + "Offer")},
                         {"missionExitUI", Ref(p + "ExitQuestion")},
                         {"noVehicleUI", Ref(p + "OnFoot")},
                         {"CountDownText", Ref(p + "CountDown")},
                         {"BtnExit", Ref(p + "BtnExit")},
                         {"mapIconManager", Ref("City/Jobs/MapIcons")},
                         {"acceptButton", Ref(p + "Offer/Window/Accept")},
                         {"declineButton", Ref(p + "Offer/Window/Decline")},
                         {"exitAcceptButton", Ref(p + "ExitQuestion/Window/Yes")},
                         {"exitDeclineButton", Ref(p + "ExitQuestion/Window/No")},
                         {"noVehicleOkButton", Ref(p + "OnFoot/Window/Ok")}}};
    ui["children"] = {
        Panel(
            p, "Offer", {0, 0, 620, 330},
            {Label("Title", "ZOMBIE ARENA", {0, 110, 560, 60}, 38, {0.75f, 0.9f, 0.4f}),
             Label("Info", "Fight the undead with a pistol for as long as you last. No cash, just the fight.",
                   {0, 25, 560, 90}, 24),
             Button("Accept", "ENTER", {-130, -100, 220, 76}, go),
             Button("Decline", "NOT NOW", {130, -100, 220, 76}, no)},
            "Decline"),
        Panel(p, "OnFoot", {0, 0, 560, 260},
              {Label("Info", "Leave your vehicle to enter the arena", {0, 40, 500, 90}, 28),
               Button("Ok", "OK", {0, -75, 200, 70}, {0.2f, 0.5f, 0.9f})},
              "Ok"),
        Panel(p, "ExitQuestion", {0, 0, 560, 280},
              {Label("Info", "Leave the arena?", {0, 60, 500, 80}, 32),
               Button("Yes", "LEAVE", {-120, -70, 200, 76}, no),
               Button("No", "FIGHT ON", {120, -70, 200, 76}, go)},
              "No"),
        {{"name", "CountDown"},
         {"active", false},
         {"components",
          {Rect({0, 80, 700, 160}),
           {{"type", "Text"},
            {"text", "3"},
            {"fontSize", 96},
            {"color", Color({1, 0.85f, 0.2f})},
            {"alignment", "MiddleCenter"}}}}},
        // Top middle, clear of the cash on the left and the pause button and minimap on the right.
        [&] {
            Json b = Button("BtnExit", "EXIT ARENA (X)", {0, -24, 250, 64}, no, 0.5f, 1);
            b["active"] = false;
            b["components"][0]["pivot"] = {0.5, 1};
            return b;
        }()};
    return ui;
}

}  // namespace

void AddZombieArena(CityBuilder& b, Group& arenas) {
    Group g = b.MakeGroup("ZombieArena", {});
    const std::string sites = "City/Sites/ZombieArena/";
    Json spawnRefs = Json::array();
    Group points = b.MakeGroup("SpawnPoints", {});
    for (int k = 1; k <= kSlots; ++k) {
        const std::string name = "ZombieSpawn_" + std::to_string(k);
        Json& o = b.Point(points, "Spawn_" + std::to_string(k), SiteAt(b, name));
        // Json::array: a one-element braced list is an array with one compiler and the element with another.
        o["children"] = Json::array(
            {Part("Patch", "Cylinder", {0, 0.03f, 0}, {1.6f, 0.02f, 1.6f}, {0.35f, 0.05f, 0.04f})});
        spawnRefs.push_back(Ref(std::string(kRoot) + "/SpawnPoints/Spawn_" + std::to_string(k)));
    }
    Json clips = Json::array();
    for (int k = 0; k < 4; ++k) clips.push_back({{"asset", "audio/zombie_vocal.wav"}});
    g.json["components"] = {{{"type", "AudioSource"}, {"spatialBlend", 0}},
                            {{"type", "ZombieArena"},
                             {"Character", Ref("Player")},
                             {"CharacterInsideArena", Ref(sites + "InsidePoint")},
                             {"CharacterOutsideArena", Ref(sites + "OutsidePoint")},
                             {"ZombieUI", Ref(std::string(kRoot) + "/UI")},
                             {"InventoryManager", Ref("Player")},
                             // The same pistol the player's inventory carries (item name "Pistol").
                             {"Pistol_P226", {{"prefab", "prefabs/weapons/P226.json"}}},
                             {"Zombie", {{"prefab", "prefabs/city/arenas/Zombie.json"}}},
                             {"SpawnPosition", spawnRefs},
                             {"ArenaAudSource", Ref(kRoot)},
                             {"ZombieVocal", clips},
                             {"modesDataSo", {{"asset", "data/Modes.json"}}}}};
    CityBuilder::Add(g, std::move(points));
    // The gate volume: the player standing in front of the shut gate.
    Json& gate = b.Point(g, "Gate", SiteAt(b, "GateTrigger"));
    gate["components"] = {
        {{"type", "BoxCollider"},
         {"isTrigger", true},
         {"center", Vec({0, 1.5f, 0})},
         {"size", Vec({12, 3, 6})}},
        {{"type", "ZombieArenaTrigger"}, {"ZombieArenaUI", Ref(std::string(kRoot) + "/UI")}}};
    g.json["children"].push_back(ArenaPanels());
    CityBuilder::Add(arenas, std::move(g));
}

std::vector<std::pair<std::string, Json>> ZombiePrefabs() {
    return {{"Zombie.json", ZombiePrefab()}};
}

}  // namespace citygen
