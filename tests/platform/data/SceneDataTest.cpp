/*
 * Drives scene, prefab and data asset loading through real JSON files in a temporary directory.
 * The component types at the top list their fields by name, and the loader fills those fields from
 * JSON, resolves references to objects and only then wakes the components. Field values show
 * whether a load worked, a shared wake counter shows in what order, and the captured log shows
 * what a refused file reported. Queued scene operations take effect in Engine::Tick, while
 * LoadSceneFileNow has its result on return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SceneLoader.h"
#include "support/TempDir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace testdata {

enum class Mode { Walk, Drive };

// Nested value with its own field list. A JSON object that names only some fields leaves the
// others at the defaults here, so {"grip": 0.5} keeps gears at 5.
struct Tuning {
    float grip = 1;
    int gears = 5;
    static void Fields(FieldList<Tuning>& f) {
        f("grip", &Tuning::grip);
        f("gears", &Tuning::gears);
    }
};

// Carries the kinds of value the tests load: numbers, text, an enum, a vector, a colour, a nested
// struct, references to objects and components, a prefab and a list. A field can be set from JSON
// only if Fields names it; awakeOrder is left out because Awake sets it.
class Holder : public Component {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    Mode mode = Mode::Walk;
    Vec3 offset{0, 0, 0};
    Color tint;
    Tuning tuning;
    Ref<GameObject> target;
    Ref<Holder> other;
    Ref<GameObject> spawn;
    std::vector<Ref<GameObject>> list;
    static void Fields(FieldList<Holder>& f) {
        f("count", &Holder::count);
        f("speed", &Holder::speed);
        f("label", &Holder::label);
        f("mode", &Holder::mode);
        f("offset", &Holder::offset);
        f("tint", &Holder::tint);
        f("tuning", &Holder::tuning);
        f("target", &Holder::target);
        f("other", &Holder::other);
        f("spawn", &Holder::spawn);
        f("list", &Holder::list);
    }
    // Stays -1 until Awake has run, which tells a sleeping component from the first one woken,
    // whose number is 0.
    int awakeOrder = -1;
    // Shared by every Holder in the process, so SetUp must put it back to 0 or the expected
    // numbers would depend on the tests run before.
    static inline int awakeCounter = 0;
    void Awake() override { awakeOrder = awakeCounter++; }
};
CD_COMPONENT(Holder);

class Settings : public DataAssetOf<Settings> {
public:
    int volume = 0;
    std::string title;
    static void Fields(FieldList<Settings>& f) {
        f("volume", &Settings::volume);
        f("title", &Settings::title);
    }
};

class SettingsUser : public Component {
public:
    std::shared_ptr<Settings> settings;
    static void Fields(FieldList<SettingsUser>& f) { f("settings", &SettingsUser::settings); }
};
CD_COMPONENT(SettingsUser);

}  // namespace testdata

// Gives the loader the text for each Mode value. The name is used in messages, as in "unknown Mode
// 'Fly'", and a new enumerator needs an entry here before JSON can use it.
template <>
struct platform::EnumInfo<testdata::Mode> {
    static constexpr const char* name = "Mode";
    static constexpr std::pair<testdata::Mode, const char*> entries[] = {{testdata::Mode::Walk, "Walk"},
                                                                         {testdata::Mode::Drive, "Drive"}};
};

using testdata::Holder;

namespace {

class SceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
        root = tmp.path();
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        fs::create_directories(root / "data");
        // References in a prefab are paths from its own root: "Wheel" is the child and "." the
        // root itself. The second one fills a Ref<Holder>, so the loader takes the Holder on the
        // object that the path names.
        Write("prefabs/Car.json", R"({"name": "Car", "components": [{"type": "Holder", "label": "car",
            "target": {"ref": "Wheel"}, "other": {"ref": "."}}],
            "children": [{"name": "Wheel", "position": [1, 0, 2]}]})");
        Engine::Options o;
        o.assetRoot = root.string();
        engine = std::make_unique<Engine>(o);
        Holder::awakeCounter = 0;
    }
    void TearDown() override { engine.reset(); }
    void Write(const std::string& rel, const std::string& text) { tmp.Write(rel, text); }

    testing_support::TempDir tmp{"data"};

    fs::path root;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SceneDataTest, LoadsObjectsFieldsReferencesAndPrefabInstancesAndWakesInFileOrder) {
    // Player names Street/Lamp and Taxi before either appears in the file, so references can be
    // resolved only after the objects exist.
    Write("scenes/Town.json", R"({"name": "Town", "buildIndex": 3, "objects": [
      {"name": "Player", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Holder", "count": 7, "speed": 2.5, "label": "hi", "mode": "Drive",
          "offset": [0, 1, 0], "tint": "#FF000080", "tuning": {"grip": 0.5},
          "target": {"ref": "Street/Lamp"}, "other": {"ref": "Taxi"}, "spawn": {"prefab": "prefabs/Car.json"},
          "list": [{"ref": "Street"}, null]}]},
      {"name": "Street", "active": false, "children": [{"name": "Lamp"}]},
      {"prefab": "prefabs/Car.json", "name": "Taxi", "position": [5, 0, 0],
       "overrides": {"": {"components": {"Holder": {"count": 3}}}, "Wheel": {"active": false}}}
    ]})");
    Scene* s = engine->LoadSceneFileNow("scenes/Town.json");
    ASSERT_NE(s, nullptr) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    GameObject* player = engine->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->layer, 8);
    EXPECT_NEAR(player->transform()->forward().x, 1.0f, 1e-5f);
    auto* h = player->GetComponent<Holder>();
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->mode, testdata::Mode::Drive);
    // The last two hex digits are alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-4f);
    EXPECT_EQ(h->tuning.grip, 0.5f);
    EXPECT_EQ(h->tuning.gears, 5);
    EXPECT_EQ(h->target->name, "Lamp");
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[0]->name, "Street");
    // A null entry keeps its place in the list as an empty reference instead of being dropped.
    EXPECT_FALSE(h->list[1]);
    ASSERT_TRUE(h->spawn);
    EXPECT_FALSE(h->spawn->inWorld()) << "a prefab reference points at the template";

    GameObject* taxi = s->FindPath("Taxi");
    ASSERT_NE(taxi, nullptr);
    auto* th = taxi->GetComponent<Holder>();
    EXPECT_EQ(h->other.get(), th);
    // Overrides are keyed by path inside the instance, with "" for its root. They apply on top of
    // the prefab, so count becomes 3 while the label stays "car".
    EXPECT_EQ(th->count, 3);
    EXPECT_EQ(th->label, "car");
    EXPECT_EQ(th->target->transform()->parent(), taxi->transform())
        << "prefab-internal references point into the instance";
    EXPECT_FALSE(th->target->activeSelf());
    EXPECT_EQ(th->other.get(), th);
    EXPECT_EQ(h->awakeOrder, 0);
    EXPECT_EQ(th->awakeOrder, 1);
}

TEST_F(SceneDataTest, BadFilesGiveOneClearErrorAndLeaveLoadedScenesUntouched) {
    Write("scenes/Good.json",
          R"({"name": "Good", "objects": [{"name": "Keep", "components": [{"type": "Holder"}]}]})");
    ASSERT_NE(engine->LoadSceneFileNow("scenes/Good.json"), nullptr);
    const std::size_t objectsBefore = engine->objectCount();
    struct Case {
        const char* body;
        const char* expected;
    };
    // The bodies fail at different stages: looking up a type, matching a field, converting a
    // value, resolving a reference, opening another file, or parsing. The expected text is a
    // fragment, since the message may hold more around it.
    const Case cases[] = {
        {R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Bad.json: A: unknown component type 'Nope'"},
        {R"({"name": "Bad", "objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "speeed": 1}]}]}]})",
         "Bad.json: A/B: Holder.speeed: no field 'speeed'"},
        {R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Holder", "count": "many"}]}]})",
         "Bad.json: A: Holder.count: expected an integer"},
        {R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Holder", "target": {"ref": "Ghost"}}]}]})",
         "Bad.json: A: Holder.target: dangling reference 'Ghost'"},
        {R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Holder", "mode": "Fly"}]}]})",
         "Holder.mode: unknown Mode 'Fly'"},
        {R"({"name": "Bad", "objects": [{"prefab": "prefabs/Missing.json"}]})",
         "Missing.json: cannot be read"},
        {R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "SettingsUser", "settings": {"asset": "data/none.json"}}]}]})",
         "none.json: cannot be read"},
        {R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Holder"}]}, )",
         "Bad.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        Write("scenes/Bad.json", c.body);
        Log::ClearCaptured();
        EXPECT_EQ(engine->LoadSceneFileNow("scenes/Bad.json"), nullptr) << c.body;
        // The checks below read entry 0, so an empty log has to stop the test here.
        ASSERT_EQ(Log::Captured().size(), 1u) << c.body;
        EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
        EXPECT_NE(Log::Captured()[0].text.find(c.expected), std::string::npos) << Log::Captured()[0].text;
        EXPECT_EQ(engine->objectCount(), objectsBefore) << "half a scene was left behind: " << c.body;
        EXPECT_EQ(engine->loadedScenes().size(), 1u);
        // Good's Holder took number 0 and left the counter at 1; another Awake would raise it to 2
        // or more.
        EXPECT_EQ(Holder::awakeCounter, 1) << "components of a failed load woke";
    }
}

TEST_F(SceneDataTest, InstantiateDeepCopiesAndRemapsReferencesIntoTheClone) {
    Write("scenes/S.json", R"({"name": "S", "objects": [{"name": "Ext"},
       {"name": "Tmpl", "components": [{"type": "Holder", "count": 4, "target": {"ref": "Tmpl/Body/Wheel"},
          "other": {"ref": "Tmpl"}, "list": [{"ref": "Ext"}, {"ref": "Tmpl/Body"}]}],
        "children": [{"name": "Body", "children": [{"name": "Wheel", "position": [0, 0, 2]}]}]}]})");
    Scene* s = engine->LoadSceneFileNow("scenes/S.json");
    ASSERT_NE(s, nullptr);
    GameObject* tmpl = s->FindPath("Tmpl");
    // The given position and rotation become the clone's pose. Its wheel sits 2 along local z,
    // which the 90 degree turn makes +x, so it ends at x = 10 + 2 = 12.
    GameObject* clone = Instantiate(tmpl, Vec3(10, 0, 0), QuatFromEuler({0, 90, 0}));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "Tmpl(Clone)");
    EXPECT_EQ(clone->transform()->GetChild(0)->gameObject()->name, "Body");
    auto* h = clone->GetComponent<Holder>();
    EXPECT_EQ(h->count, 4);
    GameObject* cloneWheel = clone->transform()->Find("Body/Wheel")->gameObject();
    EXPECT_EQ(h->target.get(), cloneWheel) << "reference still points into the template";
    EXPECT_EQ(h->other.get(), h);
    EXPECT_EQ(h->list[0]->name, "Ext") << "references outside the tree stay";
    EXPECT_EQ(h->list[1].get(), clone->transform()->GetChild(0)->gameObject());
    EXPECT_NEAR(cloneWheel->transform()->position().x, 12.0f, 1e-4f);
    EXPECT_EQ(h->awakeOrder, 1) << "the clone wakes at once";

    // Load returns the template, which is not in the world; Instantiate works on it as on a scene
    // object, and the wheel reference follows into the instance.
    GameObject* fromPrefab = Instantiate(PrefabStore::Get().Load("prefabs/Car.json"));
    EXPECT_EQ(fromPrefab->GetComponent<Holder>()->target->transform()->parent(), fromPrefab->transform());
}

TEST_F(SceneDataTest, AsyncOperationsFinishInOrderAndTheUnloadComesBeforeTheReloadWakes) {
    Write(
        "scenes/A.json",
        R"({"name": "A", "buildIndex": 1, "objects": [{"name": "a", "components": [{"type": "Holder"}]}]})");
    Write(
        "scenes/B.json",
        R"({"name": "B", "buildIndex": 2, "objects": [{"name": "b", "components": [{"type": "Holder"}]}]})");
    auto opA = engine->LoadSceneAsync(1);
    // The call only queues the work; the next Tick carries it out.
    EXPECT_FALSE(opA->isDone);
    engine->Tick(0.02f);
    ASSERT_TRUE(opA->isDone);
    // A Ref turns false once its object is destroyed, so it can still be asked after the unload,
    // when a plain pointer would dangle.
    Ref<Holder> first(engine->FindObjectOfType<Holder>());
    // Three operations wait for one Tick. The unload must finish before the reload of the same
    // build index, or two copies of A would be alive together.
    auto un = engine->UnloadSceneAsync(1);
    auto re = engine->LoadSceneAsync(1);
    auto other = engine->LoadSceneAsync(2);
    std::vector<std::string> order;
    engine->sceneUnloaded.Add([&](Scene* sc) { order.push_back("unloaded " + sc->name); });
    engine->sceneLoaded.Add([&](Scene* sc) {
        order.push_back("loaded " + sc->name);
        EXPECT_FALSE(first) << "the old copy was still alive when the new one loaded";
    });
    engine->Tick(0.02f);
    EXPECT_TRUE(un->isDone && re->isDone && other->isDone);
    EXPECT_EQ(order, (std::vector<std::string>{"unloaded A", "loaded A", "loaded B"}));
    EXPECT_TRUE(engine->SetActiveScene(engine->GetSceneByBuildIndex(2)));

    // The ordinary load replaces every loaded scene, but not objects kept with DontDestroyOnLoad.
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    auto single = engine->LoadScene(2);
    engine->Tick(0.02f);
    EXPECT_TRUE(single->isDone);
    EXPECT_EQ(engine->loadedScenes().size(), 1u);
    EXPECT_EQ(engine->GetActiveScene()->name, "B");
    EXPECT_TRUE(Ref<GameObject>(kept));

    // No scene has build index 9. The operation still completes, with failed set, so code waiting
    // on isDone does not wait for ever.
    auto missing = engine->LoadSceneAsync(9);
    engine->Tick(0.02f);
    EXPECT_TRUE(missing->isDone && missing->failed);
}

TEST_F(SceneDataTest, DataAssetsLoadOncePerPathAndAreShared) {
    Write("data/Settings.json", R"({"type": "Settings", "volume": 7, "title": "City"})");
    Write("scenes/S.json", R"({"name": "S", "objects": [
       {"name": "a", "components": [{"type": "SettingsUser", "settings": {"asset": "data/Settings.json"}}]},
       {"name": "b", "components": [{"type": "SettingsUser", "settings": {"asset": "data/Settings.json"}}]}]})");
    Scene* s = engine->LoadSceneFileNow("scenes/S.json");
    ASSERT_NE(s, nullptr);
    auto* a = s->FindPath("a")->GetComponent<testdata::SettingsUser>();
    auto* b = s->FindPath("b")->GetComponent<testdata::SettingsUser>();
    ASSERT_TRUE(a->settings);
    EXPECT_EQ(a->settings->volume, 7);
    // Same address, not merely equal values: both components hold the one object loaded for that
    // path.
    EXPECT_EQ(a->settings.get(), b->settings.get());
}

namespace {
std::string Nested(int depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}
// Builds length objects named C, each the only child of the one before, with a bare {} innermost;
// ChildChain(1) is {"name": "C", "children": [{}]}. The loops keep the making of a very deep input
// free of recursion.
std::string ChildChain(int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += R"({"name": "C", "children": [)";
    s += "{}";
    for (int i = 0; i < length; ++i) s += "]}";
    return s;
}
}  // namespace

// Damaged or hostile files end in one load error, never in an abort or a blown stack.
TEST_F(SceneDataTest, HostileValuesAreLoadErrorsNotCrashes) {
    // Each file nests the next, so Nest0 starts a chain of 21 prefabs, past the limit of 16.
    // Nest20 ends it in a valid file, so that the depth is refused and not a missing prefab.
    for (int i = 0; i < 20; ++i) {
        Write("prefabs/Nest" + std::to_string(i) + ".json",
              R"({"name": "N", "children": [{"prefab": "prefabs/Nest)" + std::to_string(i + 1) +
                  R"(.json"}]})");
    }
    Write("prefabs/Nest20.json", R"({"name": "Leaf"})");
    Write("prefabs/Huge.json", R"({"name": "P", "components": [{"type": "Holder", "speed": 1e999}]})");
    Write("data/huge.json", R"({"type": "Settings", "volume": 1e999})");
    // The value is pasted in as raw JSON, so a number that no double could hold reaches the parser
    // as written.
    const auto holder = [](const std::string& field, const std::string& value) {
        return R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Holder", ")" + field +
               R"(": )" + value + "}]}]}";
    };
    struct Case {
        std::string body;
        const char* expected;
    };
    // Where a number is refused depends on its size. 1e999 overflows a double, so parsing fails
    // and only the file is named. 1e39 is a valid double but above a float's largest value, about
    // 3.4e38, so the field is named. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits.
    // Forty brackets stay under the 64 levels and fail later, on the element's type.
    const Case cases[] = {
        {holder("speed", "1e999"), "Bad.json: number out of range"},
        {holder("speed", "-1e999"), "Bad.json: number out of range"},
        {holder("speed", "1e39"), "Holder.speed: number out of range"},
        {holder("offset", "[0, 1e300, 0]"), "Holder.offset: number out of range"},
        {holder("count", "4294967297"), "Holder.count: integer out of range"},
        {holder("count", "18446744073709551615"), "Holder.count: integer out of range"},
        {holder("label", Nested(100000, "1")), "Bad.json: nested deeper than 64 levels"},
        {holder("list", Nested(40, "")), "Holder.list: [0]: expected"},
        {R"({"name": "Bad", "objects": [)" + ChildChain(50000) + "]}",
         "Bad.json: nested deeper than 64 levels"},
        {R"({"name": "Bad", "buildIndex": 1e999, "objects": []})", "Bad.json: number out of range"},
        {R"({"name": "Bad", "objects": [{"prefab": "prefabs/Huge.json"}]})",
         "Huge.json: number out of range"},
        {R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "SettingsUser", "settings": {"asset": "data/huge.json"}}]}]})",
         "huge.json: number out of range"},
        {R"({"name": "Bad", "objects": [{"prefab": "prefabs/Nest0.json"}]})",
         "prefabs nested more than 16 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Write("scenes/Bad.json", c.body);
        Log::ClearCaptured();
        EXPECT_EQ(engine->LoadSceneFileNow("scenes/Bad.json"), nullptr);
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_NE(Log::Captured()[0].text.find(c.expected), std::string::npos) << Log::Captured()[0].text;
        EXPECT_LT(Log::Captured()[0].text.size(), 1000u) << "the message repeats the whole value";
    }
    // Within the limits the same shapes load, children in file order.
    Write("scenes/Deep.json", R"({"name": "Deep", "objects": [)" + ChildChain(25) + "]}");
    // Each C adds two levels, its object and its children array. With the outer object, the
    // objects array and the innermost {}, that makes 2 * 25 + 3 = 53, under 64.
    Scene* deep = engine->LoadSceneFileNow("scenes/Deep.json");
    ASSERT_NE(deep, nullptr);
    int depth = 0;
    for (Transform* t = deep->GetRootGameObjects()[0]->transform(); !t->children().empty();
         t = t->children()[0])
        ++depth;
    EXPECT_EQ(depth, 25);
}

// A scene file that cannot be parsed is named, with its fault, when its build index is asked for.
TEST_F(SceneDataTest, AMalformedSceneFileIsNamedWhenItsBuildIndexIsMissing) {
    // The text breaks off inside the objects array, so the file is not valid JSON even though its
    // build index is already written.
    Write("scenes/Broken.json", R"({"name": "Broken", "buildIndex": 4, "objects": [)");
    Log::ClearCaptured();
    engine->LoadSceneAsync(4, LoadSceneMode::Additive);
    engine->Tick(0.0f);
    EXPECT_TRUE(
        Log::Contains("no scene file has build index 4; scenes/Broken.json cannot be read: malformed JSON",
                      LogLevel::Error));
}
