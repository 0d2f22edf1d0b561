/*
 * Folds nested groups into one alpha and one pair of input switches. StateOf recurses up to the
 * root first, then Apply adds each object's groups on the way back down.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UiComponentLookup.h"

namespace platform {

void CanvasGroup::Fields(FieldList<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha);
    f("interactable", &CanvasGroup::interactable);
    f("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
CD_COMPONENT(CanvasGroup);

GroupState CanvasGroup::Apply(const GroupState& parent, const GameObject& go) {
    bool any = false, ignoresParents = false;
    for (const auto& c : go.components()) {
        if (!ui_detail::IsExactly<CanvasGroup>(*c)) continue;
        const auto* g = static_cast<const CanvasGroup*>(c.get());
        if (!g->enabled()) continue;
        any = true;
        ignoresParents = ignoresParents || g->ignoreParentGroups;
    }
    if (!any) return parent;
    // A group that ignores its parents starts afresh; every group on the object then applies.
    GroupState s = ignoresParents ? GroupState{} : parent;
    for (const auto& c : go.components()) {
        if (!ui_detail::IsExactly<CanvasGroup>(*c)) continue;
        const auto* g = static_cast<const CanvasGroup*>(c.get());
        if (!g->enabled()) continue;
        // Clamped so that an alpha above 1 cannot undo a parent's fading.
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

GroupState CanvasGroup::StateOf(const GameObject& go) {
    const Transform* parent = go.transform()->parent();
    return Apply(parent ? StateOf(*parent->gameObject()) : GroupState{}, go);
}

}  // namespace platform
