#pragma once
// Shared designer data assets: one JSON file per asset, {"type": "Name", ...fields}, loaded once per path.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {

// Reads an asset's fields; only prefab references and assets can be named inside.
class AssetReadContext : public ReadContext {
public:
    GameObject* FindObject(const std::string& path) override;
    GameObject* LoadPrefab(const std::string& path) override;
};

nlohmann::json ReadJsonFile(const std::string& fullPath);  // throws DataError

template <class T>
class DataAssetOf : public Object {
public:
    static std::shared_ptr<T> LoadAsset(const std::string& fullPath) {
        const nlohmann::json j = ReadJsonFile(fullPath);
        auto asset = std::make_shared<T>();
        AssetReadContext ctx;
        try {
            static const std::vector<FieldInfo> fields = CollectFields<T>();
            static constexpr std::string_view ignored[] = {"type"};
            ReadFields(fields, asset.get(), j, ctx, "asset", ignored);
            for (auto& f : ctx.fixups) f.run();
        } catch (const DataError& e) {
            throw DataError(fullPath + ": " + e.what());
        }
        return asset;
    }
};

}  // namespace platform
