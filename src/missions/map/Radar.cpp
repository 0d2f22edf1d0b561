/*
 * Gathers the positions of the tracked objects each frame, passes them to the calculator and logs
 * the results.
 */
#include "missions/map/Radar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

CD_COMPONENT(Radar);

void Radar::Fields(FieldList<Radar>& f) {
    f("player", &Radar::player);
    f("objectsToTrack", &Radar::objectsToTrack);
}

void Radar::Update() {
    std::vector<Vec3> positions;
    positions.reserve(objectsToTrack.size());
    for (const auto& o : objectsToTrack) {
        // Empty references are left out rather than counted as the origin, which would pull the
        // centre towards it.
        if (o) positions.push_back(o->transform()->position());
    }
    // The centre has to be worked out first, since the distance is measured from it.
    centerPosition = radarCalculator.CalculateCenterPosition(positions);
    maxDistance = radarCalculator.CalculateMaxDistance(centerPosition, positions);
    Log::Debug("Center position: ({:.2f}, {:.2f}, {:.2f})", centerPosition.x, centerPosition.y,
               centerPosition.z);
    Log::Debug("Max Distance: {}", maxDistance);
}

}  // namespace game
