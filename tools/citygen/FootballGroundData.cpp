// The football ground's match: the controller with its kick-off points, the police points and the goals'
// volumes on the ground the layout built, the entrance zone in front of the gap in the north wall, a bar
// that shuts the gap during a match, the exit zone just inside it, the clock, the panels, and the ball and
// the police team's car as templates.
#include <string>

#include "ArenaUi.h"
#include "Arenas.h"

namespace citygen {

namespace {

using namespace arena_ui;

// Scene path of the group AddFootballGround builds. The references to the clock, panels, goals,
// gate and zones are strings built from it, so renaming the group or one of those children means
// changing the matching path too.
constexpr const char* kRoot = "City/Arenas/FootballGround";
// Vehicles are on their own layer (traffic spawn tests look for them there).
constexpr int kVehicleLayer = 8;

// Collects the positions of the sites with exactly this name, in the order the builder recorded
// them, and returns an empty list if there are none. Callers rely on that order: the first
// "EntryPoint" is taken as the ground's, and the goals are numbered by it.
std::vector<V3> SitesNamed(const CityBuilder& b, const std::string& name) {
    std::vector<V3> out;
    for (const SiteRecord& s : b.sites)
        if (s.name == name) out.push_back(s.position);
    return out;
}

Json Mesh(const char* shape, Rgb c) {
    return {{"type", "MeshRenderer"}, {"primitive", shape}, {"material", {{"color", Color(c)}}}};
}

// The box is a trigger, so cars and the ball pass through it; the centre is an offset from the
// object that carries it.
Json TriggerBox(V3 centre, V3 size) {
    return {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", Vec(centre)}, {"size", Vec(size)}};
}

// Builds the UI object with its panels as children and the BallGroundUI component that reaches
// them by path. Object names such as "Offer" or "Accept" are therefore part of the wiring: a label
// or button renamed below must be renamed in the matching reference as well.
Json Panels() {
    const Rgb go{0.2f, 0.65f, 0.25f}, no{0.75f, 0.2f, 0.18f}, blue{0.2f, 0.5f, 0.9f};
    const std::string p = std::string(kRoot) + "/UI/";
    Json ui = {{"name", "UI"}};
    ui["components"] = {{{"type", "Canvas"}, {"sortingOrder", 25}},
                        FullRect(),
                        {{"type", "BallGroundUI"},
                         {"missionStartUI", Ref(p + "Offer")},
                         {"missionExitUI", Ref(p + "ExitQuestion")},
                         {"MobileInput", Ref("HUD/Controls/Vehicle")},
                         {"onWinEffect", Ref("PopupCanvas/WinEffect")},
                         {"MatchTimer", Ref(std::string(kRoot) + "/Clock")},
                         {"AcceptMissionButton", Ref(p + "Offer/Window/Accept")},
                         {"DeclineMissionButton", Ref(p + "Offer/Window/Decline")},
                         {"closeOfferButton", Ref(p + "Offer/Window/Close")},
                         {"priceText", Ref(p + "Offer/Window/Price")},
                         {"NoVehicelWarning", Ref(p + "Offer/Window/NoVehicle")},
                         {"CountDownText", Ref(p + "CountDown")},
                         {"ScoringText", Ref(p + "Scoring")},
                         {"PlayerScore", Ref(p + "MatchStats/PlayerScore")},
                         {"PoliceScore", Ref(p + "MatchStats/PoliceScore")},
                         {"matchText", Ref(p + "AdUI/Window/Result")},
                         {"resultText", Ref(p + "MatchOver/Window/Result")},
                         {"MatchOverUI", Ref(p + "MatchOver")},
                         {"AdUI", Ref(p + "AdUI")},
                         {"MatchStats", Ref(p + "MatchStats")},
                         {"exitAcceptButton", Ref(p + "ExitQuestion/Window/Yes")},
                         {"exitDeclineButton", Ref(p + "ExitQuestion/Window/No")},
                         {"adContinueButton", Ref(p + "AdUI/Window/Continue")},
                         {"adVideoButton", Ref(p + "AdUI/Window/Video")},
                         {"matchOverOkButton", Ref(p + "MatchOver/Window/Ok")}}};
    // Shares the window with the PLAY and NOT NOW buttons and overlaps them: the two rows lie 45
    // apart but are 90 and 76 high. The warning and those buttons are therefore not meant to be
    // visible together.
    Json noVehicle = Label("NoVehicle", "Drive a car in to play football against the police",
                           {0, -60, 560, 90}, 26, {1, 0.75f, 0.3f});
    noVehicle["active"] = false;
    // Panels that are switched by activating their object show at once.
    auto shown = [](Json panel) {
        // The panel is passed by value, so the changes apply to this copy, which the caller then
        // places among the children.
        panel["active"] = false;
        // Swaps the component at index 1 for a CanvasGroup with no settings of its own. This goes
        // by position, so it depends on the order in which Panel lists its components.
        panel["components"][1] = {{"type", "CanvasGroup"}};
        return panel;
    };
    // The score strip, inactive at first. Its "Clock" label is the text the MatchTimer refers to,
    // and "02:00" is that timer's starting value of 120 seconds.
    Json stats = {{"name", "MatchStats"},
                  {"active", false},
                  {"components",
                   {[] {
                        Json r = Rect({0, -20, 420, 96}, 0.5f, 1);
                        // With the pivot on the top edge, the offset of -20 is the gap above the
                        // strip, which hangs from there down to -116. With a central pivot, half
                        // of the 96 height would go upwards and end at +28, past the anchor.
                        r["pivot"] = {0.5, 1};
                        return r;
                    }(),
                    Image({0.05f, 0.05f, 0.08f}, 0.75f, false)}},
                  {"children",
                   {Label("You", "YOU", {-150, 18, 100, 36}, 22, {0.5f, 0.75f, 1}),
                    Label("PlayerScore", "0", {-150, -20, 100, 44}, 40, {0.5f, 0.75f, 1}),
                    Label("Police", "POLICE", {150, 18, 110, 36}, 22, {1, 0.5f, 0.45f}),
                    Label("PoliceScore", "0", {150, -20, 100, 44}, 40, {1, 0.5f, 0.45f}),
                    Label("Clock", "02:00", {0, 0, 160, 60}, 40)}}};
    Json countDown = Label("CountDown", "3", {0, 80, 700, 160}, 110, {1, 0.85f, 0.2f});
    countDown["active"] = false;
    Json scoring = Label("Scoring", "", {0, 160, 800, 90}, 64);
    scoring["active"] = false;
    ui["children"] = {
        Panel(p, "Offer", {0, 0, 640, 340},
              {Label("Title", "CAR FOOTBALL", {0, 115, 580, 60}, 40, {0.45f, 0.9f, 0.45f}),
               Label("Info", "Beat the police team: push the ball into their goal with your car.",
                     {0, 55, 580, 70}, 24),
               Label("Price", "Each Goal Cash : 50", {0, 0, 560, 44}, 28, {1, 0.85f, 0.2f}), noVehicle,
               Button("Accept", "PLAY", {-130, -105, 220, 76}, go),
               Button("Decline", "NOT NOW", {130, -105, 220, 76}, no),
               // Also there while only the warning shows (and the two buttons are hidden).
               Button("Close", "X", {290, 140, 52, 52}, no)},
              "Close"),
        Panel(p, "ExitQuestion", {0, 0, 560, 280},
              {Label("Info", "Leave the football ground?", {0, 60, 500, 80}, 30),
               Button("Yes", "LEAVE", {-120, -70, 200, 76}, no),
               Button("No", "PLAY ON", {120, -70, 200, 76}, go)},
              "No"),
        stats,
        countDown,
        scoring,
        shown(Panel(p, "AdUI", {0, 0, 640, 340},
                    {Label("Title", "TIME UP", {0, 115, 560, 50}, 30, {0.8f, 0.8f, 0.85f}),
                     Label("Result", "", {0, 55, 560, 70}, 52, {1, 0.85f, 0.2f}),
                     Label("Info", "Watch a video for another period, the score kept", {0, -10, 580, 50}, 22),
                     Button("Video", "EXTRA TIME", {-130, -105, 230, 76}, blue),
                     Button("Continue", "CONTINUE", {130, -105, 230, 76}, go)},
                    "Continue")),
        shown(Panel(p, "MatchOver", {0, 0, 600, 320},
                    {Label("Title", "MATCH OVER", {0, 105, 540, 56}, 36),
                     Label("Result", "", {0, 20, 540, 110}, 34, {1, 0.85f, 0.2f}),
                     Button("Ok", "OK", {0, -105, 220, 76}, go)},
                    "Ok"))};
    return ui;
}

// The city's police car made a football player: no door for the player, no crew, the team's driver at the
// wheel and the light bar flashing. It takes no damage.
Json PoliceTeamCar(const Json& policeCar) {
    // Starts from an empty object instead of a copy of the city car, so only the components that
    // pass the filter and the body parts are taken over. Anything else set on the city car has to
    // be added here by hand.
    Json car = {{"name", "FootballPoliceCar"}, {"tag", "PoliceCar"}, {"layer", kVehicleLayer}};
    Json components = Json::array();
    for (const Json& c : policeCar["components"]) {
        // A component without a type yields an empty string, matches none of the names below and
        // is copied unchanged.
        const std::string type = c.value("type", "");
        if (type == "CarControllerSetupV2" || type == "CarTransitionSetup" || type == "Repair_Vehicle" ||
            type == "VehicleHealth")
            continue;
        // Edits go to a copy, so the city's own police car keeps its settings.
        Json copy = c;
        if (type == "PhysicsCar") {
            // The team's driver is at the wheel from the start and nobody gets in, so the template
            // already has control and the engine switched on.
            copy["canControl"] = true;
            copy["engineRunning"] = true;
            copy["useDamage"] = false;
            // Full speed is reached within the pitch; the match draws each car's cap below this.
            copy["maxspeed"] = 90;
        }
        components.push_back(copy);
    }
    // The radius must equal r in Ball(), 1.1; if the ball is resized, change both.
    components.push_back({{"type", "FootballPoliceDriver"}, {"ballRadius", 1.1}});
    components.push_back(PoliceSirenLights());
    car["components"] = components;
    car["children"] = PoliceCarBodyParts(policeCar);
    return car;
}

Json Ball() {
    // The one radius behind the collider, the shell and the patch offsets. The patch scales and
    // the police driver's ballRadius are separate numbers and don't follow it.
    const float r = 1.1f;
    Json ball = {{"name", "CarBall"}, {"tag", "Ball"}};
    // MapIcon is referred to by its bare name because it is a child of this template, unlike the
    // scene paths used for the ground's own objects.
    ball["components"] = {{{"type", "Rigidbody"},
                           {"mass", 30},
                           {"drag", 0.25},
                           {"angularDrag", 0.4},
                           {"interpolation", "Interpolate"},
                           {"sleepThreshold", 0}},
                          {{"type", "SphereCollider"},
                           {"radius", r},
                           {"sharedMaterial", {{"asset", "data/physics/Football.json"}}}},
                          {{"type", "AudioSource"}, {"spatialBlend", 1}, {"maxDistance", 80}},
                          {{"type", "CarBallPhysics"},
                           {"force", 45},
                           {"someMinimapItem", Ref("MapIcon")},
                           {"Hitsound", {{"asset", "audio/wall_hit_1.wav"}}},
                           {"CarHitSOund", {{"asset", "audio/wall_hit_2.wav"}}},
                           {"hitEffect", {{"prefab", "prefabs/effects/DirtDust.json"}}}}};
    // The shell is scaled to the diameter, 2 * 1.1 = 2.2, so it matches the collider. The patches
    // are meshes without colliders and don't disturb the roll. PatchA's outer end is at 0.72 * 1.1
    // + 0.31 = 1.102, barely outside the shell, so a smaller scale or offset would hide it.
    ball["children"] = {{{"name", "Shell"},
                         {"scale", Vec({2 * r, 2 * r, 2 * r})},
                         {"components", {Mesh("Sphere", {0.95f, 0.95f, 0.95f})}}},
                        // Dark patches so that its roll shows.
                        {{"name", "PatchA"},
                         {"position", Vec({0, r * 0.72f, 0})},
                         {"scale", Vec({0.9f, 0.62f, 0.9f})},
                         {"components", {Mesh("Sphere", {0.1f, 0.1f, 0.12f})}}},
                        {{"name", "PatchB"},
                         {"position", Vec({r * 0.72f, 0, 0})},
                         {"scale", Vec({0.62f, 0.9f, 0.9f})},
                         {"components", {Mesh("Sphere", {0.1f, 0.1f, 0.12f})}}},
                        {{"name", "PatchC"},
                         {"position", Vec({-r * 0.5f, -r * 0.5f, r * 0.5f})},
                         {"scale", Vec({0.8f, 0.8f, 0.8f})},
                         {"components", {Mesh("Sphere", {0.1f, 0.1f, 0.12f})}}},
                        {{"name", "MapIcon"},
                         {"components",
                          {{{"type", "MinimapItem"},
                            {"icon", "dot"},
                            {"color", Color({1, 1, 1})},
                            {"highlightColor", Color({1, 0.85f, 0.1f})},
                            {"size", 1.1},
                            {"clampToBorder", true},
                            {"order", 6}}}}}};
    return ball;
}

}  // namespace

// Call this after the layout has recorded its sites, because the entrance, ball and goal positions
// are read from them. If an entrance or ball site is not found, its position falls back to zero;
// without goal sites no goal volumes are made.
void AddFootballGround(CityBuilder& b, Group& arenas) {
    // The police spawns and the ball spawn belong to the layout's group and are only referred to
    // by path here, not built again.
    const std::string sites = "City/Sites/FootballGround/";
    const std::vector<V3> entry = SitesNamed(b, "EntryPoint"), ballAt = SitesNamed(b, "BallSpawn"),
                          goals = SitesNamed(b, "GoalTrigger");
    // The football ground is the first entry site laid out (the checkpoint courses' come later).
    const V3 e = entry.empty() ? V3{} : entry.front();
    // Takes x and z from the ball's spawn but a fixed ground height of 0.08, so the points derived
    // from it don't start at the ball's height.
    const V3 centre = ballAt.empty() ? V3{} : V3{ballAt.front().x, 0.08f, ballAt.front().z};
    Group g = b.MakeGroup("FootballGround", {});
    Json kickOff = Json::array();
    for (int k = 0; k < 3; ++k) {
        const std::string name = "KickOff_" + std::to_string(k + 1);
        // The three points stand 14 west of the ball spot, on the side of the player's goal, and
        // yaw 90 turns them east towards the ball. Their z offsets are -8, 0 and +8: with the
        // centre at z = 100 they are at 92, 100 and 108.
        b.Point(g, name, {centre.x - 14, centre.y, centre.z + 8.0f * static_cast<float>(k - 1)}, 90);
        kickOff.push_back(Ref(std::string(kRoot) + "/" + name));
    }
    // Out on the pavement by the road, clear of the entrance zone, facing the road.
    b.Point(g, "ExitPosition", {e.x, centre.y, e.z + 11}, 0);
    // References are path strings, so they may name objects that are added further down, but
    // kickOff is copied by value and must be filled before this. GoalCash is the 50 that the offer
    // panel's price label starts with, and MusicSource points back to the AudioSource on this same
    // object.
    g.json["components"] = {
        {{"type", "AudioSource"},
         {"clip", {{"asset", "audio/menu_loop.wav"}}},
         {"loop", true},
         {"volume", 0.35}},
        {{"type", "FootBallMission"},
         {"ballGroundUI", Ref(std::string(kRoot) + "/UI")},
         {"someMinimapRenderer", Ref("HUD/Controls/Minimap/Corner")},
         {"onWinEffect", Ref("PopupCanvas/WinEffect")},
         {"mapIconManager", Ref("City/Jobs/MapIcons")},
         {"policeCar", {{"prefab", "prefabs/city/arenas/FootballPoliceCar.json"}}},
         {"carBall", {{"prefab", "prefabs/city/arenas/CarBall.json"}}},
         {"vehicleUI", Ref("VehicleHUD")},
         {"spawnCarPosition", kickOff},
         {"policeCarSpawnPositions", {Ref(sites + "PoliceSpawn_1"), Ref(sites + "PoliceSpawn_2")}},
         {"EnterArea", Ref(std::string(kRoot) + "/EnterArea")},
         {"ballSpawnPosition", Ref(sites + "BallSpawn")},
         {"exitPosition", Ref(std::string(kRoot) + "/ExitPosition")},
         {"GoalCash", 50},
         {"MusicSource", Ref(kRoot)},
         {"delayAfterGoal", 2},
         {"matchGate", Ref(std::string(kRoot) + "/MatchGate")},
         {"playerGoal", Ref(std::string(kRoot) + "/Goal_1")},
         {"policeGoal", Ref(std::string(kRoot) + "/Goal_2")}}};
    // The entrance: the activity is found two levels up from the zone.
    Group enter = b.MakeGroup("EnterArea", {});
    Json& zone = b.Point(enter, "Zone", e);
    // The zone is as wide as the gap and runs from e.z - 2 to e.z + 3, which leaves ExitPosition
    // at e.z + 11 well outside it. Fill it in before the group is moved into g on the next line,
    // as the reference should not be used after that.
    zone["components"] = {TriggerBox({0, 1.5f, 0.5f}, {12, 3, 5}), {{"type", "BeginStunt"}}};
    CityBuilder::Add(g, std::move(enter));
    // The bar across the gap in the north wall (12 m wide, 3 m in front of the entrance point).
    Json& gate = b.Point(g, "MatchGate", {e.x, 0.08f, e.z - 3});
    // Inactive at first, so the gap is open until the mission, which holds this object as
    // matchGate, switches it on. Its collider is not a trigger, so it blocks the way. It fills e.z
    // - 3.5 to e.z - 2.5, between the entrance zone and the exit zone without touching either.
    gate["active"] = false;
    gate["components"] = {
        {{"type", "BoxCollider"}, {"center", Vec({0, 1.5f, 0})}, {"size", Vec({12, 3, 1})}}};
    // The visible bar has the same centre and size as the collider; change them together.
    gate["children"] = {{{"name", "Bar"},
                         {"position", Vec({0, 1.5f, 0})},
                         {"scale", Vec({12, 3, 1})},
                         {"components", {Mesh("Box", {0.85f, 0.2f, 0.15f})}}}};
    // The exit zone just inside the gap, painted on the pitch.
    Json& exit = b.Point(g, "ExitZone", {e.x, 0.08f, e.z - 6.5f});
    // Covers e.z - 8.5 to e.z - 4.5, one metre behind the bar. The paint below has the same 10 by
    // 4 footprint, and its box lies from 0.23 to 0.25 in height, above the pitch lines.
    exit["components"] = {TriggerBox({0, 1.5f, 0}, {10, 3, 4}),
                          {{"type", "ExitGround"}, {"footBallMission", Ref(kRoot)}}};
    // Clear of the pitch's top (0.17) and its lines (0.2) for the depth buffer.
    exit["children"] = {{{"name", "Paint"},
                         {"position", Vec({0, 0.16f, 0})},
                         {"scale", Vec({10, 0.02f, 4})},
                         {"components", {Mesh("Box", {0.95f, 0.8f, 0.15f})}}}};
    // Each goal's volume: the ball's centre reaches the goal line. Goal_1 (west) is the player's.
    for (std::size_t k = 0; k < goals.size() && k < 2; ++k) {
        // Gives only the outward direction, -1 for a goal west of the centre and +1 otherwise. The
        // goal's number comes from the site order, so the layout must record the west goal first
        // for Goal_1 to be the player's.
        const float s = goals[k].x < centre.x ? -1.0f : 1.0f;
        Json& goal =
            b.Point(g, "Goal_" + std::to_string(k + 1), {goals[k].x + s * 0.35f, goals[k].y, goals[k].z});
        // The box is 0.5 deep around a point moved 0.35 outwards, so it starts 0.1 and ends 0.6
        // beyond the site's point. For a goal site at x = -30 west of the centre, it covers -30.6
        // to -30.1.
        goal["components"] = {TriggerBox({0, 0, 0}, {0.5f, 3, 6}),
                              {{"type", "Goal"}, {"footBallMission", Ref(kRoot)}}};
    }
    // This Clock, directly under the ground, holds the timer that the panels refer to; the label
    // of the same name under UI/MatchStats only displays it.
    g.json["children"].push_back({{"name", "Clock"},
                                  {"components",
                                   {{{"type", "MatchTimer"},
                                     {"RemainingTime", 120},
                                     {"timerText", Ref(std::string(kRoot) + "/UI/MatchStats/Clock")}}}}});
    g.json["children"].push_back(Panels());
    // Moves the finished group out, so everything must have been added to g before this.
    CityBuilder::Add(arenas, std::move(g));
}

// Pairs each template with its file name. The names must match the ends of the prefab paths given
// to FootBallMission as carBall and policeCar.
std::vector<std::pair<std::string, Json>> FootballPrefabs(const Json& policeCar) {
    return {{"CarBall.json", Ball()}, {"FootballPoliceCar.json", PoliceTeamCar(policeCar)}};
}

}  // namespace citygen
