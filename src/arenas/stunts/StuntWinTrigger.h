#pragma once
// A stunt's win gate: it wins the stunt only for a player who comes in on the side its forward axis points
// to and leaves on the other.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class PlayableStunt;

class StuntWinTrigger : public platform::Component {
public:
    platform::Ref<PlayableStunt> playableStunt;
    bool isEntered = false;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Fields(platform::FieldList<StuntWinTrigger>& f);

private:
    // The side of the gate a position is on: > 0 ahead of it.
    float Side(const platform::Collider& other) const;
};

}  // namespace game
