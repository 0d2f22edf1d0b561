#include "platform/core/SceneFiles.h"

#include "platform/core/FieldList.h"

namespace platform {

namespace {
// Set during static initialisation and only read afterwards; plain pointers are zero before any of it.
SceneFiles::Parser g_parse = nullptr;
SceneFiles::Builder g_build = nullptr;
}  // namespace

void SceneFiles::Install(Parser parse, Builder build) {
    g_parse = parse;
    g_build = build;
}

ParsedSceneFile SceneFiles::Parse(const std::string& relPath, const std::string& fullPath) {
    if (!g_parse) return {relPath, {}, relPath + ": no scene file reader is installed"};
    return g_parse(relPath, fullPath);
}

BuiltScene SceneFiles::Build(const ParsedSceneFile& file) {
    if (!g_build) throw DataError(file.relPath + ": no scene file reader is installed");
    return g_build(file);
}

}  // namespace platform
