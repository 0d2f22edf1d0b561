#pragma once
// The ground's exit zone: the player driving into it is asked whether to leave, once per entry.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class FootBallMission;

class ExitGround : public platform::Component {
public:
    platform::Ref<FootBallMission> footBallMission;
    bool isEntered = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Fields(platform::FieldList<ExitGround>& f);
};

}  // namespace game
