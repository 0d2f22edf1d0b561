/*
 * Builds scene objects, finds them by path and copies whole trees of them. Activation, and
 * attaching components to objects already in the world, go through the engine; objects outside it
 * are wired up directly here. ObjectTree owns such a detached set of objects, and CloneTree fills
 * one by making every object and component first, then copying fields, and last working out the
 * active flags.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/ObjectTree.h"
#include "platform/core/Scene.h"

namespace platform {

// The Transform bypasses Attach and takes slot 0 of components_, which CloneTree relies on when it
// starts at 1. transform_ is a plain pointer to that owned entry.
GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->type_ = &TypeOf<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Get().CreateGameObject(std::move(name));
}

void GameObject::SetActive(bool value) {
    Engine::Get().SetObjectActive(*this, value);
}

Component* GameObject::AddComponentOfType(const ComponentType& type) {
    return Attach(type.create(), type);
}

// Outside the world only the owner, type and callbacks are set; no engine call is made. The
// returned pointer survives growth of components_, since the vector holds unique_ptrs.
Component* GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
    if (inWorld_) return Engine::Get().AttachComponent(*this, std::move(c), type);
    c->gameObject_ = this;
    c->type_ = &type;
    c->callbacks_ = type.callbacks;
    components_.push_back(std::move(c));
    return components_.back().get();
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (Transform* t : roots) out.push_back(t->gameObject());
    return out;
}

// Splits off the first name and leaves the rest to Transform::Find: "A/B/C" looks for a root "A",
// then "B/C" below it. Roots may share a name, so a failed search below one moves on to the next.
GameObject* Scene::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* t : roots) {
        if (t->gameObject()->name != first) continue;
        if (slash == std::string_view::npos) return t->gameObject();
        if (Transform* found = t->Find(path.substr(slash + 1))) return found->gameObject();
    }
    return nullptr;
}

// Without a parent, the first object made becomes the root; later parentless ones are owned but
// leave root as it is.
GameObject* ObjectTree::Make(std::string name, GameObject* parent) {
    owned.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* go = owned.back().get();
    if (parent) {
        go->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(go->transform_);
    } else if (!root) {
        root = go;
    }
    return go;
}

// Links other's root in before moving ownership, then empties other so that it no longer refers to
// objects it gave away.
void ObjectTree::Graft(ObjectTree&& other, GameObject* parent) {
    if (!other.root) return;
    if (parent) {
        other.root->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(other.root->transform_);
    } else if (!root) {
        root = other.root;
    }
    for (auto& o : other.owned) owned.push_back(std::move(o));
    other.owned.clear();
    other.root = nullptr;
}

ObjectTree CloneTree(const GameObject& original) {
    ObjectTree tree;
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // Depth first with a stack of its own (no recursion, however deep the tree), in the original's order.
    std::vector<std::pair<const GameObject*, GameObject*>> stack{{&original, nullptr}};
    while (!stack.empty()) {
        const auto [srcPtr, parent] = stack.back();
        stack.pop_back();
        const GameObject& src = *srcPtr;
        GameObject* go = tree.Make(src.name, parent);
        go->tag = src.tag;
        go->layer = src.layer;
        go->activeSelf_ = src.activeSelf_;
        go->hideInHierarchy = src.hideInHierarchy;
        go->dontSave = src.dontSave;
        // Both the object and its Transform are mapped, since a field may refer to either.
        ctx.map[&src] = go;
        ctx.map[src.transform()] = go->transform();
        pairs.emplace_back(src.transform(), go->transform());
        // Slot 0 is the Transform, which the GameObject constructor has already made.
        for (std::size_t i = 1; i < src.components().size(); ++i) {
            const Component* c = src.components()[i].get();
            if (c->destroying_ || !c->type()) continue;
            auto clone = c->type()->create();
            clone->enabled_ = c->enabled_;
            Component* placed = go->Attach(std::move(clone), *c->type());
            ctx.map[c] = placed;
            pairs.emplace_back(c, placed);
        }
        const auto& children = src.transform()->children();
        // Pushed in reverse because the stack pops the last entry first: children 1, 2, 3 are
        // pushed 3, 2, 1 and so cloned as 1, 2, 3.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!(*it)->gameObject()->destroying_) stack.emplace_back((*it)->gameObject(), go);
        }
    }
    // Runs only once ctx.map is complete, so a reference to an object cloned later in the walk can
    // still be remapped.
    for (auto& [src, dst] : pairs) src->type()->CopyFields(*src, *dst, ctx);
    // Active flags follow activeSelf down the copied tree until the engine adopts it.
    for (auto& o : tree.owned) {
        // Parents come before their children in owned, so the parent's flag is already final when
        // it is read here.
        const Transform* p = o->transform()->parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    return tree;
}

}  // namespace platform
