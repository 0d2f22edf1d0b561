#pragma once
// The modes list: a row of thumbnails built from the shared modes data each time the panel opens and torn
// down when it closes. Choosing one records the mode and (re)loads the main game.
#include <memory>
#include <vector>

#include "frame/modes/ModeType.h"
#include "frame/modes/ModesDataSo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

class ModesUI : public platform::Component {
public:
    // Raised when a thumbnail is chosen, before the load starts (a running course ends on it).
    static inline platform::Event<> OnModesClicked;

    platform::Ref<platform::RectTransform> content;
    // Template of one thumbnail: an image with a text label and a button among its children.
    platform::Ref<platform::Image> modesUIItem;
    std::shared_ptr<ModesDataSo> modesDataSo;
    // Its left padding is the gap between thumbnails.
    platform::Ref<platform::HorizontalLayoutGroup> horizontalLayoutGroup;
    float currentWidth = 0;
    std::vector<platform::Ref<platform::Image>> modesItem;
    // The panel's close button, bound to Close when the panel first wakes.
    platform::Ref<platform::Button> closeButton;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadModesUI();
    void Open();
    void Close();
    void OnThumbnailClick(ModeType value);

    static void Fields(platform::FieldList<ModesUI>& f);

private:
    void ClearModesUI();
};

}  // namespace game
