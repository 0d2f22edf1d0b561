#pragma once
// The entrance of an activity: while the player is inside it keeps the activity's "no suitable vehicle"
// warning up to date, and it shows the offer once per entry. The activity is the component implementing
// IBeginStunt on the object two levels up (the zone's parent's parent).
#include "arenas/IBeginStunt.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class BeginStunt : public platform::Component {
public:
    bool isEntered = false;
    // The activity is for bikes: any vehicle will do. Without it any vehicle but a bike.
    bool twoWheeler = false;

    // The activity found before the first frame, or nullptr.
    IBeginStunt* playableStunt() const;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    static void Fields(platform::FieldList<BeginStunt>& f);

private:
    // The component that implements the activity; kept as a component so that it reads absent once gone.
    platform::Ref<platform::Component> playableStunt_;
};

}  // namespace game
