/*
 * Fills a row with one clone of the template per entry in the shared modes data when the panel is
 * enabled, and empties it when the panel is disabled. Open and Close just switch the object's
 * active state, which drives that work. A click on a thumbnail writes the mode into the shared
 * record before loading the main game, because ModesManager reads it there.
 */
#include "frame/modes/ModesUI.h"

#include "frame/scenes/SceneIndexes.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/scenes/UITurnOnOff.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

CD_COMPONENT(ModesUI);

void ModesUI::Fields(FieldList<ModesUI>& f) {
    f("content", &ModesUI::content);
    f("modesUIItem", &ModesUI::modesUIItem);
    f("modesDataSo", &ModesUI::modesDataSo);
    f("horizontalLayoutGroup", &ModesUI::horizontalLayoutGroup);
    f("currentWidth", &ModesUI::currentWidth);
    f("closeButton", &ModesUI::closeButton);
}

void ModesUI::Awake() {
    // Bound here rather than in OnEnable, so reopening the panel does not add the handler again.
    if (closeButton) closeButton->onClick.Add(this, &ModesUI::Close);
}

void ModesUI::OnDestroy() {
    if (closeButton) closeButton->onClick.Remove(this, &ModesUI::Close);
}

void ModesUI::OnEnable() {
    LoadModesUI();
}

void ModesUI::OnDisable() {
    ClearModesUI();
}

void ModesUI::LoadModesUI() {
    if (!content || !modesUIItem || !modesDataSo) {
        Log::Error("ModesUI on '{}': content, modesUIItem or modesDataSo is not set", gameObject()->name);
        return;
    }
    const float gap = horizontalLayoutGroup ? static_cast<float>(horizontalLayoutGroup->padding.left) : 0.0f;
    for (const ModesData& entry : modesDataSo->modesData) {
        GameObject* clone = Instantiate(modesUIItem->gameObject(), content->transform());
        if (!clone) continue;
        clone->SetActive(true);
        auto* image = clone->GetComponent<Image>();
        // No null check is needed: modesUIItem is itself an Image, so a clone of its object
        // carries one too.
        image->sprite = entry.ItemSprite;
        if (auto* label = clone->GetComponentInChildren<Text>(true)) {
            label->text = entry.ModeName;
        } else {
            Log::Warning("ModesUI: the thumbnail template has no text label");
        }
        if (auto* button = clone->GetComponentInChildren<Button>(true)) {
            // Copied out so that the handler holds the value and not a reference into the shared
            // list.
            const ModeType mode = entry.SelectModeType;
            button->onClick.Add([this, mode] { OnThumbnailClick(mode); });
        } else {
            Log::Error("ModesUI: the thumbnail template has no button; '{}' cannot be chosen",
                       entry.ModeName);
        }
        const auto* rect = clone->GetComponent<RectTransform>();
        // The running width sizes the content to the row: three thumbnails 200 wide with a gap of
        // 20 end at 660. A clone without a RectTransform adds the gap alone.
        currentWidth += (rect ? rect->rectSize().x : 0.0f) + gap;
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, currentWidth);
        modesItem.emplace_back(image);
    }
}

void ModesUI::ClearModesUI() {
    // The width is a running total, so without this reset each reopening would make the content
    // wider.
    currentWidth = 0;
    for (const auto& item : modesItem) {
        if (!item) continue;
        // Out of the row at once; the destroy itself waits for the end of the frame.
        item->gameObject()->SetActive(false);
        Destroy(item->gameObject());
    }
    modesItem.clear();
}

void ModesUI::Open() {
    gameObject()->SetActive(true);
}

void ModesUI::Close() {
    gameObject()->SetActive(false);
}

void ModesUI::OnThumbnailClick(ModeType value) {
    if (UITurnOnOff* ui = UITurnOnOff::instance()) ui->CanvasGroups(false);
    // Listeners run before the new mode is recorded, so a value they put in the shared record is
    // overwritten below and cannot replace the player's choice.
    OnModesClicked.Invoke();
    if (modesDataSo) {
        modesDataSo->currentModeData = value;
        // Turned off together with the choice, so the next vehicle entry in the loaded game skips
        // the vehicle-advert logic.
        modesDataSo->shouldPlayVehicleAd = false;
    } else {
        Log::Error("ModesUI on '{}': modesDataSo is not set; the chosen mode is lost", gameObject()->name);
    }
    // The list can be opened from the paused game; the transition runs on the scaled clock.
    Time::SetTimeScale(1);
    Analytics::LogEvent("Thumbnail_Clicked");
    const int mainGame = static_cast<int>(SceneIndexes::MainGame);
    // The transition is told which scene it leaves as well as the one to load. Without a
    // SceneTransition the engine loads the main game directly, so the choice still takes effect.
    if (SceneTransition* st = SceneTransition::instance()) {
        st->LoadScene(static_cast<int>(st->CurrentLoadedSceneIndex), mainGame);
    } else {
        Engine::Get().LoadScene(mainGame);
    }
}

}  // namespace game
