/*
 * Recognises a one-way pass through the gate from two trigger events. Entering from the front sets
 * isEntered, and leaving at the back with it set reports the win to the stunt.
 */
#include "arenas/stunts/StuntWinTrigger.h"

#include <glm/geometric.hpp>

#include "arenas/stunts/PlayableStunt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void StuntWinTrigger::Fields(FieldList<StuntWinTrigger>& f) {
    f("playableStunt", &StuntWinTrigger::playableStunt);
    f("isEntered", &StuntWinTrigger::isEntered);
}
CD_COMPONENT(StuntWinTrigger);

void StuntWinTrigger::Awake() {
    // When the gate has a parent, the stunt found there replaces the assigned one.
    if (const Transform* parent = transform()->parent())
        playableStunt = parent->gameObject()->GetComponent<PlayableStunt>();
}

float StuntWinTrigger::Side(const Collider& other) const {
    const Vec3 d = other.transform()->position() - transform()->position();
    const float len = glm::length(d);
    // Too near the centre to give a direction; 0 is neither front nor back, so neither handler
    // acts on it.
    if (len < 1e-5f) return 0;
    // The cosine of the angle to the forward axis: 1 straight ahead, -1 straight behind.
    return glm::dot(d / len, transform()->forward());
}

void StuntWinTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (Side(other) > 0) isEntered = true;
}

void StuntWinTrigger::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (Side(other) < 0 && isEntered) {
        if (PlayableStunt* stunt = playableStunt.get()) stunt->StuntWin();
        // Cleared so that another win needs a new entry from the front.
        isEntered = false;
    }
}

}  // namespace game
