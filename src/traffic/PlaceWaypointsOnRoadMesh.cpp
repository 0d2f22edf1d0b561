/*
 * Registers the component and ties its mesh and its spacing, 10 unless the data gives another, to
 * their names in the data.
 */
#include "traffic/PlaceWaypointsOnRoadMesh.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Mesh.h"

namespace game {

using namespace platform;

void PlaceWaypointsOnRoadMesh::Fields(FieldList<PlaceWaypointsOnRoadMesh>& f) {
    f("meshFilter", &PlaceWaypointsOnRoadMesh::meshFilter);
    f("distanceBetweenWaypoints", &PlaceWaypointsOnRoadMesh::distanceBetweenWaypoints);
}
CD_COMPONENT(PlaceWaypointsOnRoadMesh);

}  // namespace game
