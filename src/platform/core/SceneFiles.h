#pragma once
// What the engine needs of scene files without knowing their format: a file read and parsed (on a worker
// thread), then its objects built (on the main thread). The data layer's scene loader installs the two
// steps before main (platform/data/SceneLoader.cpp).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/ObjectTree.h"

namespace platform {

struct ParsedSceneFile {
    std::string relPath;
    nlohmann::json json;
    std::string error;
};

struct BuiltScene {
    std::string name;
    int buildIndex = -1;
    std::vector<ObjectTree> roots;
};

class SceneFiles {
public:
    using Parser = ParsedSceneFile (*)(const std::string& relPath, const std::string& fullPath);
    using Builder = BuiltScene (*)(const ParsedSceneFile& file);

    static void Install(Parser parse, Builder build);
    // Reads and parses a file; safe on a worker thread. Without a reader installed, the error says so.
    static ParsedSceneFile Parse(const std::string& relPath, const std::string& fullPath);
    // Builds every object of a parsed file. Throws DataError with the whole message.
    static BuiltScene Build(const ParsedSceneFile& file);
};

}  // namespace platform
