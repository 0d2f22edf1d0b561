#include "traffic/KdTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

// Counts heap allocations while a test asks for it (replaces the global allocation functions of the test
// program; counting is off unless a test turns it on).
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The non-throwing forms too: left to the runtime (or a sanitizer's interceptor) they would allocate with
// an allocator these deletes do not match (std::stable_sort's buffer comes from one).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace platform;
using Tree = game::KdTree<Transform>;

class KdTreeTest : public ::testing::Test {
protected:
    Engine engine;

    Transform* At(Vec3 p, const std::string& name = "P") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(p);
        return go->transform();
    }
    static std::vector<Transform*> Walk(const Tree& t) {
        std::vector<Transform*> out;
        for (Transform* e : t) out.push_back(e);
        return out;
    }
};

TEST_F(KdTreeTest, EmptyTreeFindsNothingAndLeavesTheAveragesAlone) {
    Tree t;
    EXPECT_EQ(t.FindClosest({1, 2, 3}), nullptr);
    EXPECT_TRUE(t.FindClose({1, 2, 3}).empty());
    EXPECT_EQ(t.AverageSearchLength(), 0);
    EXPECT_EQ(t.AverageSearchDeep(), 0);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_FALSE(t.IsReadOnly());
}

TEST_F(KdTreeTest, OneElementIsTheRootAndTheAnswerEverywhere) {
    Tree t;
    Transform* a = At({5, 0, 5});
    t.Add(a);
    EXPECT_EQ(t.Root()->component.get(), a);
    for (Vec3 q : {Vec3(0), Vec3(100, -3, 2), Vec3(5, 0, 5)}) EXPECT_EQ(t.FindClosest(q), a);
    // Three searches of one node each: 1 - 0.99^3.
    EXPECT_NEAR(t.AverageSearchLength(), 1 - 0.99 * 0.99 * 0.99, 1e-5);
    EXPECT_EQ(t.AverageSearchDeep(), 0);
}

TEST_F(KdTreeTest, InsertionOrderShapesTheTreeByTheAxisOfEachLevel) {
    // 3D: x at the root, y at level 1, z at level 2; an equal coordinate goes right.
    Tree t;
    Transform* a = At({0, 0, 0}, "A");
    Transform* b = At({-1, 5, 0}, "B");   // x < 0: left of A
    Transform* c = At({-2, 7, 0}, "C");   // left of A, then y 7 >= 5: right of B
    Transform* d = At({0, -1, 0}, "D");   // x equal to A's: right
    Transform* e = At({-3, 5, -4}, "E");  // left of A, y equal to B's: right of B, then C (y): left
    t.AddAll(std::vector<Transform*>{a, b, c, d, e});
    const auto* root = t.Root();
    ASSERT_EQ(root->component.get(), a);
    ASSERT_TRUE(root->left && root->right);
    EXPECT_EQ(root->left->component.get(), b);
    EXPECT_EQ(root->left->level, 1);
    EXPECT_EQ(root->right->component.get(), d);
    EXPECT_EQ(root->left->right->component.get(), c);
    EXPECT_EQ(root->left->right->level, 2);
    EXPECT_EQ(root->left->left, nullptr);
    // At C (level 2, z): -4 < 0 goes left.
    ASSERT_NE(root->left->right->left, nullptr);
    EXPECT_EQ(root->left->right->left->component.get(), e);
    EXPECT_EQ(root->left->right->left->level, 3);
    EXPECT_EQ(Walk(t), (std::vector<Transform*>{a, b, c, d, e}));
}

TEST_F(KdTreeTest, TwoDimensionalModeIgnoresHeight) {
    Tree t(true);
    Transform* a = At({0, 0, 0}, "A");
    Transform* b = At({0, 50, 3}, "B");  // level 1 splits on z, not y
    Transform* c = At({0, -50, 2}, "C");
    t.AddAll(std::vector<Transform*>{a, b, c});
    // C: x equal at A (right, to B), z 2 < 3 at B: left. A 3D tree would split B's level on y.
    ASSERT_NE(t.Root()->right, nullptr);
    EXPECT_EQ(t.Root()->right->component.get(), b);
    ASSERT_NE(t.Root()->right->left, nullptr);
    EXPECT_EQ(t.Root()->right->left->component.get(), c);
    // Two elements differing only in height are at distance 0 from each other.
    EXPECT_EQ(t._distance({1, 0, 1}, {1, 99, 1}), 0);
    EXPECT_EQ(t.FindClosest({0, 1000, 2.1f}), c);
}

TEST_F(KdTreeTest, OnEqualDistancesTheFirstExaminedWins) {
    Tree t;
    Transform* a = At({-1, 0, 0}, "A");
    Transform* b = At({1, 0, 0}, "B");
    t.Add(a);
    t.Add(b);
    // A (the root) is examined first, B is as near.
    EXPECT_EQ(t.FindClosest({0, 0, 0}), a);
    const std::vector<Transform*> visited = t.FindClose({0, 0, 0});
    EXPECT_EQ(visited, (std::vector<Transform*>{a, b}));
}

// The nearest search must agree with a plain scan on clouds of points, in both modes, both while it reads
// the positions from the scene objects (something moved since they were copied) and from its copies.
TEST_F(KdTreeTest, AgreesWithALinearScan) {
    for (bool flat : {false, true}) {
        for (bool copies : {false, true}) {
            std::mt19937 rng(flat ? 11 : 7);
            std::uniform_real_distribution<float> u(-100, 100);
            Tree t(flat);
            std::vector<Transform*> all;
            for (int i = 0; i < 600; ++i) {
                all.push_back(At({u(rng), u(rng) * 0.2f, u(rng)}));
                t.Add(all.back());
            }
            // Each point was placed after the one before it was added.
            EXPECT_FALSE(t.PositionsCurrent());
            if (copies) t.UpdatePositions();
            ASSERT_EQ(t.PositionsCurrent(), copies);
            for (int q = 0; q < 300; ++q) {
                const Vec3 query(u(rng) * 1.3f, u(rng) * 0.3f, u(rng) * 1.3f);
                float best = std::numeric_limits<float>::max();
                for (Transform* p : all) best = std::min(best, t._distance(query, p->position()));
                Transform* found = t.FindClosest(query);
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(t._distance(query, found->position()), best)
                    << (flat ? "2D" : "3D") << (copies ? " copies" : " live") << " query " << q;
                const auto close = t.FindClose(query);
                EXPECT_NE(std::find(close.begin(), close.end(), found), close.end());
            }
            // A search reads a small share of the nodes a scan would.
            EXPECT_LT(t.AverageSearchLength(), 600 / 5);
            EXPECT_GT(t.AverageSearchDeep(), 2);
        }
    }
}

// Distances are read from where the elements are now, never from a copy taken before they moved or died.
TEST_F(KdTreeTest, SearchesSeeMovesAndDeathsSinceThePositionsWereCopied) {
    Tree t;
    Transform* a = At({0, 0, 0}, "A");
    Transform* b = At({10, 0, 0}, "B");  // right of A
    Transform* c = At({20, 0, 0}, "C");  // right of A, then (y) right of B
    t.AddAll(std::vector<Transform*>{a, b, c});
    ASSERT_TRUE(t.PositionsCurrent());
    EXPECT_EQ(t.FindClosest({14, 0, 0}), b);
    // B moves next to A without a rebuild: still under A's right, and nearest by its new position.
    b->SetPosition({1, 0, 0});
    EXPECT_FALSE(t.PositionsCurrent());
    EXPECT_EQ(t.FindClosest({1.2f, 0, 0}), b);
    EXPECT_EQ(t.FindClosest({14, 0, 0}), c) << "B's old place is empty";
    t.UpdatePositions();
    EXPECT_TRUE(t.PositionsCurrent());
    EXPECT_EQ(t.FindClosest({1.2f, 0, 0}), b);
    // Something else destroyed keeps the answers right; the element itself destroyed is skipped.
    engine.Destroy(At({500, 0, 0})->gameObject());
    engine.Tick(0.02f);
    EXPECT_EQ(t.FindClosest({19, 0, 0}), c);
    engine.Destroy(c->gameObject());
    engine.Tick(0.02f);
    EXPECT_EQ(t.FindClosest({19, 0, 0}), b);
}

TEST_F(KdTreeTest, MovedElementsNeedARebuildAndTheTimedRebuildIsThrottled) {
    Tree t;
    Transform* a = At({0, 0, 0}, "A");
    Transform* b = At({10, 0, 0}, "B");   // right of A
    Transform* c = At({-10, 0, 0}, "C");  // left of A
    t.AddAll(std::vector<Transform*>{a, b, c});
    // B and C swap sides: the partition still has B on the right until it is rebuilt.
    b->SetPosition({-10, 0, 0.5f});
    c->SetPosition({10, 0, 0});
    EXPECT_EQ(t.Root()->right->component.get(), b);
    // Scene time 0 after the load: 0 - (-1) >= 0.5, so the first timed call rebuilds.
    t.UpdatePositions(2);
    EXPECT_EQ(t.Root()->left->component.get(), b);
    // Moved back, within half a second: no rebuild.
    b->SetPosition({10, 0, 0});
    c->SetPosition({-10, 0, 0});
    engine.Tick(0.2f);
    t.UpdatePositions(2);
    EXPECT_EQ(t.Root()->left->component.get(), b) << "rebuilt again too soon";
    engine.Tick(0.2f);
    engine.Tick(0.2f);
    t.UpdatePositions(2);
    EXPECT_EQ(t.Root()->right->component.get(), b);
    EXPECT_EQ(t.Root()->left->component.get(), c);
    EXPECT_EQ(Walk(t), (std::vector<Transform*>{a, b, c})) << "insertion order kept";
}

TEST_F(KdTreeTest, RemovalRebuildsInOrderAndBadIndexesLeaveTheTreeAlone) {
    Tree t;
    Transform* a = At({0, 0, 0}, "A");
    Transform* b = At({5, 0, 0}, "B");
    Transform* c = At({-5, 0, 0}, "C");
    Transform* d = At({7, 0, 0}, "D");
    t.AddAll(std::vector<Transform*>{a, b, c, d});
    EXPECT_THROW(t.RemoveAt(4), std::out_of_range);
    EXPECT_THROW(t.RemoveAt(-1), std::out_of_range);
    EXPECT_THROW(t.Item(4), std::out_of_range);
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(t[3], d);

    t.RemoveAt(0);
    EXPECT_EQ(t.Root()->component.get(), b);
    EXPECT_EQ(t.Root()->level, 0);
    EXPECT_EQ(Walk(t), (std::vector<Transform*>{b, c, d}));
    EXPECT_EQ(t.FindClosest({-1, 0, 0}), c);

    t.RemoveAll([&](Transform* e) { return e == d || e == c; });
    EXPECT_EQ(t.ToList(), std::vector<Transform*>{b});
    EXPECT_EQ(t.FindClosest({100, 0, 0}), b);
}

TEST_F(KdTreeTest, QueriesByTest) {
    Tree t(true);
    std::vector<Transform*> all;
    for (int i = 0; i < 6; ++i) all.push_back(At({static_cast<float>(i), 0, 0}));
    t.AddAll(all);
    auto far = [](Transform* e) { return e->position().x >= 3; };
    EXPECT_EQ(t.Find(far), all[3]);
    EXPECT_EQ(t.CountAll(far), 3);
    Tree sub = t.FindAll(far);
    EXPECT_TRUE(sub.Just2D());
    EXPECT_EQ(sub.ToList(), (std::vector<Transform*>{all[3], all[4], all[5]}));
    EXPECT_EQ(t.Count(), 6) << "the source tree is unchanged";
    EXPECT_EQ(t.Find([](Transform*) { return false; }), nullptr);
}

TEST_F(KdTreeTest, ClearForgetsEverythingAndEnumerationsCannotRestart) {
    Tree t;
    t.Add(At({1, 0, 0}));
    t.Add(At({2, 0, 0}));
    auto e = t.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_THROW(e.Reset(), std::logic_error);
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_TRUE(Walk(t).empty());
    EXPECT_FALSE(t.GetEnumerator().MoveNext());
    EXPECT_EQ(t.FindClosest({0, 0, 0}), nullptr);
}

TEST_F(KdTreeTest, DestroyedElementsAreSkippedWithoutLosingTheirSubtrees) {
    Tree t;
    Transform* a = At({0, 0, 0}, "A");
    Transform* b = At({-5, 0, 0}, "B");
    Transform* c = At({-6, 3, 0}, "C");  // under B
    t.AddAll(std::vector<Transform*>{a, b, c});
    engine.Destroy(b->gameObject());
    engine.Tick(0.02f);
    EXPECT_EQ(t.FindClosest({-5, 0, 0}), c);
    t.UpdatePositions();
    EXPECT_EQ(t.FindClosest({-5, 0, 0}), c);
}

TEST_F(KdTreeTest, SearchesAllocateNothingOnceTheQueueHasGrown) {
    Tree t;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-50, 50);
    for (int i = 0; i < 2000; ++i) t.Add(At({u(rng), u(rng), u(rng)}));
    t.FindClosest({0, 0, 0});
    g_allocations = 0;
    g_counting = true;
    Transform* sink = nullptr;
    for (int i = 0; i < 100; ++i) sink = t.FindClosest({u(rng), u(rng), u(rng)});
    g_counting = false;
    EXPECT_NE(sink, nullptr);
    EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
