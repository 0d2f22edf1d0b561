#pragma once
// A measuring aid: every frame, the centre and the spread of the tracked objects, written to the debug
// log. It has no effect on play.
#include <vector>

#include "missions/map/RadarCalculator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class Radar : public platform::Component {
public:
    platform::Ref<platform::GameObject> player;  // not read
    std::vector<platform::Ref<platform::GameObject>> objectsToTrack;
    platform::Vec3 centerPosition{0};
    float maxDistance = 0;
    RadarCalculator radarCalculator;

    void Update() override;
    static void Fields(platform::FieldList<Radar>& f);
};

}  // namespace game
