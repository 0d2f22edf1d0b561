// Scene and prefab files over arbitrary bytes: parsing, every field reader, prefab instances with
// overrides, references and data assets. Nothing is adopted into the world, so no component runs.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string rel = fuzz::WriteInput("input.json", text);
    try {
        platform::BuiltScene scene =
            platform::BuildScene(platform::ParseSceneFile(rel, (fuzz::AssetRoot() / rel).string()));
    } catch (const platform::DataError&) {
    }
    // The same bytes as a prefab file, in a store of its own so that nothing is kept between inputs.
    platform::PrefabStore store;
    try {
        store.Load(rel);
    } catch (const platform::DataError&) {
    }
    fuzz::ForgetLogs();
    return 0;
}
