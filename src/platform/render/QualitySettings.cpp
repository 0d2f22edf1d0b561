/*
 * Keeps one process-wide table of quality levels and the index of the chosen one. levels() fills
 * the table on first use, from the settings file if an engine exists, and Current picks its entry
 * by the index, which is fitted to the table at each read. Override replaces the table and leaves
 * the index alone; ResetToFile drops both, so the next levels() call loads again.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataAsset.h"

namespace platform {

namespace {
// No value means not loaded yet. Load and Override both replace an empty list with the built-in
// one, so a stored table has at least one level.
std::optional<std::vector<QualityLevel>>& Table() {
    static std::optional<std::vector<QualityLevel>> table;
    return table;
}
// -1: none set, the highest applies.
int& Level() {
    static int level = -1;
    return level;
}

// A missing key keeps the fallback; a wrong type or a value below least throws, which makes Load
// give up the whole file.
float Positive(const nlohmann::json& j, const char* key, float fallback, float least) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number() || j[key].get<float>() < least) {
        throw DataError(std::string(key) + ": expected a number of at least " + std::to_string(least));
    }
    return j[key].get<float>();
}
}  // namespace

std::vector<QualityLevel> QualitySettings::BuiltIn() {
    return {
        {"Low", 80, 30, 80, 3, true},
        {"Medium", 200, 80, 200, 2, false},
        {"High", 400, 150, 400, 1, false},
        {"Ultra", 1000, 150, 1000, 1, false},
    };
}

std::vector<QualityLevel> QualitySettings::Load(const std::string& fullPath) {
    std::vector<QualityLevel> out;
    try {
        const nlohmann::json j = ReadJsonFile(fullPath);
        if (!j.contains("levels") || !j["levels"].is_array()) throw DataError("expected a \"levels\" list");
        for (const auto& e : j["levels"]) {
            if (!e.is_object())
                throw DataError("level " + std::to_string(out.size()) + ": expected an object");
            QualityLevel q;
            // An unnamed level is called after its index, so the third one becomes "Level 2".
            q.name = e.value("name", "Level " + std::to_string(out.size()));
            q.drawDistance = Positive(e, "drawDistance", q.drawDistance, 1);
            q.fogStartDistance = Positive(e, "fogStartDistance", q.fogStartDistance, 0);
            q.fogEndDistance = Positive(e, "fogEndDistance", q.fogEndDistance, 0);
            q.detailDistanceScale = Positive(e, "detailDistanceScale", q.detailDistanceScale, 0.01f);
            if (e.contains("flatShading")) {
                if (!e["flatShading"].is_boolean()) throw DataError("flatShading: expected true or false");
                q.flatShading = e["flatShading"].get<bool>();
            }
            out.push_back(q);
        }
    } catch (const std::exception& e) {
        // One bad entry also discards the levels read before it, so file and built-in levels are
        // never mixed.
        Log::Error("quality levels: {}: {}; the built-in levels apply", fullPath, e.what());
        return BuiltIn();
    }
    if (out.empty()) {
        Log::Error("quality levels: {} lists no level; the built-in levels apply", fullPath);
        return BuiltIn();
    }
    return out;
}

const std::vector<QualityLevel>& QualitySettings::levels() {
    if (Table()) return *Table();
    // The settings file lies under the running engine's assets; before one exists the built-in table
    // answers, and the file is read once there is one.
    if (!Engine::Exists()) {
        // Held apart from Table(): stored there, it would satisfy the check above and keep the
        // file from being read later.
        static const std::vector<QualityLevel> builtIn = BuiltIn();
        return builtIn;
    }
    // The fallback after a failed load is stored too, so the file isn't tried and the error logged
    // on each call.
    Table() = Load(AssetFullPath("settings/Quality.json"));
    return *Table();
}

int QualitySettings::GetQualityLevel() {
    const int count = levelCount();
    // With four levels and none set this gives 3; a stored 3 reads as 1 while a table of two
    // applies.
    return Level() < 0 ? count - 1 : std::min(Level(), count - 1);
}

void QualitySettings::SetQualityLevel(int level) {
    const int count = levelCount();
    if (level < 0 || level >= count) {
        Log::Warning("quality level {} does not exist (0..{}); {} is used", level, count - 1,
                     std::clamp(level, 0, count - 1));
    }
    Level() = std::clamp(level, 0, count - 1);
}

const QualityLevel& QualitySettings::Current() {
    // The reference points into the table, so it must not be held across Override or ResetToFile.
    return levels()[static_cast<std::size_t>(GetQualityLevel())];
}

void QualitySettings::Override(std::vector<QualityLevel> table) {
    if (table.empty()) table = BuiltIn();
    Table() = std::move(table);
}

void QualitySettings::ResetToFile() {
    Table().reset();
    Level() = -1;
}

std::pair<float, float> QualitySettings::FogRange(const QualityLevel& level, float sceneStart,
                                                  float sceneEnd) {
    const float end = std::min(sceneEnd, level.fogEndDistance);
    // Including end keeps start from passing it: a scene range of 100 to 60 with level limits 80
    // and 200 gives 60 to 60.
    const float start = std::min({sceneStart, level.fogStartDistance, end});
    return {start, end};
}

}  // namespace platform
