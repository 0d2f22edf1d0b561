#pragma once
// An officer's patrol brain: the character kit's patrol AI that also stands down when the player is
// arrested (it stops hunting the player and switches itself off in its next frame).
#include "platform/kit/ai/KitPatrolAI.h"

namespace game {

class PolicePatrolAI : public platform::KitPatrolAI {
public:
    void OnArrested();

    void Start() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<PolicePatrolAI>& f);

private:
    bool listening_ = false;
};

}  // namespace game
