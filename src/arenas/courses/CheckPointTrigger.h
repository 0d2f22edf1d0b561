#pragma once
// One checkpoint of a course: riding in on a bike takes it, arriving any other way only shows the
// "bikes only" notice.
#include <cstdint>

#include "arenas/courses/CourseTrigger.h"

namespace game {

class CheckPointTrigger : public CourseTrigger {
public:
    std::int32_t id = 0;  // its index in the course's checkpoints

    static void Fields(platform::FieldList<CheckPointTrigger>& f);

protected:
    void OnBike(DriveVehicles& driveVehicles) override;
};

}  // namespace game
