// Traffic and pedestrians: the spatial index against nanoflann and a plain scan, side by side on the same
// points (with the world still, and with something moving between searches); the traffic pool's own cost
// per frame in the full city; and the whole headless main-game frame with its traffic and pedestrians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <nanoflann.hpp>
#include <random>
#include <vector>

#include "frame/menus/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/KdTree.h"
#include "traffic/PopulationManager.h"
#include "traffic/TrafficManager.h"

using namespace platform;

namespace {

// N scene objects scattered over a town-sized box, and queries drawn from the same box.
struct PointWorld {
    std::unique_ptr<Engine> engine;
    std::vector<Transform*> points;
    std::vector<Vec3> queries;

    explicit PointWorld(int n) : engine(std::make_unique<Engine>()) {
        Log::SetConsole(false);
        std::mt19937 rng(static_cast<unsigned>(n));
        std::uniform_real_distribution<float> across(-1000, 1000), up(0, 30);
        points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Point");
            go->transform()->SetPosition({across(rng), up(rng), across(rng)});
            points.push_back(go->transform());
        }
        for (int i = 0; i < 4096; ++i) queries.push_back({across(rng), up(rng), across(rng)});
    }
    ~PointWorld() { Log::SetConsole(true); }
};

// The positions copied into one array: how nanoflann is normally fed.
struct CopiedCloud {
    std::vector<Vec3> pts;
    mutable std::size_t coordinatesRead = 0;  // how much of the points a search looks at
    std::size_t kdtree_get_point_count() const { return pts.size(); }
    float kdtree_get_pt(std::size_t i, std::size_t d) const {
        ++coordinatesRead;
        return pts[i][static_cast<int>(d)];
    }
    template <class B>
    bool kdtree_get_bbox(B&) const {
        return false;
    }
};

// The positions read from the scene objects at every look, as the game's tree reads them.
struct TransformCloud {
    const std::vector<Transform*>* pts;
    std::size_t kdtree_get_point_count() const { return pts->size(); }
    float kdtree_get_pt(std::size_t i, std::size_t d) const {
        return (*pts)[i]->position()[static_cast<int>(d)];
    }
    template <class B>
    bool kdtree_get_bbox(B&) const {
        return false;
    }
};

template <class Cloud>
using NanoIndex = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3>;

void Report(benchmark::State& state) {
    state.counters["points"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations());
}

void BM_KdTreeFindClosest(benchmark::State& state) {
    PointWorld w(static_cast<int>(state.range(0)));
    game::KdTree<Transform> tree;
    tree.AddAll(w.points);
    std::size_t q = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tree.FindClosest(w.queries[q++ & 4095]));
    Report(state);
    state.counters["nodes_read"] = tree.AverageSearchLength();
    state.counters["copies_used"] = tree.PositionsCurrent();
}

// The same tree while something else in the world moves between two searches: its copied positions can
// no longer be trusted, and every position is read from its scene object.
void BM_KdTreeFindClosestWorldMoving(benchmark::State& state) {
    PointWorld w(static_cast<int>(state.range(0)));
    game::KdTree<Transform> tree;
    tree.AddAll(w.points);
    Transform* mover = GameObject::Create("Mover")->transform();
    std::size_t q = 0;
    for (auto _ : state) {
        mover->SetPosition(Vec3(static_cast<float>(q & 7), 0, 0));
        benchmark::DoNotOptimize(tree.FindClosest(w.queries[q++ & 4095]));
    }
    Report(state);
    state.counters["nodes_read"] = tree.AverageSearchLength();
    state.counters["copies_used"] = tree.PositionsCurrent();
}

// The same tree and layout searched depth first, nearer side first (nanoflann's order), to show what the
// breadth-first order of the game's tree costs on its own.
void BM_KdTreeSameTreeDepthFirst(benchmark::State& state) {
    PointWorld w(static_cast<int>(state.range(0)));
    game::KdTree<Transform> tree;
    tree.AddAll(w.points);
    const auto& nodes = tree.SearchNodes();
    // Each entry carries the squared distance to its split plane, checked when it is popped.
    struct Pending {
        std::int32_t n;
        float plane;
    };
    std::vector<Pending> todo;
    todo.reserve(256);
    std::size_t q = 0;
    double read = 0;
    for (auto _ : state) {
        const Vec3 query = w.queries[q++ & 4095];
        std::int32_t best = -1;
        float bestD = std::numeric_limits<float>::max();
        todo.clear();
        todo.push_back({0, 0});
        while (!todo.empty()) {
            const Pending p = todo.back();
            todo.pop_back();
            if (p.n < 0 || p.plane >= bestD) continue;
            ++read;
            const auto& n = nodes[static_cast<std::size_t>(p.n)];
            const float d = tree._distance(query, n.position);
            if (d < bestD) {
                bestD = d;
                best = p.n;
            }
            const float s = n.position[n.axis], v = query[n.axis];
            const int nearSide = v < s ? 0 : 1;
            todo.push_back({n.child[1 - nearSide], (s - v) * (s - v)});
            todo.push_back({n.child[nearSide], 0});
        }
        benchmark::DoNotOptimize(best);
    }
    Report(state);
    state.counters["nodes_read"] =
        read / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_NanoflannFindClosest(benchmark::State& state) {
    PointWorld w(static_cast<int>(state.range(0)));
    CopiedCloud cloud;
    for (Transform* t : w.points) cloud.pts.push_back(t->position());
    NanoIndex<CopiedCloud> index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    cloud.coordinatesRead = 0;
    std::size_t q = 0;
    for (auto _ : state) {
        std::uint32_t idx = 0;
        float d = 0;
        index.knnSearch(&w.queries[q++ & 4095].x, 1, &idx, &d);
        benchmark::DoNotOptimize(idx);
    }
    Report(state);
    // Points whose distance was taken, per search (three coordinates each).
    state.counters["points_read"] =
        static_cast<double>(cloud.coordinatesRead) / 3 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_NanoflannOverSceneObjects(benchmark::State& state) {
    PointWorld w(static_cast<int>(state.range(0)));
    TransformCloud cloud{&w.points};
    NanoIndex<TransformCloud> index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    std::size_t q = 0;
    for (auto _ : state) {
        std::uint32_t idx = 0;
        float d = 0;
        index.knnSearch(&w.queries[q++ & 4095].x, 1, &idx, &d);
        benchmark::DoNotOptimize(idx);
    }
    Report(state);
}

void BM_LinearScanFindClosest(benchmark::State& state) {
    PointWorld w(static_cast<int>(state.range(0)));
    std::size_t q = 0;
    for (auto _ : state) {
        const Vec3 query = w.queries[q++ & 4095];
        Transform* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (Transform* t : w.points) {
            const Vec3 d = t->position() - query;
            const float sq = glm::dot(d, d);
            if (sq < bestD) {
                bestD = sq;
                best = t;
            }
        }
        benchmark::DoNotOptimize(best);
    }
    Report(state);
}

// The same scan over the positions copied into one array.
void BM_LinearScanCopiedPoints(benchmark::State& state) {
    PointWorld w(static_cast<int>(state.range(0)));
    std::vector<Vec3> pts;
    for (Transform* t : w.points) pts.push_back(t->position());
    std::size_t q = 0;
    for (auto _ : state) {
        const Vec3 query = w.queries[q++ & 4095];
        std::size_t best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vec3 d = pts[i] - query;
            const float sq = glm::dot(d, d);
            if (sq < bestD) {
                bestD = sq;
                best = i;
            }
        }
        benchmark::DoNotOptimize(best);
    }
    Report(state);
}

}  // namespace

BENCHMARK(BM_KdTreeFindClosest)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_KdTreeFindClosestWorldMoving)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_KdTreeSameTreeDepthFirst)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_NanoflannFindClosest)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_NanoflannOverSceneObjects)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LinearScanFindClosest)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LinearScanCopiedPoints)->Arg(1000)->Arg(10000)->Arg(100000);

namespace {

// The main game as the player finds it, quality level never chosen (the highest amounts), after the
// given seconds of play.
std::unique_ptr<Engine> MainGame(benchmark::State& state, float settleSeconds) {
    Log::SetConsole(false);
    game::Settings::GraphicsIndex = -1;
    auto engine = std::make_unique<Engine>();
    if (!engine->LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single)) {
        state.SkipWithError("MainGame did not load");
        return nullptr;
    }
    for (int i = 0, n = static_cast<int>(settleSeconds * 60); i < n; ++i) engine->Tick(1.0f / 60);
    return engine;
}

// A drive round the middle of town along the centre lines (the player moved as if driving, at 14 m/s).
struct Drive {
    std::vector<Vec3> corners{{-90, 0, -90}, {90, 0, -90}, {90, 0, 90}, {-90, 0, 90}};
    std::size_t leg = 0;
    float along = 0;
    void Step(Transform* player, float dt) {
        const Vec3 a = corners[leg], b = corners[(leg + 1) % corners.size()];
        const float len = glm::length(b - a);
        along += 14 * dt;
        if (along > len) {
            along -= len;
            leg = (leg + 1) % corners.size();
        }
        const Vec3 from = corners[leg], to = corners[(leg + 1) % corners.size()];
        const Vec3 dir = glm::normalize(to - from);
        player->SetPositionAndRotation(from + dir * along + Vec3(0, 0.1f, 0),
                                       glm::quatLookAtRH(-dir, Vec3(0, 1, 0)));
    }
};

void ReportTraffic(benchmark::State& state, Engine& engine) {
    auto* tm = engine.FindObjectOfType<game::TrafficManager>();
    auto* pm = engine.FindObjectOfType<game::PopulationManager>();
    int walking = 0;
    for (KitCharacter* c : engine.FindObjectsOfType<KitCharacter>()) walking += !c->CompareTag("Player");
    state.counters["cars_on_road"] = tm ? static_cast<double>(tm->spawnedVehicles.size()) : 0;
    state.counters["pedestrians"] = pm ? static_cast<double>(pm->Npc.size()) : 0;
    state.counters["pedestrians_active"] = walking;
}

// The pool's own work in a frame (near paths, candidates, refill, recycle) while the player drives.
void BM_TrafficPoolFrame(benchmark::State& state) {
    auto engine = MainGame(state, 2);
    if (!engine) return;
    auto* tm = engine->FindObjectOfType<game::TrafficManager>();
    GameObject* player = engine->FindWithTag("Player");
    tm->SetEnabled(false);  // called by hand below, so that only its own time is measured
    Drive drive;
    for (auto _ : state) {
        state.PauseTiming();
        drive.Step(player->transform(), 1.0f / 60);
        engine->Tick(1.0f / 60);
        state.ResumeTiming();
        tm->Update();
    }
    ReportTraffic(state, *engine);
    Log::SetConsole(true);
}
BENCHMARK(BM_TrafficPoolFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The whole headless frame of the main game with its traffic and pedestrians, the player driving round
// town; measured from the start of play (every pedestrian still shown) and after a minute (far ones hidden).
void BM_MainGameHeadlessFrame(benchmark::State& state) {
    auto engine = MainGame(state, static_cast<float>(state.range(0)));
    if (!engine) return;
    GameObject* player = engine->FindWithTag("Player");
    if (auto* body = player->GetComponent<Rigidbody>()) body->isKinematic = true;
    Drive drive;
    for (auto _ : state) {
        drive.Step(player->transform(), 1.0f / 60);
        engine->Tick(1.0f / 60);
    }
    ReportTraffic(state, *engine);
    state.counters["settled_s"] = static_cast<double>(state.range(0));
    Log::SetConsole(true);
}
BENCHMARK(BM_MainGameHeadlessFrame)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
