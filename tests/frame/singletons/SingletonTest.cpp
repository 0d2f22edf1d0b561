/*
 * Compares three singleton kinds by what happens with no copy, one copy or two: the persistent one
 * removes the later object, the scene one registers again after its object dies, and the lazy one
 * finds or creates a copy on request.
 */
#include <gtest/gtest.h>

#include "frame/singletons/GameManager.h"
#include "frame/singletons/LazySingleton.h"
#include "frame/singletons/SceneSingleton.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace game;

namespace {
// Types local to this test, so their registered instances are separate from those of the game's
// own singletons.
class Bank : public SceneSingleton<Bank> {};
class Arena : public LazySingleton<Arena> {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // Captured lines outlast a single test, and two tests below depend on starting from an
        // empty log.
        Log::ClearCaptured();
    }
    Engine engine;
};
}  // namespace

TEST_F(SingletonTest, SecondPersistentCopyRemovesItsWholeObject) {
    GameObject* first = GameObject::Create("first");
    auto* a = first->AddComponent<GameManager>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<GameManager>();
    // Taken while the object lives: a reference made from the pointer afterwards would read freed memory.
    const Ref<GameObject> secondRef(second);
    engine.Tick(0.02f);
    EXPECT_EQ(GameManager::instance(), a);
    EXPECT_FALSE(secondRef);  // destroyed at the end of the frame
    EXPECT_EQ(first->scene(), &engine.persistentScene());
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SingletonTest, SceneSingletonIsAbsentAfterItsObjectDiesAndTheNextCopyRegisters) {
    GameObject* go = GameObject::Create("bank");
    go->AddComponent<Bank>();
    ASSERT_NE(Bank::instance(), nullptr);
    // Takes effect at once, so the instance must be gone without a tick.
    engine.DestroyImmediate(*go);
    EXPECT_EQ(Bank::instance(), nullptr);
    auto* next = GameObject::Create("bank2")->AddComponent<Bank>();
    EXPECT_EQ(Bank::instance(), next);
}

TEST_F(SingletonTest, LazySingletonIsMadeOnAHiddenUnnamedObjectWhenNoneExists) {
    Arena* a = Arena::instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name, "");
    EXPECT_TRUE(a->gameObject()->hideInHierarchy);
    EXPECT_EQ(Arena::instance(), a);
    // Leaves no Arena behind for the next test's lookup.
    engine.DestroyImmediate(*a->gameObject());
}

TEST_F(SingletonTest, LazySingletonWithTwoTakesTheFirstAndLogsOnce) {
    auto* first = GameObject::Create("a1")->AddComponent<Arena>();
    GameObject::Create("a2")->AddComponent<Arena>();
    EXPECT_EQ(Arena::instance(), first);
    // The second call must return the same copy without repeating the error, which is why exactly
    // one message is counted.
    EXPECT_EQ(Arena::instance(), first);
    int errors = 0;
    for (const auto& l : Log::Captured())
        errors += l.text == "There is more than one Arena in the scene." ? 1 : 0;
    EXPECT_EQ(errors, 1);
}
