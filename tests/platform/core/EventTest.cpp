/*
 * Checks how events call, add and remove listeners. Listeners append to a shared list of strings
 * or raise a counter, so the tests can compare who was called and in what order. Removal goes by
 * object and method for member listeners and by the token from Add for callables. An engine is set
 * up only where a component listens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void Hear(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "-other" + std::to_string(v)); }
};

}  // namespace

TEST(EventTest, MemberListenersAreRemovedByTheSameObjectAndMethod) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add(&a, &Listener::Hear);
    e.Add(&a, &Listener::Other);
    e.Add(&b, &Listener::Hear);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a-other1", "b1"}));
    log.clear();
    // Both object and method must match, so a's Other and b's Hear stay subscribed.
    e.Remove(&a, &Listener::Hear);
    e.Remove(&b, &Listener::Other);  // not subscribed: no effect
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a-other2", "b2"}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    std::vector<std::string> log;
    Event<int> e;
    Listener late{&log, "late"}, victim{&log, "victim"};
    e.Add([&](int v) {
        log.push_back("first" + std::to_string(v));
        // Runs in each raise, so the second raise adds late once more, to be heard from a third
        // on.
        e.Add(&late, &Listener::Hear);
        e.Remove(&victim, &Listener::Hear);
    });
    e.Add(&victim, &Listener::Hear);
    e.Invoke(1);
    // The list as it was when the raise began: the removed one still hears this raise, the added one does
    // not.
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "victim1"}));
    log.clear();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "late2"}));
}

TEST(EventTest, TokensRemoveCallablesAndEmptyEventsDoNothing) {
    Event<> e;
    int n = 0;
    e.Invoke();
    const auto t = e.Add([&] { ++n; });
    e.Invoke();
    e.Remove(t);
    e.Invoke();
    EXPECT_EQ(n, 1);
    ButtonClickedEvent click;
    click.Add([&] { ++n; });
    click.Add([&] { ++n; });
    click.RemoveAllListeners();
    click.Invoke();
    EXPECT_EQ(n, 1);
}

TEST(EventTest, ListenersOnDestroyedComponentsAreSkippedAndThrowingOnesLogged) {
    Log::SetConsole(false);
    Log::ClearCaptured();
    Engine engine;
    struct Hearer : Component {
        int heard = 0;
        void Hear() { ++heard; }
    };
    auto* h = GameObject::Create("h")->AddComponent<Hearer>();
    Event<> e;
    e.Add(h, &Hearer::Hear);
    // Placed between the other two, so after can only rise if the throw does not end the raise.
    e.Add([] { throw std::runtime_error("listener broke"); });
    int after = 0;
    e.Add([&] { ++after; });
    e.Invoke();
    EXPECT_EQ(h->heard, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log::Contains("listener broke", LogLevel::Error));
    engine.DestroyImmediate(*h->gameObject());
    e.Invoke();  // must not touch the destroyed component
    // The first raise made it 1; the second still reaches this listener past the skipped and the
    // throwing one.
    EXPECT_EQ(after, 2);
}
