// Scene loading and unloading for the engine: asynchronous, additive, finishing in the order begun.
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTree.h"
#include "platform/core/SceneFiles.h"
#include "platform/core/SceneOp.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {
void TraceScene(const char* event, const std::string& name, int index) {
    Trace::Write("scene", {{"event", event}, {"scene", name}, {"index", index}});
}
}  // namespace

// Runs its scan once. The flag is set before the folder check, so a missing folder also counts as
// scanned and scene files added later are not picked up.
void Engine::ScanBuildList() {
    if (buildListScanned_) return;
    buildListScanned_ = true;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(options_.assetRoot) / "scenes";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".json") files.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes the outcome repeatable. When two files claim
    // one index, emplace keeps the first in path order and the later one is just logged.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Only the top-level build index is kept while parsing, so large scenes scan quickly.
        int index = -1;
        std::ifstream in(file);
        try {
            // Returning false for a key at depth 1 drops that key with its whole value. For
            // example, {"name":"A","buildIndex":3,"objects":[...]} is reduced to {"buildIndex":3},
            // so no object data is kept in memory.
            nlohmann::json::parser_callback_t keep = [&](int depth, nlohmann::json::parse_event_t ev,
                                                         nlohmann::json& parsed) {
                if (depth == 1 && ev == nlohmann::json::parse_event_t::key) return parsed == "buildIndex";
                return depth <= 1;
            };
            nlohmann::json j = nlohmann::json::parse(in, keep, true);
            // The range is checked on the 64-bit value before narrowing to int. An index such as
            // 3000000000 therefore leaves -1 in place instead of wrapping to some other number.
            if (j.is_object() && j.contains("buildIndex") && j["buildIndex"].is_number_integer() &&
                std::in_range<int>(j["buildIndex"].get<std::int64_t>())) {
                index = j["buildIndex"].get<int>();
            }
        } catch (const std::exception& e) {
            // A file that cannot be parsed may be the scene asked for: its fault is named when none is found.
            unreadableScenes_["scenes/" + file.filename().string()] =
                std::string("malformed JSON: ") + e.what();
        }
        // Covers malformed files, files without a usable integer index and files that state a
        // negative one; none of them enters the build list.
        if (index < 0) continue;
        const std::string rel = "scenes/" + file.filename().string();
        if (auto [it, added] = buildList_.emplace(index, rel); !added) {
            Log::Error("scenes {} and {} both claim build index {}", it->second, rel, index);
        }
    }
}

// An empty string means that no file claims the index; LoadSceneAsync and RunSceneOp rely on that
// to recognise a missing scene.
std::string Engine::ScenePathForBuildIndex(int buildIndex) {
    ScanBuildList();
    auto it = buildList_.find(buildIndex);
    return it == buildList_.end() ? std::string() : it->second;
}

std::string Engine::MissingSceneReason(int buildIndex) {
    ScanBuildList();
    std::string why = "no scene file has build index " + std::to_string(buildIndex);
    for (const auto& [file, error] : unreadableScenes_) why += "; " + file + " cannot be read: " + error;
    return why;
}

// An unknown index is still queued, without a parse job. Its failure then shows up on the returned
// operation when its turn comes, in order with the others.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    auto s = std::make_unique<SceneOp>();
    s->kind = SceneOp::Load;
    s->buildIndex = buildIndex;
    s->mode = mode;
    s->op = op;
    s->path = ScenePathForBuildIndex(buildIndex);
    if (!s->path.empty()) {
        const std::string full = options_.assetRoot + "/" + s->path;
        // Reading and parsing run on a worker; building the objects waits for the next frame.
        s->parsed =
            std::async(std::launch::async, [rel = s->path, full] { return SceneFiles::Parse(rel, full); });
    }
    TraceScene("load-begin", s->path, buildIndex);
    sceneOps_.push_back(std::move(s));
    return op;
}

// Whether the scene is loaded is not checked here but when the operation runs, so an unload queued
// right behind the load of the same index finds its scene.
std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    auto s = std::make_unique<SceneOp>();
    s->kind = SceneOp::Unload;
    s->buildIndex = buildIndex;
    s->mode = LoadSceneMode::Additive;
    s->op = op;
    // The name stays empty because the scene has not been looked up yet.
    TraceScene("unload-begin", "", buildIndex);
    sceneOps_.push_back(std::move(s));
    return op;
}

void Engine::ProcessSceneOps() {
    // Every operation begun before this frame finishes now, in order.
    const std::size_t n = sceneOps_.size();
    // The count is fixed before the loop, so operations queued by Awake code or scene events
    // during this pass wait for the next call.
    for (std::size_t i = 0; i < n && !sceneOps_.empty(); ++i) {
        std::unique_ptr<SceneOp> op = std::move(sceneOps_.front());
        sceneOps_.pop_front();
        RunSceneOp(*op);
    }
}

bool Engine::RunSceneOp(SceneOp& s) {
    AsyncOperation& op = *s.op;
    if (s.kind == SceneOp::Unload) {
        Scene* scene = GetSceneByBuildIndex(s.buildIndex);
        if (!scene) {
            Log::Error("unload of build index {}: no such scene is loaded", s.buildIndex);
            op.failed = true;
        } else {
            UnloadSceneNow(*scene);
        }
        op.isDone = true;
        op.progress = 1;
        return !op.failed;
    }
    if (s.path.empty()) {
        Log::Error("load of build index {}: {}", s.buildIndex, MissingSceneReason(s.buildIndex));
        // A failed operation is also marked done, so code that waits on isDone does not wait
        // forever.
        op.failed = op.isDone = true;
        op.progress = 1;
        return false;
    }
    BuiltScene built;
    try {
        // Blocks until the worker has finished parsing, which keeps operations in the order begun
        // even if a later file parses faster. Building comes before any unload, so a DataError
        // leaves the current scenes untouched.
        built = SceneFiles::Build(s.parsed.get());
    } catch (const DataError& e) {
        Log::Error("scene load failed: {}", e.what());
        TraceScene("load-failed", s.path, s.buildIndex);
        op.failed = op.isDone = true;
        op.progress = 1;
        return false;
    }
    if (s.mode == LoadSceneMode::Single) {
        // UnloadSceneNow erases from scenes_, so the loop walks a copied list of pointers.
        for (auto* sc : std::vector<Scene*>([this] {
                 std::vector<Scene*> v;
                 for (auto& x : scenes_) v.push_back(x.get());
                 return v;
             }())) {
            UnloadSceneNow(*sc);
        }
    }
    auto scene = std::make_unique<Scene>();
    scene->name = built.name;
    scene->buildIndex = s.buildIndex;
    scene->path = s.path;
    scene->handle = nextSceneHandle_++;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    // An additive load takes over as active scene only when there is none; a Single load does so
    // in every case.
    if (!activeScene_ || s.mode == LoadSceneMode::Single) activeScene_ = raw;
    Time::Mutable().levelLoadTime = Time::time();
    std::vector<GameObject*> roots;
    // Trees are adopted without waking, so that every root is already in the scene when the first
    // Awake runs and looks for other objects.
    for (auto& tree : built.roots) roots.push_back(AdoptTree(std::move(tree), raw, nullptr, false));
    raw->isLoaded = true;
    for (GameObject* r : roots) {
        // Waking one root may destroy a later one, so each is checked just before its turn.
        if (r->IsAlive()) Activate(*r);
    }
    // Set before sceneLoaded fires, so listeners already see a finished operation.
    op.isDone = true;
    op.progress = 1;
    TraceScene("loaded", raw->name, raw->buildIndex);
    sceneLoaded.Invoke(raw);
    return true;
}

void Engine::UnloadSceneNow(Scene& scene) {
    const std::string name = scene.name;
    const int index = scene.buildIndex;
    // Walks a copy, since destroying a root can change scene.roots.
    for (Transform* root : std::vector<Transform*>(scene.roots)) DestroyImmediate(*root->gameObject());
    scene.isLoaded = false;
    sceneUnloaded.Invoke(&scene);
    // Takes ownership out of the list so that the Scene object lives until this function returns.
    // Listeners of sceneUnloaded, called earlier, still find it in scenes_ but with isLoaded
    // false.
    std::unique_ptr<Scene> owned;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == &scene) {
            owned = std::move(*it);
            scenes_.erase(it);
            break;
        }
    }
    // Falls back to the oldest remaining scene: with A, B and C loaded and B active, unloading B
    // makes A active.
    if (activeScene_ == &scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    TraceScene("unloaded", name, index);
}

// Does the work of a queued load within the call, on the calling thread. The build index comes
// from the file itself, and Build again precedes the unloading, so a DataError there keeps the old
// scenes.
Scene* Engine::LoadSceneFileNow(const std::string& relPath, LoadSceneMode mode) {
    ParsedSceneFile parsed = SceneFiles::Parse(relPath, options_.assetRoot + "/" + relPath);
    BuiltScene built;
    try {
        built = SceneFiles::Build(parsed);
    } catch (const DataError& e) {
        Log::Error("scene load failed: {}", e.what());
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) UnloadSceneNow(*scenes_.front());
    }
    auto scene = std::make_unique<Scene>();
    scene->name = built.name;
    scene->buildIndex = built.buildIndex;
    scene->path = relPath;
    scene->handle = nextSceneHandle_++;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    if (!activeScene_) activeScene_ = raw;
    std::vector<GameObject*> roots;
    for (auto& tree : built.roots) roots.push_back(AdoptTree(std::move(tree), raw, nullptr, false));
    raw->isLoaded = true;
    for (GameObject* r : roots) {
        if (r->IsAlive()) Activate(*r);
    }
    TraceScene("loaded", raw->name, raw->buildIndex);
    sceneLoaded.Invoke(raw);
    return raw;
}

// Refuses null and scenes being unloaded. Loading sets isLoaded before waking objects, so an Awake
// can already make its own scene active.
bool Engine::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded) return false;
    activeScene_ = scene;
    TraceScene("active", scene->name, scene->buildIndex);
    return true;
}

// Returns the earliest loaded match if the same index is loaded more than once. The persistent
// scene is held outside scenes_ and is not searched.
Scene* Engine::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_) {
        if (s->buildIndex == buildIndex) return s.get();
    }
    return nullptr;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

void Destroy(Object* object, float delaySeconds) {
    Engine::Get().Destroy(object, delaySeconds);
}
void DontDestroyOnLoad(GameObject* go) {
    if (go) Engine::Get().DontDestroyOnLoad(*go);
}

}  // namespace platform
