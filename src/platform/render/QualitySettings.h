#pragma once
// The engine's quality levels (assets/settings/Quality.json): how far the renderer draws, where its fog
// lies, how finely the light is worked out, and how soon distant things lose their detail. Level 0 is the
// cheapest. The level in force is global for the run; the game chooses it (its settings screen) and the
// renderer reads it each frame.
#include <string>
#include <vector>

namespace platform {

struct QualityLevel {
    std::string name;
    // Nothing further than this is drawn (the camera's own far plane still applies when nearer).
    float drawDistance = 1000;
    // The scene's fog is moved nearer to these when it lies further, so the world fades out before the
    // draw distance cuts it off.
    float fogStartDistance = 150;
    float fogEndDistance = 1000;
    // Distances are taken this many times longer when the detail of round shapes is chosen (1: as built).
    float detailDistanceScale = 1;
    // Each triangle of the merged world takes the light of one corner instead of blending its corners'
    // (coarser light on round shapes, three values fewer for the rasteriser per pixel; fog stays per pixel).
    bool flatShading = false;
};

class QualitySettings {
public:
    // The levels, loaded from the settings file on first use (the built-in table if it can't be read).
    static const std::vector<QualityLevel>& levels();
    static int levelCount() { return static_cast<int>(levels().size()); }
    // The level in force; the highest until one is set.
    static int GetQualityLevel();
    // Clamped to the levels there are (a value outside is logged).
    static void SetQualityLevel(int level);
    static const QualityLevel& Current();

    // Reads a table ({"levels": [{...}, ...]}); entries left out keep the QualityLevel defaults. An
    // unreadable file or an empty table gives the built-in levels, logged.
    static std::vector<QualityLevel> Load(const std::string& fullPath);
    static std::vector<QualityLevel> BuiltIn();
    // Replaces the table (tests); the level in force is clamped to it.
    static void Override(std::vector<QualityLevel> table);
    static void ResetToFile();

    // The fog range a level leaves of the scene's: (start, end), end never before start.
    static std::pair<float, float> FogRange(const QualityLevel& level, float sceneStart, float sceneEnd);
};

}  // namespace platform
