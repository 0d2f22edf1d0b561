#pragma once
// Fills the pavements with walking people once, when the city starts: a fixed number of pedestrians
// spread along each walking path, each handed to the character kit's walking brain. A pedestrian that is
// hurt turns on the player for the rest of its life. Afterwards one pedestrian at a time is checked in a
// slow cycle: far ones are hidden, near ones shown again; dead ones stay dead.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class GameObject;
class KitHealth;
class KitWaypointPath;
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

// How many pedestrians one quality level puts on each walking path.
struct PopulationSettings {
    std::string graphics;
    int CountPerWayPath = 0;
    static void Fields(platform::FieldList<PopulationSettings>& f);
};

class PopulationManager : public platform::Component {
public:
    // Templates, each with a KitCharacter, a KitHealth and a KitCharacterAI.
    std::vector<platform::Ref<platform::GameObject>> npcAi;
    std::vector<platform::Ref<platform::KitWaypointPath>> waypointPaths;
    std::vector<platform::Ref<platform::KitHealth>> Npc;         // every pedestrian made, in creation order
    std::vector<::game::PopulationSettings> PopulationSettings;  // one entry per quality level 0..3
    int countPerWayPath = 0;
    platform::Ref<platform::GameObject> playerPosition;
    float distanceAppear = 50;
    float timeStep = 0.3f;

    void SetupSettings();
    void SpawnNpc(platform::Transform* spawnPosition, platform::KitWaypointPath* waypointPath,
                  int currentWayPointToFollow);
    platform::Sequence NpcChecking();

    void Start() override;
    static void Fields(platform::FieldList<PopulationManager>& f);
};

}  // namespace game
