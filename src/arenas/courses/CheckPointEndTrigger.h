#pragma once
// The finish of a course: riding in on a bike pays the price through the win effect and ends the course.
#include <cstdint>

#include "arenas/courses/CourseTrigger.h"

namespace game {

class CheckPointEndTrigger : public CourseTrigger {
public:
    static constexpr float kRateDelay = 3;
    std::int32_t price = 0;

    static void Fields(platform::FieldList<CheckPointEndTrigger>& f);

protected:
    void OnBike(DriveVehicles& driveVehicles) override;
};

}  // namespace game
