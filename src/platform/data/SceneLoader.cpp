/*
 * Builds scenes and prefab templates from JSON, and holds the caches behind prefab and asset
 * loading. A file is parsed, each description becomes an object with its components, and
 * references by path wait in a FileContext until all roots are known; only then do the fix-ups
 * run. A description that names a prefab clones the template kept by PrefabStore and patches the
 * clone, and loading that template may load further prefabs in turn. Errors are DataErrors that
 * gain file and place once, after which they travel as LoadFailure and the handlers here for
 * object keys, component fields and fix-ups rethrow them unchanged.
 */
#include "platform/data/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataAsset.h"
#include "platform/data/JsonRead.h"

namespace platform {

namespace {

// A DataError whose message already names the file and place.
struct LoadFailure : DataError {
    using DataError::DataError;
};

// Gives "file: where: what", for example "cars.json: Car/Wheel: layer must be 0 to 31"; an empty
// where, used for faults of the whole file, drops the middle part.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw LoadFailure(file + ": " + (where.empty() ? "" : where + ": ") + what);
}

// A root has an empty parent path and gets no leading slash, which matches the form FindObject
// splits.
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Resolves the references of one file. The roots must be filled in before RunFixups, since
// FindObject searches nothing else.
class FileContext : public ReadContext {
public:
    FileContext(std::string file, bool prefab) : file_(std::move(file)), prefab_(prefab) {}
    GameObject* FindObject(const std::string& path) override {
        // Paths in a prefab start below its single root and leave out the root's name, so they
        // still hold when an instance is renamed; an empty path or "." means the root itself.
        if (prefab_) {
            if (roots.empty()) return nullptr;
            if (path.empty() || path == ".") return roots.front();
            Transform* t = roots.front()->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        // In a scene the first part names a root: "Car/Body/Wheel" splits into "Car" and
        // "Body/Wheel". Without a slash, find gives npos and substr returns the whole path.
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != first) continue;
            if (slash == std::string::npos) return r;
            // A failed search moves on to the next root, so if two roots are both called "Car",
            // the one that has the child is found.
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    GameObject* LoadPrefab(const std::string& path) override { return PrefabStore::Get().Load(path); }
    void RunFixups() {
        for (auto& f : fixups) {
            try {
                f.run();
            } catch (const LoadFailure&) {
                // This error already names its own file, perhaps that of a prefab, so adding this
                // file's name would mislead.
                throw;
            } catch (const DataError& e) {
                // Uses the place stored when the reference was read, since the context's current
                // place no longer belongs to it.
                Fail(file_, f.where, e.what());
            }
        }
        fixups.clear();
    }
    std::vector<GameObject*> roots;

private:
    std::string file_;
    bool prefab_;
};

Vec3 ReadVec3(const nlohmann::json& j, ReadContext& ctx) {
    Vec3 v;
    FieldTraits<Vec3>::Read(j, v, ctx);
    return v;
}

// Touches only what the description names, so on a prefab clone the other settings keep the
// template's values. Keys are applied one after another, and those before a bad one have already
// taken effect when it throws.
void ApplyObjectKeys(GameObject& go, const nlohmann::json& desc, ReadContext& ctx, const std::string& file,
                     const std::string& path) {
    try {
        if (auto it = desc.find("name"); it != desc.end()) FieldTraits<std::string>::Read(*it, go.name, ctx);
        if (auto it = desc.find("tag"); it != desc.end()) FieldTraits<std::string>::Read(*it, go.tag, ctx);
        if (auto it = desc.find("layer"); it != desc.end()) {
            FieldTraits<int>::Read(*it, go.layer, ctx);
            if (go.layer < 0 || go.layer > 31) throw DataError("layer must be 0 to 31");
        }
        if (auto it = desc.find("hideInHierarchy"); it != desc.end())
            FieldTraits<bool>::Read(*it, go.hideInHierarchy, ctx);
        if (auto it = desc.find("active"); it != desc.end()) {
            bool a = true;
            FieldTraits<bool>::Read(*it, a, ctx);
            go.SetActive(a);
        }
        Transform& t = *go.transform();
        if (auto it = desc.find("position"); it != desc.end()) t.SetLocalPosition(ReadVec3(*it, ctx));
        if (auto it = desc.find("rotation"); it != desc.end()) {
            Quat q;
            FieldTraits<Quat>::Read(*it, q, ctx);
            t.SetLocalRotation(q);
        }
        if (auto it = desc.find("scale"); it != desc.end()) t.SetLocalScale(ReadVec3(*it, ctx));
    } catch (const LoadFailure&) {
        throw;
    } catch (const DataError& e) {
        Fail(file, path, e.what());
    }
}

// Sets the fields named in desc and leaves the others alone, so it serves new components and
// overrides alike. The component must have a type, which both callers ensure.
void ReadComponentFields(Component& c, const nlohmann::json& desc, ReadContext& ctx, const std::string& file,
                         const std::string& path) {
    const ComponentType& type = *c.type();
    for (auto& [key, value] : desc.items()) {
        if (key == "type") continue;
        // Set before the value is read, because a deferred reference stores this text, such as
        // "Car/Wheel: Spinner.target", for its later error message.
        ctx.where = path + ": " + type.name + "." + key;
        try {
            // Handled before the field lookup, so "enabled" always means the component's own
            // switch, even if its class describes a field of that name.
            if (key == "enabled") {
                bool e = true;
                FieldTraits<bool>::Read(value, e, ctx);
                c.SetEnabled(e);
                continue;
            }
            const FieldInfo* f = type.FindField(key);
            if (!f) throw DataError("no field '" + key + "'");
            type.ReadField(*f, &c, value, ctx);
        } catch (const LoadFailure&) {
            throw;
        } catch (const DataError& e) {
            Fail(file, path + ": " + type.name + "." + key, e.what());
        }
    }
}

// Components are added in the order of the list, and each gets its fields before the next one is
// created.
void AddComponents(GameObject& go, const nlohmann::json& list, ReadContext& ctx, const std::string& file,
                   const std::string& path) {
    if (!list.is_array()) Fail(file, path, "\"components\" must be an array");
    for (const auto& desc : list) {
        // The order of the tests matters: the lookup with [] on a const value needs an object that
        // has the key.
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
            Fail(file, path, "a component needs a \"type\" name");
        }
        const std::string typeName = desc["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) Fail(file, path, "unknown component type '" + typeName + "'");
        Component* c = go.AddComponentOfType(*type);
        ReadComponentFields(*c, desc, ctx, file, path);
    }
}

// Only the first component with that exact type name is found; components without a type are
// passed over.
Component* FindComponentByTypeName(GameObject& go, const std::string& typeName) {
    for (const auto& c : go.components()) {
        if (c->type() && c->type()->name == typeName) return c.get();
    }
    return nullptr;
}

void ApplyPatch(GameObject& go, const nlohmann::json& patch, ReadContext& ctx, const std::string& file,
                const std::string& path) {
    static const std::set<std::string> allowed = {
        "name", "tag", "layer", "active", "position", "rotation", "scale", "hideInHierarchy", "components"};
    if (!patch.is_object()) Fail(file, path, "an override must be an object");
    // Checks all keys before applying any, so a misspelt key is reported while the object is still
    // unchanged.
    for (auto& [k, v] : patch.items()) {
        if (!allowed.count(k)) Fail(file, path, "unknown override key '" + k + "'");
    }
    ApplyObjectKeys(go, patch, ctx, file, path);
    auto it = patch.find("components");
    if (it == patch.end()) return;
    // The JSON type chooses the meaning: an array adds new components, while an object changes
    // existing ones. [{"type": "Light"}] adds a Light, and {"Light": {"enabled": false}} switches
    // off the one already there.
    if (it->is_array()) {
        AddComponents(go, *it, ctx, file, path);
        return;
    }
    if (!it->is_object())
        Fail(file, path, "\"components\" must be an object of overrides or an array to add");
    for (auto& [typeName, fields] : it->items()) {
        Component* c = FindComponentByTypeName(go, typeName);
        // An override never creates the component, so a typing error in the type name fails here.
        if (!c) Fail(file, path, "no " + typeName + " component to override");
        if (!fields.is_object()) Fail(file, path + ": " + typeName, "overrides must be an object");
        ReadComponentFields(*c, fields, ctx, file, path);
    }
}

}  // namespace

namespace {

// One object of the grammar without its children; `path` gets the object's path for the children.
ObjectTree BuildOneObject(const nlohmann::json& desc, ReadContext& ctx, const std::string& file,
                          const std::string& parentPath, std::string& path) {
    static const std::set<std::string> allowed = {"name",     "tag",      "layer",     "active",
                                                  "position", "rotation", "scale",     "components",
                                                  "children", "prefab",   "overrides", "hideInHierarchy"};
    if (!desc.is_object()) Fail(file, parentPath, "an object must be a JSON object");
    // A name that isn't a string counts as missing here, only to give messages a path;
    // ApplyObjectKeys then refuses it.
    std::string name =
        desc.contains("name") && desc["name"].is_string() ? desc["name"].get<std::string>() : "";
    path = JoinPath(parentPath, name.empty() ? "GameObject" : name);
    for (auto& [k, v] : desc.items()) {
        if (!allowed.count(k)) Fail(file, path, "unknown key '" + k + "'");
    }

    ObjectTree tree;
    if (auto p = desc.find("prefab"); p != desc.end()) {
        if (!p->is_string()) Fail(file, path, "\"prefab\" must be a file name");
        GameObject* templ = nullptr;
        try {
            templ = ctx.LoadPrefab(p->get<std::string>());
        } catch (const LoadFailure&) {
            throw;
        } catch (const DataError& e) {
            Fail(file, path, e.what());
        }
        // The loaded object is the shared template, so everything below must change the clone;
        // patching templ itself would alter later instances.
        tree = CloneTree(*templ);
        // An instance without a name of its own goes by the template's root name, and the path for
        // messages and children follows it.
        if (name.empty()) path = JoinPath(parentPath, tree.root->name);
        ApplyObjectKeys(*tree.root, desc, ctx, file, path);
        if (auto o = desc.find("overrides"); o != desc.end()) {
            if (!o->is_object()) Fail(file, path, "\"overrides\" must be an object");
            // The library keeps keys sorted, so "Body" is patched before "Body/Door", and each
            // path is looked up after the earlier patches have been applied.
            for (auto& [childPath, patch] : o->items()) {
                GameObject* target = tree.root;
                if (!childPath.empty() && childPath != ".") {
                    Transform* t = tree.root->transform()->Find(childPath);
                    if (!t) Fail(file, path, "override of missing child '" + childPath + "'");
                    target = t->gameObject();
                }
                ApplyPatch(*target, patch, ctx, file, target == tree.root ? path : path + "/" + childPath);
            }
        }
        // Added after the overrides, so at the root those reach the template's components and not
        // the ones listed here.
        if (auto c = desc.find("components"); c != desc.end()) AddComponents(*tree.root, *c, ctx, file, path);
    } else {
        if (desc.contains("overrides")) Fail(file, path, "\"overrides\" needs a \"prefab\"");
        tree.Make(name.empty() ? "GameObject" : name, nullptr);
        ApplyObjectKeys(*tree.root, desc, ctx, file, path);
        if (auto c = desc.find("components"); c != desc.end()) AddComponents(*tree.root, *c, ctx, file, path);
    }
    // Checked here because BuildObjectTree walks the children without testing their type.
    if (auto ch = desc.find("children"); ch != desc.end() && !ch->is_array())
        Fail(file, path, "\"children\" must be an array");
    return tree;
}

}  // namespace

// Depth first with a stack of its own, so that no chain of children, however long, can exhaust the
// thread's stack; objects come out in the same order as a recursive walk gives.
ObjectTree BuildObjectTree(const nlohmann::json& desc, ReadContext& ctx, const std::string& file,
                           const std::string& parentPath) {
    // Holds a pointer into the caller's JSON, which must stay alive and unchanged during the
    // build. A null parent marks the root.
    struct Pending {
        const nlohmann::json* desc;
        GameObject* parent;
        std::string parentPath;
    };
    ObjectTree tree;
    std::vector<Pending> stack{{&desc, nullptr, parentPath}};
    while (!stack.empty()) {
        // Taken out of the stack before children are pushed, since push_back may reallocate and
        // would leave a reference to the old entry dangling.
        Pending next = std::move(stack.back());
        stack.pop_back();
        std::string path;
        ObjectTree node = BuildOneObject(*next.desc, ctx, file, next.parentPath, path);
        // Saved before the tree is moved away; the object stays at its address when ownership
        // passes on, so it can serve as the children's parent.
        GameObject* root = node.root;
        tree.Graft(std::move(node), next.parent);
        if (auto ch = next.desc->find("children"); ch != next.desc->end()) {
            // Pushed in reverse so that the first child is popped first: for children A and B, A
            // and everything below it are built before B. On a prefab instance these come in
            // addition to the children cloned from the template.
            for (auto it = ch->rbegin(); it != ch->rend(); ++it) stack.push_back({&*it, root, path});
        }
    }
    return tree;
}

// Reports failure through out.error instead of throwing, and checks only that the text is JSON.
// Whether it describes a scene is decided by BuildScene, or by BuildObjectTree for a prefab.
ParsedSceneFile ParseSceneFile(const std::string& relPath, const std::string& fullPath) {
    ParsedSceneFile out;
    out.relPath = relPath;
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        out.error = relPath + ": cannot be read";
        return out;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (auto j = ParseJson(ss.str(), error)) {
        out.json = std::move(*j);
    } else {
        out.error = relPath + ": " + error;
    }
    return out;
}

// The engine reads scene files through these two.
[[maybe_unused]] static const bool sceneFilesInstalled =
    (SceneFiles::Install(&ParseSceneFile, &BuildScene), true);

BuiltScene BuildScene(const ParsedSceneFile& file) {
    // The message already starts with the path, so it is thrown as it is rather than through Fail.
    if (!file.error.empty()) throw LoadFailure(file.error);
    const nlohmann::json& j = file.json;
    const std::string& f = file.relPath;
    if (!j.is_object()) Fail(f, "", "a scene file must be a JSON object");
    for (auto& [k, v] : j.items()) {
        if (k != "name" && k != "buildIndex" && k != "objects") Fail(f, "", "unknown key '" + k + "'");
    }
    BuiltScene scene;
    if (!j.contains("name") || !j["name"].is_string()) Fail(f, "", "a scene needs a \"name\"");
    scene.name = j["name"].get<std::string>();
    if (j.contains("buildIndex")) {
        if (!j["buildIndex"].is_number_integer() || !std::in_range<int>(j["buildIndex"].get<std::int64_t>()))
            Fail(f, "", "\"buildIndex\" must be an integer");
        scene.buildIndex = j["buildIndex"].get<int>();
    }
    FileContext ctx(f, false);
    // A scene without "objects" is valid and simply has no roots.
    if (auto o = j.find("objects"); o != j.end()) {
        if (!o->is_array()) Fail(f, "", "\"objects\" must be an array");
        for (const auto& desc : *o) {
            // scene.roots may move its trees as it grows, but the objects keep their addresses, so
            // the pointers in ctx.roots and in waiting fix-ups stay valid.
            scene.roots.push_back(BuildObjectTree(desc, ctx, f, ""));
            ctx.roots.push_back(scene.roots.back().root);
        }
    }
    // Runs after the last root is built, so an object may refer to one that appears later in the
    // file.
    ctx.RunFixups();
    return scene;
}

// ----- prefabs -----

PrefabStore::PrefabStore() = default;
PrefabStore::~PrefabStore() = default;

PrefabStore& PrefabStore::Get() {
    return Engine::Get().Service<PrefabStore>();
}

// Destroys the template objects, so pointers obtained from Load must not be used after this.
void PrefabStore::OnEngineShutdown() {
    templates_.clear();
}

// Returns the root of the shared template, the same pointer on each call with the same path. The
// store keeps ownership, and code that wants an instance must clone it.
GameObject* PrefabStore::Load(const std::string& relPath) {
    if (auto it = templates_.find(relPath); it != templates_.end()) return it->second.root;
    // loading_ holds the prefabs still being built. If A contains B and B contains A, building B
    // asks for A, which isn't in templates_ yet but is found here; without this test the two would
    // load each other without end. A component field that refers to its own prefab ends here too.
    if (loading_.count(relPath)) throw DataError("prefab '" + relPath + "' contains itself");
    // Each nested prefab is a further recursive call to Load, so the number of open entries is the
    // current depth, and limiting it limits the stack used.
    if (loading_.size() >= kMaxPrefabNesting)
        throw DataError("prefabs nested more than " + std::to_string(kMaxPrefabNesting) + " deep at '" +
                        relPath + "'");
    const ParsedSceneFile parsed = ParseSceneFile(relPath, AssetFullPath(relPath));
    if (!parsed.error.empty()) throw LoadFailure(parsed.error);
    loading_.insert(relPath);
    try {
        FileContext ctx(relPath, true);
        ObjectTree tree = BuildObjectTree(parsed.json, ctx, relPath, "");
        // The root is known only once the tree is built, and the fix-ups need it to find paths
        // within the prefab.
        ctx.roots.push_back(tree.root);
        ctx.RunFixups();
        loading_.erase(relPath);
        // Read before the move; the map takes over ownership while the object stays where it is.
        GameObject* root = tree.root;
        templates_.emplace(relPath, std::move(tree));
        return root;
    } catch (...) {
        // Without this, a later attempt to load the same prefab would be reported as one that
        // contains itself, hiding the real fault.
        loading_.erase(relPath);
        throw;
    }
}

// Compares addresses with every object of every template, children included, so the cost grows
// with all loaded prefabs. Clones have their own addresses and give false.
bool PrefabStore::IsTemplate(const GameObject* go) const {
    for (const auto& [path, tree] : templates_) {
        for (const auto& o : tree.owned) {
            if (o.get() == go) return true;
        }
    }
    return false;
}

// ----- shared references and assets -----

GameObject* ResolveRefTarget(const nlohmann::json& j, ReadContext& ctx) {
    if (auto p = j.find("prefab"); p != j.end()) {
        if (!p->is_string()) throw DataError("\"prefab\" must be a file name");
        // This is the template's root itself, not an instance, so the reference leads to an object
        // outside the scene.
        return ctx.LoadPrefab(p->get<std::string>());
    }
    // The caller has already made sure that "ref" exists when "prefab" doesn't.
    const auto& r = j["ref"];
    if (!r.is_string()) throw DataError("\"ref\" must be an object path");
    GameObject* go = ctx.FindObject(r.get<std::string>());
    if (!go) throw DataError("dangling reference '" + r.get<std::string>() + "'");
    return go;
}

// A component is written as the path of its object, and the field's type picks the component again
// on reading. Null gives an empty path, because dynamic_cast passes null through.
std::string RefPath(const Object* target) {
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->Path();
    if (auto* c = dynamic_cast<const Component*>(target)) return c->gameObject()->Path();
    return {};
}

namespace {
// Assets loaded by path, the engine's: emptied as the engine goes, like the prefab templates.
struct AssetCache : EngineService {
    std::unordered_map<std::string, std::shared_ptr<void>> assets;
    // Drops only the cache's share of each asset; one still held elsewhere lives on until its last
    // holder lets go.
    void OnEngineShutdown() override { assets.clear(); }
};

// Null when no engine exists, so that lookups and clearing then do nothing instead of reaching for
// it. CacheAsset doesn't come this way and needs a live engine.
AssetCache* FindAssetCache() {
    return Engine::Exists() ? Engine::Get().FindService<AssetCache>() : nullptr;
}
}  // namespace

std::string AssetFullPath(const std::string& relative) {
    const std::filesystem::path p(relative);
    // A test of the text alone: ".." is refused anywhere, even within a file name such as
    // "a..b.wav".
    if (p.is_absolute() || relative.find("..") != std::string::npos) {
        throw DataError("asset path '" + relative + "' must stay inside the assets folder");
    }
    return Engine::Get().assetRoot() + "/" + relative;
}

std::shared_ptr<void> CachedAsset(const std::string& key) {
    AssetCache* cache = FindAssetCache();
    if (!cache) return nullptr;
    auto it = cache->assets.find(key);
    return it == cache->assets.end() ? nullptr : it->second;
}

// An entry already under the key is replaced.
void CacheAsset(const std::string& key, std::shared_ptr<void> asset) {
    Engine::Get().Service<AssetCache>().assets[key] = std::move(asset);
}

std::string AssetPathOf(const void* asset) {
    auto p = CachedAsset("@path:" + std::to_string(reinterpret_cast<std::uintptr_t>(asset)));
    // The cast holds because LoadAsset stores a std::string under each "@path:" key. An address
    // without an entry gives an empty path.
    return p ? *static_cast<std::string*>(p.get()) : std::string();
}

// Assets and their recorded paths go together. Objects still using an asset keep it, while the
// next LoadAsset reads the file again and makes a separate one.
void ClearAssetCache() {
    if (AssetCache* cache = FindAssetCache()) cache->assets.clear();
}

// ----- records and data assets -----

void ReadFields(const std::vector<FieldInfo>& fields, void* obj, const nlohmann::json& j, ReadContext& ctx,
                std::string_view typeName, std::span<const std::string_view> ignored) {
    if (!j.is_object())
        throw DataError("expected an object for " + std::string(typeName) + ", got " + JsonExcerpt(j));
    // Kept so that each key extends the same starting place: from "Car: Motor.gears", the key
    // "ratio" gives "Car: Motor.gears.ratio", and the next key starts from base again.
    const std::string base = ctx.where;
    for (auto& [k, v] : j.items()) {
        bool skip = false;
        for (auto ig : ignored) skip = skip || ig == k;
        if (skip) continue;
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields) {
            // The search doesn't stop at a match, so if two fields share a name the later one is
            // used.
            if (fi.name == k) f = &fi;
        }
        if (!f) throw DataError("no field '" + k + "'");
        ctx.where = base + "." + k;
        try {
            f->read(obj, v, ctx);
        } catch (const DataError& e) {
            // Puts the place back before passing the error on with this key in front, so a fault
            // two records deep reads like "engine: power: expected a number, got ...".
            ctx.where = base;
            throw DataError(k + ": " + e.what());
        }
    }
    ctx.where = base;
}

void FieldTraits<Color>::Read(const nlohmann::json& j, Color& v, ReadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Seven characters are # and three pairs of hex digits; nine add a pair for alpha.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            auto hex = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            try {
                // The pairs start at 1, 3, 5 and 7, and each is divided by 255: "#FF8000" gives
                // 1.0, about 0.502 and 0, with alpha 1 because there is no fourth pair. If stoi
                // finds no number it throws, and the empty catch leads on to the common message
                // below.
                v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (const std::exception&) {
            }
        }
        throw DataError("expected a colour like \"#RRGGBB\", got " + JsonExcerpt(j));
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw DataError("expected a colour, got " + JsonExcerpt(j));
    // Starts at 1 so that a list of three leaves alpha opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw DataError("expected a colour, got " + JsonExcerpt(j));
        c[i] = CheckedNumber<float>(j[i]);
    }
    v = {c[0], c[1], c[2], c[3]};
}

// Reached when LoadAsset runs the fix-ups, inside its try block, so the message gets the asset's
// file name in front.
GameObject* AssetReadContext::FindObject(const std::string&) {
    throw DataError("data assets can't reference scene objects");
}
GameObject* AssetReadContext::LoadPrefab(const std::string& path) {
    return PrefabStore::Get().Load(path);
}

// Turns the error text of ReadJsonFileText into a DataError, which is what asset loaders are
// expected to throw.
nlohmann::json ReadJsonFile(const std::string& fullPath) {
    std::string error;
    auto j = ReadJsonFileText(fullPath, error);
    if (!j) throw DataError(error);
    // The explicit move matters: returning *j would copy the whole tree, since it isn't itself a
    // local variable.
    return std::move(*j);
}

}  // namespace platform
