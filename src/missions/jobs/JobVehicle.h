#pragma once
// A vehicle that carries passengers: the seated models, one per seat and hidden at rest, and the places
// where people appear when they get out.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class JobVehicle : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> passengers;
    std::vector<platform::Ref<platform::Transform>> spawnPositions;

    // Shows or hides one seated model; seats the vehicle does not have are ignored.
    void SetPassenger(int index, bool active);
    bool IsSeatShown(int index) const;
    void HideAll();

    void Start() override;
    static void Fields(platform::FieldList<JobVehicle>& f);
};

}  // namespace game
