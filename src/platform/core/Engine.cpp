/*
 * Runs the game world: it owns the objects, calls their component hooks and resumes their
 * sequences in a fixed order each frame. Tick advances time, then goes through scene operations,
 * starts, fixed steps, updates, rendering and finally destruction. Components sit in one list per
 * per-frame hook, and hooks may change the world while those lists are walked, so removed entries
 * become null and Compact closes the gaps at the end of the frame. Activation flags are worked out
 * for a whole subtree before its hooks run. Sequences are coroutine records whose frames are freed
 * by FreeRecord.
 */
#include "platform/core/Engine.h"
#include "platform/core/SceneOp.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/ObjectTree.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {
Engine* g_engine = nullptr;
// Frame steps are floats; waits that land within a microsecond of their time count as reached.
constexpr double kTimeEpsilon = 1e-6;
// Gives RootsOf something to refer to for an object that belongs to no scene.
std::vector<Transform*> g_noRoots;

// Game code never lets an exception cross the frame: a failing hook is logged and play goes on.
template <class F>
void Guard(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{}.{} on '{}' failed: {}", c.TypeName(), hook, c.gameObject()->name, e.what());
    } catch (...) {
        Log::Error("{}.{} on '{}' failed", c.TypeName(), hook, c.gameObject()->name);
    }
}

std::string DefaultAssetRoot() {
    namespace fs = std::filesystem;
    // The path is relative to the working directory, so assets beside the running program's
    // working directory win over those in the source tree.
    if (fs::is_directory("assets/scenes")) return "assets";
    return std::string(CITYDRIVE_SOURCE_DIR) + "/assets";
}
}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : options_(std::move(options)) {
    if (options_.assetRoot.empty()) options_.assetRoot = DefaultAssetRoot();
    g_engine = this;
    Time::Reset();
    // This scene is kept outside scenes_, so loops over all scenes must visit it separately. It
    // also receives new objects when there is no active scene.
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->isLoaded = true;
    persistent_->handle = nextSceneHandle_++;
}

Engine::~Engine() {
    // Scenes go first, while the services their components talk to still exist.
    for (auto& s : scenes_) {
        // The roots are copied first because DestroyImmediate erases each one from the list being
        // walked.
        for (auto* root : std::vector<Transform*>(s->roots)) DestroyImmediate(*root->gameObject());
    }
    for (auto* root : std::vector<Transform*>(persistent_->roots)) DestroyImmediate(*root->gameObject());
    // Takes whatever the root lists did not reach. Slots emptied by earlier destruction stay in
    // place as null, hence the check.
    for (auto& o : objects_) {
        if (o) DestroyImmediate(*o);
    }
    // Destroying a coroutine frame runs the destructors of its locals, so this happens while the
    // services still exist.
    for (auto& rec : sequences_) FreeRecord(*rec);
    sequences_.clear();
    sceneOps_.clear();
    // What services keep outside the scenes (prefab templates, cached assets) goes before any service.
    ForEachService([](EngineService& s) { s.OnEngineShutdown(); });
    objects_.clear();
    serviceOrder_.clear();
    services_.clear();
    // A newer engine may have taken over the pointer, in which case it is left alone.
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() {
    if (!g_engine) {
        Log::Error("no engine exists");
        std::terminate();
    }
    return *g_engine;
}

bool Engine::Exists() {
    return g_engine != nullptr;
}

// ----- frame -----

void Engine::Tick(float unscaledDt) {
    Time::State& t = Time::Mutable();
    // A negative step becomes 0 and a long stall is cut short: with a limit of 0.1, a 2 second
    // pause moves the game on by 0.1 seconds.
    unscaledDt = std::clamp(unscaledDt, 0.0f, options_.maxDeltaTime);
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDt;
    // A timeScale of 0 stops time but not unscaledTime, so Seconds waits stand still while
    // Realtime waits go on.
    t.deltaTime = unscaledDt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDt;

    // 1. input, scene operations
    if (serviceOrderDirty_) {
        // The stable sort keeps services with equal Order in the sequence they already had.
        std::stable_sort(
            serviceOrder_.begin(), serviceOrder_.end(),
            [](const EngineService* a, const EngineService* b) { return a->Order() < b->Order(); });
        serviceOrderDirty_ = false;
    }
    ForEachService([](EngineService& s) { s.OnFrameBegin(); });
    ProcessSceneOps();
    // 2. starts
    FlushStarts();
    // 3. fixed steps
    if (t.timeScale > 0) {
        // Unused time carries over to the next frame. With a step of 0.02 and 0.05 seconds to
        // spend, two steps run and 0.01 remains.
        fixedAccumulator_ += t.deltaTime;
        const double step = t.fixedDeltaTime;
        int guard = 0;
        while (fixedAccumulator_ + kTimeEpsilon >= step && guard++ < 16) {
            fixedAccumulator_ -= step;
            t.inFixedStep = true;
            FlushStarts();
            RunPhase(0);
            ForEachService([](EngineService& s) { s.OnFixedStep(); });
            // Counted before the pump, because a FixedStep wait is over only once the count has
            // passed the number it recorded.
            fixedSteps_++;
            PumpSequences(WaitKind::FixedStep);
            t.inFixedStep = false;
        }
        // After 16 steps the remaining time is dropped. Carrying it over would make a slow frame
        // demand still more steps from the next one.
        if (guard >= 16) fixedAccumulator_ = 0;
    }
    // 4. update, sequences, tweens, late update
    FlushStarts();
    RunPhase(1);
    PumpSequences(WaitKind::NextFrame);
    ForEachService([](EngineService& s) { s.OnAfterUpdate(); });
    FlushStarts();
    RunPhase(2);
    // 5. render, end of frame, destroys
    ForEachService([](EngineService& s) { s.OnRender(); });
    PumpSequences(WaitKind::EndOfFrame);
    // Destruction waits until updates, rendering and end-of-frame sequences are over, so an object
    // passed to Destroy during them still exists for the rest of those phases.
    ProcessDestroys();
    Compact();
}

void Engine::FlushStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // A Start hook may enable further components, which join the emptied queue and are handled
        // by the next round of the outer loop.
        batch.swap(startQueue_);
        for (Component* c : batch) {
            if (!c) continue;
            c->inStartQueue_ = false;
            // A component disabled before its Start is passed over with started_ still false, so
            // EnableComponent queues it again the next time it is enabled.
            if (c->started_ || !c->running_ || c->destroying_ || c->gameObject_->pendingDestroy_) continue;
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

void Engine::RunPhase(int phase) {
    auto& list = phases_[phase];
    inPhase_ = true;
    // The length is taken once: components added by a hook during this phase wait for its next
    // run. Indexing still works if the list grows and moves.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        // The entry is null if the component was removed. One enabled during this frame gets no
        // per-frame hook until its Start has run.
        if (!c || !c->running_ || !c->started_) continue;
        switch (phase) {
            case 0:
                Guard(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
                break;
            case 1:
                Guard(*c, "Update", [c] { c->Update(); });
                break;
            default:
                Guard(*c, "LateUpdate", [c] { c->LateUpdate(); });
                break;
        }
    }
    inPhase_ = false;
}

void Engine::SetApplicationPaused(bool paused) {
    for (auto& o : objects_) {
        if (!o || o->destroying_) continue;
        // Walked by index and measured again each time, because the hook may add components to
        // this object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->running_) Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
    }
}

void Engine::Quit() {
    for (auto& o : objects_) {
        if (!o || o->destroying_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Unlike the pause hook, this also reaches disabled components, as long as Awake has
            // been called on them.
            if (c->awoken_) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
    }
    // Only records the request; objects are not destroyed here.
    quitRequested_ = true;
}

// ----- objects -----

GameObject* Engine::CreateGameObject(std::string name, Scene* scene) {
    ObjectTree tree;
    tree.Make(std::move(name), nullptr);
    GameObject* go = tree.root;
    go->activeInHierarchy_ = true;
    // Register must come before the push_back below, since it takes the current size of objects_
    // as the object's slot.
    Register(*go, scene ? scene : (activeScene_ ? activeScene_ : persistent_.get()));
    objects_.push_back(std::move(tree.owned.front()));
    liveObjects_++;
    go->scene_->roots.push_back(go->transform_);
    return go;
}

void Engine::Register(GameObject& go, Scene* scene) {
    go.scene_ = scene;
    go.inWorld_ = true;
    go.slot_ = objects_.size();
    for (auto& c : go.components_) RegisterComponent(*c);
}

void Engine::RegisterComponent(Component& c) {
    for (int p = 0; p < 3; ++p) {
        // The bit number is the list number. A mask of 6 means Update and LateUpdate, so the
        // component enters lists 1 and 2 and its slot for list 0 stays -1.
        if (c.callbacks_ & (1 << p)) {
            c.slots_[p] = static_cast<int>(phases_[p].size());
            phases_[p].push_back(&c);
        }
    }
}

void Engine::Unregister(Component& c) {
    for (int p = 0; p < 3; ++p) {
        if (c.slots_[p] >= 0) {
            // Emptied and not erased, because RunPhase may be walking this list and the other
            // components' slot numbers must stay right until Compact.
            phases_[p][c.slots_[p]] = nullptr;
            c.slots_[p] = -1;
            phasesDirty_ = true;
        }
    }
    if (c.inStartQueue_) {
        // Left in the queue, the pointer would outlive the component.
        std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
        c.inStartQueue_ = false;
    }
}

GameObject* Engine::AdoptTree(ObjectTree&& tree, Scene* scene, Transform* parent, bool wake) {
    GameObject* root = tree.root;
    if (!root) return nullptr;
    // A parent decides the scene, overriding the one passed in, so that a tree never spans two
    // scenes.
    if (parent) scene = parent->gameObject_->scene_;
    if (!scene) scene = activeScene_ ? activeScene_ : persistent_.get();
    for (auto& o : tree.owned) {
        Register(*o, scene);
        objects_.push_back(std::move(o));
        liveObjects_++;
    }
    tree.owned.clear();
    tree.root = nullptr;
    Transform& t = *root->transform_;
    t.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&t);
    } else {
        scene->roots.push_back(&t);
    }
    const bool parentActive = !parent || parent->gameObject_->activeInHierarchy_;
    std::vector<GameObject*> sub;
    CollectSubtree(*root, sub);
    // Parents come before children in this list, so each parent's flag is ready when a child reads
    // it. The root uses its new parent's state, or active when it has none.
    for (auto* o : sub) {
        const Transform* p = o->transform_->parent_;
        o->activeInHierarchy_ =
            o->activeSelf_ && (o == root ? parentActive : p->gameObject_->activeInHierarchy_);
    }
    // Without wake the tree is in the world with its flags set, but no Awake or OnEnable has been
    // called for it.
    if (wake) Activate(*root);
    return root;
}

Component* Engine::AttachComponent(GameObject& go, std::unique_ptr<Component> c, const ComponentType& type) {
    // The links are set before any hook, since Awake may already ask for the object, its name or
    // its type.
    c->gameObject_ = &go;
    c->type_ = &type;
    c->callbacks_ = type.callbacks;
    Component* raw = c.get();
    go.components_.push_back(std::move(c));
    RegisterComponent(*raw);
    // On an inactive object no hook runs now; Activate calls Awake when the object first becomes
    // active.
    if (go.activeInHierarchy_ && !go.pendingDestroy_) {
        raw->awoken_ = true;
        Guard(*raw, "Awake", [&] { raw->Awake(); });
        // Awake may have disabled the component, switched off its object or begun its removal, so
        // the conditions are tested afresh.
        if (raw->enabled_ && go.activeInHierarchy_ && !raw->destroying_) EnableComponent(*raw);
    }
    return raw;
}

void Engine::EnableComponent(Component& c) {
    if (c.running_) return;
    // Set before OnEnable, so a nested request to enable returns at once. If OnEnable disables the
    // component again, the test below sees running_ false and queues no Start.
    c.running_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_ && !c.inStartQueue_ && c.running_) {
        c.inStartQueue_ = true;
        startQueue_.push_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.running_) return;
    // Cleared before the hook, so OnDisable runs once even if it leads back here. A queued Start
    // is left for FlushStarts to skip.
    c.running_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::OnComponentEnabledChanged(Component& c) {
    GameObject& go = *c.gameObject_;
    // In these states only the enabled_ flag changes. For an inactive object, Activate reads the
    // flag later and runs the hooks then.
    if (!go.inWorld_ || !go.activeInHierarchy_ || !c.awoken_ || c.destroying_) return;
    if (c.enabled_) {
        EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

// Both walks keep a stack of their own, so a deep hierarchy cannot exhaust the thread's stack; the order is
// that of a recursive pre-order walk.
void Engine::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        const auto& children = g->transform_->children_;
        // Pushed in reverse so that the first child is popped first. For children A and B, all of
        // A's subtree is listed before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject_);
    }
}

void Engine::UpdateHierarchyActive(GameObject& go, bool parentActive, std::vector<GameObject*>& on,
                                   std::vector<GameObject*>& off) {
    std::vector<std::pair<GameObject*, bool>> stack{{&go, parentActive}};
    while (!stack.empty()) {
        const auto [g, parentOn] = stack.back();
        stack.pop_back();
        const bool now = parentOn && g->activeSelf_;
        // Only objects whose effective state changes are reported. One switched off by itself
        // stays off when its parent comes on, and so do its descendants.
        if (now != g->activeInHierarchy_) {
            g->activeInHierarchy_ = now;
            (now ? on : off).push_back(g);
        }
        const auto& children = g->transform_->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back((*it)->gameObject_, now);
    }
}

void Engine::Activate(GameObject& root) {
    std::vector<GameObject*> objs;
    CollectSubtree(root, objs);
    // Hooks run below may destroy objects further down the list. The tokens show that without
    // touching a freed object.
    std::vector<std::weak_ptr<const char>> alive;
    alive.reserve(objs.size());
    for (auto* o : objs) alive.push_back(o->AliveToken());
    for (std::size_t k = 0; k < objs.size(); ++k) {
        if (alive[k].expired()) continue;
        GameObject& go = *objs[k];
        if (!go.activeInHierarchy_ || go.destroying_) continue;
        for (std::size_t i = 0; i < go.components_.size(); ++i) {
            // Checked for each component, since the hook of an earlier one may have switched this
            // object off or asked for its destruction.
            if (go.pendingDestroy_ || !go.activeInHierarchy_) break;
            Component* c = go.components_[i].get();
            if (c->destroying_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                Guard(*c, "Awake", [&] { c->Awake(); });
            }
            // Components already running are left as they are by EnableComponent, so walking a
            // partly active subtree does not repeat OnEnable.
            if (c->enabled_ && go.activeInHierarchy_ && !go.pendingDestroy_ && !c->destroying_)
                EnableComponent(*c);
        }
    }
}

void Engine::Deactivate(GameObject& go) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        DisableComponent(*c);
        // Deactivating an object ends its sequences, whereas disabling a single component leaves
        // them running.
        StopSequencesOf(*c);
    }
}

void Engine::SetObjectActive(GameObject& go, bool value) {
    if (go.activeSelf_ == value) return;
    go.activeSelf_ = value;
    const Transform* p = go.transform_->parent_;
    const bool parentActive = !p || p->gameObject_->activeInHierarchy_;
    std::vector<GameObject*> on, off;
    UpdateHierarchyActive(go, parentActive, on, off);
    // Objects outside the world, such as templates, only have their flags updated and get no
    // hooks.
    if (!go.inWorld_ || go.destroying_) return;
    // OnDisable hooks run before any Awake or OnEnable caused by the same change.
    for (GameObject* o : off) Deactivate(*o);
    if (!on.empty()) Activate(go);
}

void Engine::Reparent(Transform& t, Transform* parent, bool worldStays) {
    if (parent == t.parent_) return;
    // Such a link would form a loop that the subtree walks could never leave.
    if (parent && parent->IsChildOf(&t)) {
        Log::Error("cannot parent '{}' under its own child '{}'", t.gameObject_->name,
                   parent->gameObject_->name);
        return;
    }
    // World values are read while the old parent is still linked, because they depend on it.
    const Vec3 wp = t.position();
    const Quat wr = t.rotation();
    const Vec3 ws = t.lossyScale();
    // The old list has to be chosen before parent_ changes. Root objects are listed by their
    // scene, others by their parent.
    auto& oldList = t.parent_ ? t.parent_->children_ : RootsOf(*t.gameObject_);
    std::erase(oldList, &t);
    t.parent_ = parent;
    t.MarkChanged();
    GameObject& go = *t.gameObject_;
    if (parent) {
        parent->children_.push_back(&t);
        Scene* target = parent->gameObject_->scene_;
        if (target != go.scene_) {
            std::vector<GameObject*> sub;
            CollectSubtree(go, sub);
            for (auto* o : sub) o->scene_ = target;
        }
    } else if (go.scene_) {
        // An object detached from its parent stays in the scene it was in and becomes one of its
        // roots.
        go.scene_->roots.push_back(&t);
    }
    if (worldStays) {
        t.SetPosition(wp);
        t.SetRotation(wr);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. A parent scale
        // of 0 cannot be divided out, so the world value is kept as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        t.localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    const bool parentActive = !parent || parent->gameObject_->activeInHierarchy_;
    std::vector<GameObject*> on, off;
    UpdateHierarchyActive(go, parentActive, on, off);
    if (!go.inWorld_ || go.destroying_) return;
    for (GameObject* o : off) Deactivate(*o);
    if (!on.empty()) Activate(go);
}

std::vector<Transform*>& Engine::RootsOf(GameObject& go) {
    return go.scene_ ? go.scene_->roots : g_noRoots;
}

void Engine::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    if (delaySeconds > 0) {
        // The delay is measured in scaled time, so it does not run down while timeScale is 0. The
        // token guards against the object disappearing first.
        delayedDestroys_.push_back({Time::time() + delaySeconds, object->AliveToken(), object});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (!go->inWorld_) {
            Log::Warning("'{}' is not a scene object and is not destroyed", go->name);
            return;
        }
        // The mark takes effect at once: no pending Start or new activation runs on the object,
        // although it is freed only in ProcessDestroys.
        go->pendingDestroy_ = true;
    }
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("a Transform cannot be destroyed; destroy its GameObject");
        return;
    }
    pendingDestroys_.emplace_back(object->AliveToken(), object);
}

void Engine::ProcessDestroys() {
    const double now = Time::time();
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->alive.expired()) {
            it = delayedDestroys_.erase(it);
        } else if (now + kTimeEpsilon >= it->at) {
            // With no delay this appends to pendingDestroys_ and leaves the list being walked
            // alone, so the iterator stays valid and the object goes in this same pass.
            Destroy(it->object, 0);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may ask for more destroys; those run in this same pass.
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        // Copied out of the vector, since a hook that requests another destroy can make it grow
        // and move. An object requested twice has an expired token the second time.
        auto [alive, obj] = pendingDestroys_[i];
        if (alive.expired()) continue;
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            DestroyImmediate(*go);
        } else if (auto* c = dynamic_cast<Component*>(obj)) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            DisableComponent(*c);
            StopSequencesOf(*c);
            // OnDestroy is paired with Awake: a component that was never awake does not get it.
            if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            Unregister(*c);
            auto& list = c->gameObject_->components_;
            auto found = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (found != list.end()) {
                // Taken out of the object's list first, so it is no longer found there when it is
                // marked destroyed; it is freed at the end of this block.
                std::unique_ptr<Component> owned = std::move(*found);
                list.erase(found);
                owned->MarkDestroyed();
            }
        }
    }
    pendingDestroys_.clear();
}

void Engine::DestroyImmediate(GameObject& root) {
    if (root.destroying_) return;
    std::vector<GameObject*> objs;
    CollectSubtree(root, objs);
    // The whole subtree is marked before any hook, so a hook that tries to destroy part of it
    // returns at once.
    for (auto* o : objs) o->destroying_ = true;
    // Everything is disabled in a pass of its own, so OnDisable hooks run while no component of
    // the subtree has yet had its OnDestroy.
    for (auto* o : objs) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            DisableComponent(*c);
            StopSequencesOf(*c);
        }
    }
    for (auto* o : objs) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroying_ = true;
            if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // Services hear of the objects while their components and hierarchy links are still in place.
    ForEachService([&](EngineService& s) {
        for (auto* o : objs) s.OnObjectDestroyed(*o);
    });
    Transform& t = *root.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else if (root.scene_) {
        std::erase(root.scene_->roots, &t);
    }
    // All engine references are dropped before the first object is freed, because freeing comes in
    // a separate pass below.
    for (auto* o : objs) {
        for (auto& c : o->components_) {
            Unregister(*c);
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
    }
    // Free the objects; children are freed with their slots.
    for (auto* o : objs) {
        // Only objects held in objects_ are freed here. Others, such as templates kept by a
        // service, belong to whoever holds them.
        if (o->inWorld_ && o->slot_ < objects_.size() && objects_[o->slot_].get() == o) {
            objects_[o->slot_].reset();
            liveObjects_--;
            objectsDirty_ = true;
        }
    }
}

void Engine::Compact() {
    if (phasesDirty_) {
        for (int p = 0; p < 3; ++p) {
            auto& list = phases_[p];
            // Closing gaps shifts later entries, so the slots are renumbered: in {a, null, b}, b
            // moves from slot 2 to slot 1. This must not run while a phase is walking the list.
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i) list[i]->slots_[p] = static_cast<int>(i);
        }
        phasesDirty_ = false;
    }
    if (objectsDirty_) {
        std::erase_if(objects_, [](const auto& o) { return !o; });
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
        objectsDirty_ = false;
    }
    if (!sequences_.empty()) {
        std::erase_if(sequences_, [this](const auto& r) {
            // FreeRecord leaves finished records in the list because sequences may end while it is
            // being walked by index. They are removed here together with their id.
            if (!r->root) {
                sequenceById_.erase(r->id);
                return true;
            }
            return false;
        });
    }
}

void Engine::DontDestroyOnLoad(GameObject& go) {
    // The whole tree moves, even when the call names a child, since all its objects must share one
    // scene.
    Transform* root = go.transform_->root();
    GameObject& r = *root->gameObject_;
    if (r.scene_ == persistent_.get()) return;
    if (r.scene_) std::erase(r.scene_->roots, root);
    std::vector<GameObject*> sub;
    CollectSubtree(r, sub);
    for (auto* o : sub) o->scene_ = persistent_.get();
    persistent_->roots.push_back(root);
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_) {
        // The first active match in object order wins; inactive objects are not found.
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    }
    return out;
}

GameObject* Engine::Find(std::string_view path) const {
    auto search = [&](const Scene& s) -> GameObject* {
        GameObject* g = s.FindPath(path);
        // An inactive match counts as none, so the search goes on to the next scene.
        return g && g->activeInHierarchy_ ? g : nullptr;
    };
    for (const auto& s : scenes_) {
        if (GameObject* g = search(*s)) return g;
    }
    if (GameObject* g = search(*persistent_)) return g;
    // A name without a slash may also match an active object at any depth, in any scene.
    if (path.find('/') == std::string_view::npos) {
        for (const auto& o : objects_) {
            if (o && !o->destroying_ && o->activeInHierarchy_ && o->name == path) return o.get();
        }
    }
    return nullptr;
}

// ----- sequences -----

SequenceHandle Engine::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    if (!owner.gameObject_->inWorld_ || !owner.gameObject_->activeInHierarchy_ || owner.destroying_) {
        Log::Warning("sequence not started: '{}' is inactive", owner.gameObject_->name);
        return {};
    }
    auto rec = std::make_unique<SequenceRecord>();
    rec->id = nextSequenceId_++;
    rec->owner = &owner;
    rec->ownerAlive = owner.AliveToken();
    // The record now owns the coroutine frame, and FreeRecord must destroy it.
    rec->root = sequence.Release();
    rec->current = rec->root;
    // Records are held by pointer, so this address stays the same when sequences_ grows.
    rec->root.promise().record = rec.get();
    SequenceRecord* raw = rec.get();
    sequences_.push_back(std::move(rec));
    sequenceById_[raw->id] = raw;
    owner.sequenceCount_++;
    const SequenceHandle handle{raw->id};
    // Runs up to the first wait before returning, so the handle may already name a finished
    // sequence.
    ResumeRecord(*raw);
    return handle;
}

void Engine::ResumeRecord(SequenceRecord& rec) {
    rec.wait = WaitKind::None;
    rec.predicate = nullptr;
    // While this is set, FreeRecord only notes a stop request, because a coroutine must not be
    // destroyed while it is executing. The request is carried out after the resume returns.
    rec.running = true;
    rec.current.resume();
    rec.running = false;
    if (rec.done || rec.stopRequested) FreeRecord(rec);
}

void Engine::FreeRecord(SequenceRecord& rec) {
    if (!rec.root) return;
    if (rec.running) {
        rec.stopRequested = true;
        return;
    }
    Sequence::Handle root = rec.root;
    // Cleared before the frame is destroyed: destructors of its locals may call back into the
    // engine, and an empty root makes a second FreeRecord return at once.
    rec.root = nullptr;
    rec.current = nullptr;
    rec.done = true;
    // The owner may be gone already, so its count is touched only while its token is alive.
    if (!rec.ownerAlive.expired() && rec.owner) rec.owner->sequenceCount_--;
    rec.predicate = nullptr;
    root.destroy();
}

void Engine::StopSequence(SequenceHandle handle) {
    auto it = sequenceById_.find(handle.id);
    if (it == sequenceById_.end()) return;
    FreeRecord(*it->second);
}

void Engine::StopSequencesOf(Component& owner) {
    // The count spares a scan of all sequences for the many calls where a component has none.
    if (owner.sequenceCount_ <= 0) return;
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        SequenceRecord& rec = *sequences_[i];
        if (rec.root && rec.owner == &owner) FreeRecord(rec);
    }
}

bool Engine::IsSequenceRunning(SequenceHandle handle) const {
    auto it = sequenceById_.find(handle.id);
    // A sequence that asked to stop itself counts as ended, even though its frame is still to be
    // freed.
    return it != sequenceById_.end() && it->second->root && !it->second->done && !it->second->stopRequested;
}

std::size_t Engine::runningSequenceCount() const {
    std::size_t n = 0;
    for (const auto& r : sequences_) n += r->root && !r->done ? 1 : 0;
    return n;
}

// A throwing predicate ends its sequence instead of the frame.
static bool TestPredicate(SequenceRecord& rec, bool until) {
    if (!rec.predicate) return true;
    try {
        // Until waits for true and While for false, so one comparison serves both.
        return rec.predicate() == until;
    } catch (const std::exception& e) {
        Log::Error("sequence condition failed: {}", e.what());
        // Marked done and reported ready, so that PumpSequences frees the sequence without
        // resuming it.
        rec.done = true;
        return true;
    }
}

void Engine::PumpSequences(WaitKind phase) {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::time();
    const double realNow = Time::unscaledTime();
    // Sequences started during the pump are not resumed by it: their waits begin now.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceRecord& rec = *sequences_[i];
        if (!rec.root || rec.running) continue;
        bool ready = false;
        switch (phase) {
            case WaitKind::FixedStep:
                ready = rec.wait == WaitKind::FixedStep && fixedSteps_ > rec.waitFixedStep;
                break;
            case WaitKind::EndOfFrame:
                ready = rec.wait == WaitKind::EndOfFrame;
                break;
            default:
                // A wait begun in frame 10 is first considered in frame 11, even if its time or
                // condition is already met.
                if (frame <= rec.waitFrame) break;
                switch (rec.wait) {
                    case WaitKind::NextFrame:
                        ready = true;
                        break;
                    case WaitKind::Seconds:
                        // The tolerance absorbs rounding: a wait until 1.0 ends at 0.9999995 and
                        // does not cost another frame.
                        ready = now + kTimeEpsilon >= rec.until;
                        break;
                    case WaitKind::Realtime:
                        ready = realNow + kTimeEpsilon >= rec.until;
                        break;
                    case WaitKind::Until:
                        ready = TestPredicate(rec, true);
                        break;
                    case WaitKind::While:
                        ready = TestPredicate(rec, false);
                        break;
                    default:
                        break;
                }
        }
        // Tested again because evaluating the condition may have ended the sequence.
        if (ready && rec.root) {
            if (rec.done) {
                FreeRecord(rec);
            } else {
                ResumeRecord(rec);
            }
        }
    }
}

}  // namespace platform
