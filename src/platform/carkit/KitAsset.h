#pragma once
// One kit-wide settings asset of the car-physics kit: the one a test set, or the file loaded through the
// running engine's asset cache. Loaded per engine, so that the materials it compares by identity and the
// templates it clones belong to the engine that uses them (and die with it).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Fields.h"

namespace platform {

template <class T>
class KitAsset {
public:
    explicit KitAsset(std::string relPath) : rel_(std::move(relPath)) {}

    // The asset; a missing file logs a warning and a broken one an error once per engine, and both give
    // the type's defaults.
    T& Get() {
        if (set_) return *set_;
        if (std::shared_ptr<T> p = loaded_.lock()) return *p;
        if (!Engine::Exists()) {
            if (!detached_) detached_ = std::make_shared<T>();
            return *detached_;
        }
        std::shared_ptr<T> p;
        try {
            if (std::filesystem::exists(AssetFullPath(rel_))) {
                p = ::platform::LoadAsset<T>(rel_);
            } else {
                Log::Warning("{} not found; using the built-in defaults", rel_);
            }
        } catch (const std::exception& e) {
            Log::Error("{}; using the built-in defaults", e.what());
        }
        if (!p) {
            p = std::make_shared<T>();
            CacheAsset(std::string(typeid(T).name()) + ":" + rel_, p);  // kept, and reported once
        }
        loaded_ = p;
        return *p;
    }
    // A test's own asset in place of the file; nullptr goes back to the file.
    void Set(std::shared_ptr<T> asset) { set_ = std::move(asset); }

private:
    std::string rel_;
    std::shared_ptr<T> set_;
    std::weak_ptr<T> loaded_;
    std::shared_ptr<T> detached_;  // used while no engine runs
};

}  // namespace platform
