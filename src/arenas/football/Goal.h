#pragma once
// A goal's volume: the ball entering it scores for the side of the car that touched the ball last,
// whichever goal it is.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class FootBallMission;

class Goal : public platform::Component {
public:
    platform::Ref<FootBallMission> footBallMission;

    void OnTriggerEnter(platform::Collider& other) override;
    static void Fields(platform::FieldList<Goal>& f);
};

}  // namespace game
