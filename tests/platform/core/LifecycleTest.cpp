/*
 * Checks when the engine calls a component's hooks and when objects come and go. Recorder appends
 * the name of each hook to g_calls, and a test typically clears that list, acts or ticks, then
 * compares what was added. Adding a component to an active object calls Awake and OnEnable at
 * once, while Start and the update hooks wait for Tick. Destruction also waits for Tick, and Ref
 * is used to see when the object is gone. The last test covers engine services instead of
 * components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// Global so that the hooks of separate Recorders write into one sequence; SetUp empties it so
// earlier tests leave nothing behind.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        g_calls.clear();
    }
    Engine engine;
};

}  // namespace

TEST_F(LifecycleTest, AwakeEnableStartComeBeforeAnyUpdateInFrameOrder) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    engine.Tick(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    (void)r;
}

TEST_F(LifecycleTest, ComponentEnabledLaterStartsThenAndDisabledOneGetsNoUpdates) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty()) << "nothing wakes on an inactive object";
    engine.Tick(0.02f);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    // Disabled before its first tick, so Start has not run yet and must stay pending until it is
    // enabled again.
    r->SetEnabled(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
    engine.Tick(0.02f);
    EXPECT_TRUE(std::find(g_calls.begin(), g_calls.end(), "r.Update") == g_calls.end());
    EXPECT_TRUE(std::find(g_calls.begin(), g_calls.end(), "r.Start") == g_calls.end());
    g_calls.clear();
    r->SetEnabled(true);
    engine.Tick(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                                 "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    auto* r = child->AddComponent<Recorder>();
    // Set after AddComponent, so Awake and OnEnable were recorded under the default r; the clear
    // below drops them.
    r->id = "child";
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable"}));
    g_calls.clear();
    engine.Tick(0.02f);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // Awake is not repeated: it ran when the component was added.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndThenReadsAbsent) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    engine.Tick(0.02f);
    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(goRef) << "still present until the end of the frame";
    engine.Tick(0.02f);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
    // The call before the last: a component is disabled before it is destroyed.
    EXPECT_EQ(g_calls[g_calls.size() - 2], "r.OnDisable");
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsOnTheScaledClock) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.1f);
    // 4 x 0.02 = 0.08 s, short of the 0.1 s delay.
    for (int i = 0; i < 4; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    // Another 0.4 s of unscaled time adds nothing to the scaled clock, which stays at 0.08 s.
    for (int i = 0; i < 20; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(ref) << "a paused clock holds the delayed destroy";
    Time::SetTimeScale(1);
    // The fifth scaled tick brings the clock to 0.10 s, and the object goes in that same tick.
    engine.Tick(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Destroy(r);
    engine.Tick(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // Ref reads false for a destroyed object, so this shows the owner is still alive.
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, FindWithTagAndFindObjectsOfTypeSeeOnlyActiveLiveObjectsInCreationOrder) {
    GameObject* a = GameObject::Create("a");
    a->tag = "Player";
    auto* ra = a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("b");
    b->tag = "Player";
    auto* rb = b->AddComponent<Recorder>();
    EXPECT_EQ(engine.FindWithTag("Player"), a);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{ra, rb}));
    // Both lookups skip the inactive object, so b becomes the first match.
    a->SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Player"), b);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{rb}));
    EXPECT_EQ(engine.FindWithTag("Nobody"), nullptr);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    Log::ClearCaptured();
    engine.Tick(0.02f);
    EXPECT_TRUE(Log::Contains("boom", LogLevel::Error));
    // LateUpdate follows the Update that threw, so finding it shows the frame went on past the
    // exception.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.LateUpdate"), g_calls.end());
    (void)r;
}

TEST_F(LifecycleTest, TimeScaleZeroRunsNoFixedStepsAndFreezesScaledTime) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    engine.Tick(0.02f);
    Time::SetTimeScale(0);
    const double t = Time::time();
    g_calls.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(Time::time(), t);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.02f);
    // With a scaled delta of 0 no fixed step comes due, but Update and LateUpdate still run each
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
    (void)r;
}

namespace {
struct LateService : EngineService {
    int frames = 0;
    void OnAfterUpdate() override { ++frames; }
};
struct MakingService : EngineService {
    // Makes LateService on the first frame, while the engine is in the middle of calling its
    // services; the next frame gets the same one back.
    void OnFrameBegin() override { Engine::Get().Service<LateService>(); }
    int Order() const override { return 5; }
};
}  // namespace

TEST_F(LifecycleTest, AServiceMadeDuringAServiceStepJoinsSafely) {
    engine.Service<MakingService>();
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    ASSERT_NE(engine.FindService<LateService>(), nullptr);
    // 2 after two ticks: the new service is called in the very frame that made it, and no second
    // instance replaces it.
    EXPECT_EQ(engine.FindService<LateService>()->frames, 2);
}
