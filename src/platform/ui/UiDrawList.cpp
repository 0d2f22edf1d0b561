/*
 * Flattens the UI into draw items by visiting the nodes of UIService's walk and turning each Image
 * or Text on them into one self-contained item. Placement, scale and group alpha come from the
 * node, the looks from the component. The order of the items is the order of the walk, then of the
 * components on an object; nothing is sorted here.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
#include "platform/ui/UiComponentLookup.h"

namespace platform::ui {

std::vector<DrawItem> BuildDrawList() {
    std::vector<DrawItem> out;
    if (!Engine::Exists()) return out;
    UIService* service = Engine::Get().FindService<UIService>();
    if (!service) return out;
    service->Walk([&](const UiNode& n) {
        if (n.group.alpha <= 0 || n.screenRect.width <= 0 || n.screenRect.height <= 0) return;
        const RectTransform* rt = ui_detail::FindExact<RectTransform>(*n.gameObject);
        // RectTransform measures the pivot from the bottom and DrawItem from the top, so a y of
        // 0.25 becomes 0.75. Objects without a RectTransform turn about their middle.
        const Vec2 pivot = rt ? Vec2(rt->pivot.x, 1 - rt->pivot.y) : Vec2(0.5f, 0.5f);
        for (const auto& c : n.gameObject->components()) {
            DrawItem item;
            Color color;
            // The match is on the exact type, so a class derived from Image or Text would not be
            // drawn.
            if (const auto* img = ui_detail::As<Image>(*c)) {
                if (!img->isActiveAndEnabled()) continue;
                item.kind = DrawItem::Kind::Image;
                color = img->drawColor();
                item.sprite = img->sprite;
                item.imageType = img->imageType;
                item.fillMethod = img->fillMethod;
                // Other image types get 1, so a leftover fillAmount of 0 on a simple image does
                // not make it vanish at the test below.
                item.fillAmount =
                    img->imageType == ImageType::Filled ? std::clamp(img->fillAmount, 0.0f, 1.0f) : 1.0f;
                item.fillOrigin = img->fillOrigin;
                item.fillClockwise = img->fillClockwise;
                item.preserveAspect = img->preserveAspect;
                item.uvRect = img->uvRect;
                if (item.fillAmount <= 0) continue;
            } else if (const auto* txt = ui_detail::As<Text>(*c)) {
                if (!txt->isActiveAndEnabled() || txt->text.empty()) continue;
                item.kind = DrawItem::Kind::Text;
                color = txt->color;
                item.text = txt->text;
                item.fontSize = txt->fontSize * n.scale;
                item.alignment = txt->alignment;
                item.fitToRect = txt->fitToRect;
                item.minFontSize = txt->minFontSize * n.scale;
            } else {
                continue;
            }
            // A group alpha of 0.5 and a colour alpha of 0.8 give 0.4. The product also goes into
            // color.a, so a renderer must apply only one of the two.
            item.alpha = n.group.alpha * std::clamp(color.a, 0.0f, 1.0f);
            if (item.alpha <= 0) continue;
            color.a = item.alpha;
            item.color = color;
            item.source = c.get();
            item.sortingOrder = n.canvas->sortingOrder;
            item.rect = n.screenRect;
            item.pivot = pivot;
            item.rotation = n.rotation;
            out.push_back(std::move(item));
        }
    });
    return out;
}

}  // namespace platform::ui
