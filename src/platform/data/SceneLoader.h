#pragma once
// Reading scene and prefab files into object trees. A bad file gives one error naming the file, the object
// path and the field; nothing half-built ever reaches the world.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ObjectTree.h"
#include "platform/core/SceneFiles.h"
#include "platform/data/Fields.h"

namespace platform {

// Reads and parses a file; safe on a worker thread (touches no engine state).
ParsedSceneFile ParseSceneFile(const std::string& relPath, const std::string& fullPath);

// Builds every object of a parsed scene file. Throws DataError with the whole message.
BuiltScene BuildScene(const ParsedSceneFile& file);

// Prefab templates: loaded once per path, kept outside every scene, cloned by Instantiate; the engine's,
// let go of with its objects (PrefabStore::Get()).
class PrefabStore : public EngineService {
public:
    // Prefabs placed inside prefabs, file within file; the game's data goes two deep.
    static constexpr std::size_t kMaxPrefabNesting = 16;
    PrefabStore();
    ~PrefabStore();
    // The template's root; throws DataError.
    GameObject* Load(const std::string& relPath);
    bool IsTemplate(const GameObject* go) const;
    static PrefabStore& Get();
    void OnEngineShutdown() override;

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
