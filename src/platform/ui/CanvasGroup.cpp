#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void CanvasGroup::Fields(FieldList<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha);
    f("interactable", &CanvasGroup::interactable);
    f("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
CD_COMPONENT(CanvasGroup);

GroupState CanvasGroup::Apply(const GroupState& parent, const GameObject& go) {
    std::vector<const CanvasGroup*> groups;
    bool ignoresParents = false;
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        groups.push_back(g);
        ignoresParents = ignoresParents || g->ignoreParentGroups;
    }
    if (groups.empty()) return parent;
    // A group that ignores its parents starts afresh; every group on the object then applies.
    GroupState s = ignoresParents ? GroupState{} : parent;
    for (const CanvasGroup* g : groups) {
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

GroupState CanvasGroup::StateOf(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = go.transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    GroupState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Apply(s, **it);
    return s;
}

}  // namespace platform
