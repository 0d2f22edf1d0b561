#pragma once
// Alpha and input switches for a whole panel. Nested groups multiply their alpha and AND their flags,
// unless a group ignores the groups above it.
#include "platform/core/Component.h"

namespace platform {

template <class T>
class FieldList;

// What the groups above and on an object add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // This group combined with every enabled group above it.
    float effectiveAlpha() const { return StateOf(*gameObject()).alpha; }
    bool effectiveInteractable() const { return StateOf(*gameObject()).interactable; }
    bool effectiveBlocksRaycasts() const { return StateOf(*gameObject()).blocksRaycasts; }

    // The combined state of the enabled groups on go and its ancestors.
    static GroupState StateOf(const GameObject& go);
    // Adds the enabled groups on go to what its parent hands down.
    static GroupState Apply(const GroupState& parent, const GameObject& go);

    static void Fields(FieldList<CanvasGroup>& f);
};

}  // namespace platform
