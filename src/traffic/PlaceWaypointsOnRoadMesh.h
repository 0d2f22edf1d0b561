#pragma once
// The settings of the designer tool that lays waypoints along a road mesh; nothing runs in the game.
#include <memory>

#include "platform/core/Component.h"

namespace platform {
class Mesh;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class PlaceWaypointsOnRoadMesh : public platform::Component {
public:
    std::shared_ptr<platform::Mesh> meshFilter;
    int distanceBetweenWaypoints = 10;

    static void Fields(platform::FieldList<PlaceWaypointsOnRoadMesh>& f);
};

}  // namespace game
