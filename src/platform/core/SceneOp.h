#pragma once
// A queued scene load or unload (engine-internal).
#include <future>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneFiles.h"

namespace platform {

struct Engine::SceneOp {
    enum Kind { Load, Unload } kind;
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    std::string path;
    std::future<ParsedSceneFile> parsed;
};

}  // namespace platform
