#pragma once
// The frame loop, the object world, scenes and their loading, sequences, and engine services.
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace platform {

struct ObjectTree;

// A subsystem the frame calls at fixed points (input, physics, tweens, rendering).
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnFrameBegin() {}   // step 1: poll input
    virtual void OnFixedStep() {}    // step 3: after FixedUpdate (physics, contacts)
    virtual void OnAfterUpdate() {}  // step 4: after Update and its sequences (tweens)
    virtual void OnRender() {}       // step 5
    virtual void OnObjectDestroyed(GameObject&) {}
    // The engine is going: every object is destroyed and no service is yet; let go of what the service
    // keeps outside the scenes.
    virtual void OnEngineShutdown() {}
    // Lower runs first within a step.
    virtual int Order() const { return 0; }
};

class Engine {
public:
    struct Options {
        std::string assetRoot;  // folder holding scenes/, prefabs/, data/...; empty: the built-in default
        float maxDeltaTime = 1.0f / 3.0f;
    };
    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // ----- frame -----
    void Tick(float unscaledDeltaSeconds);
    std::uint64_t FixedStepCount() const { return fixedSteps_; }
    void SetApplicationPaused(bool paused);
    void Quit();  // OnApplicationQuit everywhere, then requested-quit flag
    bool quitRequested() const { return quitRequested_; }

    // ----- objects -----
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    // Puts a tree built outside the world (a clone, a loaded scene's objects) into a scene (or under
    // parent) and, when asked, wakes it: Awake then OnEnable, object by object.
    GameObject* AdoptTree(ObjectTree&& tree, Scene* scene, Transform* parent = nullptr, bool wake = true);
    void Wake(GameObject& root) { Activate(root); }
    void Destroy(Object* object, float delaySeconds = 0);
    // Immediate destruction with OnDisable and OnDestroy; only at safe points (not during a phase walk).
    void DestroyImmediate(GameObject& go);
    void DontDestroyOnLoad(GameObject& go);
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* Find(std::string_view pathOrName) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    std::size_t objectCount() const { return liveObjects_; }

    // ----- scenes -----
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    // The ordinary load: replaces every loaded scene (objects kept with DontDestroyOnLoad survive).
    std::shared_ptr<AsyncOperation> LoadScene(int buildIndex) {
        return LoadSceneAsync(buildIndex, LoadSceneMode::Single);
    }
    // Loads a scene file at once, outside the build list (tests, tools). Returns nullptr and logs on error.
    Scene* LoadSceneFileNow(const std::string& relativePath, LoadSceneMode mode = LoadSceneMode::Additive);
    Scene* GetActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    Scene& persistentScene() { return *persistent_; }
    std::string ScenePathForBuildIndex(int buildIndex);
    // Why no scene file has that build index, naming every scene file that could not be read.
    std::string MissingSceneReason(int buildIndex);
    Event<Scene*> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    const std::string& assetRoot() const { return options_.assetRoot; }

    // ----- sequences -----
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopSequencesOf(Component& owner);
    bool IsSequenceRunning(SequenceHandle handle) const;
    std::size_t runningSequenceCount() const;

    // ----- services -----
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    // ----- internal, called by objects -----
    void OnComponentEnabledChanged(Component& c);
    void SetObjectActive(GameObject& go, bool value);
    void Reparent(Transform& t, Transform* parent, bool worldPositionStays);
    std::vector<Transform*>& RootsOf(GameObject& go);
    Component* AttachComponent(GameObject& go, std::unique_ptr<Component> c, const ComponentType& type);

private:
    struct SceneOp;
    void ProcessSceneOps();
    bool RunSceneOp(SceneOp& op);
    void UnloadSceneNow(Scene& scene);
    void FlushStarts();
    void RunPhase(int phase);
    void PumpSequences(WaitKind phaseKind);
    void ResumeRecord(SequenceRecord& rec);
    void FreeRecord(SequenceRecord& rec);
    void ProcessDestroys();
    void Compact();
    void Register(GameObject& go, Scene* scene);
    void RegisterComponent(Component& c);
    void Unregister(Component& c);
    void Activate(GameObject& go);    // Awake/OnEnable for a subtree that became active
    void Deactivate(GameObject& go);  // OnDisable for a subtree that became inactive
    void UpdateHierarchyActive(GameObject& go, bool parentActive, std::vector<GameObject*>& on,
                               std::vector<GameObject*>& off);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
    void ScanBuildList();

    Options options_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // world objects in creation order
    std::size_t liveObjects_ = 0;
    bool objectsDirty_ = false;
    std::vector<Component*> phases_[3];
    bool phasesDirty_ = false;
    std::vector<Component*> startQueue_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::deque<std::unique_ptr<SceneOp>> sceneOps_;
    std::map<int, std::string> buildList_;
    std::map<std::string, std::string> unreadableScenes_;  // file -> what is wrong with it
    bool buildListScanned_ = false;

    std::vector<std::unique_ptr<SequenceRecord>> sequences_;
    std::unordered_map<std::uint64_t, SequenceRecord*> sequenceById_;
    std::uint64_t nextSequenceId_ = 1;

    struct DelayedDestroy {
        double at;
        std::weak_ptr<const char> alive;
        Object* object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::pair<std::weak_ptr<const char>, Object*>> pendingDestroys_;

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    // Call order by Order(); new services are appended and sorted in at the next frame, so a service
    // made during a service step does not disturb the walk.
    std::vector<EngineService*> serviceOrder_;
    bool serviceOrderDirty_ = false;
    template <class F>
    void ForEachService(F&& f) {
        for (std::size_t i = 0; i < serviceOrder_.size(); ++i) f(*serviceOrder_[i]);
    }
    double fixedAccumulator_ = 0;
    std::uint64_t fixedSteps_ = 0;
    bool quitRequested_ = false;
    bool inPhase_ = false;
};

// Free functions in the style the game code reads best with.
void Destroy(Object* object, float delaySeconds = 0);
inline void Destroy(const Ref<GameObject>& r, float delaySeconds = 0) {
    Destroy(r.get(), delaySeconds);
}
void DontDestroyOnLoad(GameObject* go);

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& go : objects_) {
        if (!go || go->destroying_) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (c->destroying_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& go : objects_) {
        if (!go || go->destroying_) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T& Engine::Service() {
    if (T* existing = FindService<T>()) return *existing;
    auto svc = std::make_unique<T>();
    T* raw = svc.get();
    services_.emplace_back(typeid(T), std::move(svc));
    serviceOrder_.push_back(raw);
    serviceOrderDirty_ = true;
    return *raw;
}

template <class T>
T* Engine::FindService() const {
    for (const auto& [type, svc] : services_) {
        if (type == typeid(T)) return static_cast<T*>(svc.get());
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace platform
