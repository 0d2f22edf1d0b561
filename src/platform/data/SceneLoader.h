#pragma once
// Reading scene and prefab files into object trees. A bad file gives one error naming the file, the object
// path and the field; nothing half-built ever reaches the world.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ObjectTree.h"
#include "platform/data/Fields.h"

namespace platform {

struct ParsedSceneFile {
    std::string relPath;
    nlohmann::json json;
    std::string error;
};

// Reads and parses a file; safe on a worker thread (touches no engine state).
ParsedSceneFile ParseSceneFile(const std::string& relPath, const std::string& fullPath);

struct BuiltScene {
    std::string name;
    int buildIndex = -1;
    std::vector<ObjectTree> roots;
};

// Builds every object of a parsed scene file. Throws DataError with the whole message.
BuiltScene BuildScene(const ParsedSceneFile& file);

// Prefab templates: loaded once per path, kept outside every scene, cloned by Instantiate.
class PrefabStore {
public:
    PrefabStore();
    ~PrefabStore();
    // The template's root; throws DataError.
    GameObject* Load(const std::string& relPath);
    bool IsTemplate(const GameObject* go) const;

private:
    std::map<std::string, ObjectTree> templates_;
    std::set<std::string> loading_;
};

void ClearAssetCache();

// Reads the object description grammar shared by scenes and prefabs: {"name", "tag", "layer", "active",
// "position", "rotation", "scale", "components": [...], "children": [...]} or a prefab instance {"prefab":
// file, ..., "overrides": {"child/path": {...}}}.
ObjectTree BuildObjectTree(const nlohmann::json& desc, ReadContext& ctx, const std::string& file,
                           const std::string& parentPath);

}  // namespace platform
