/*
 * Restores the saved quality level and control scheme when the panel starts, and writes each later
 * choice back to the save store. A click goes through a handler bound in WireButtons to
 * SetQualityIndex or SetControls, which save, update the ticks and, for quality, apply the level.
 * GraphicsIndex is static, so it outlives the panel and other code can read it without a reference
 * to one.
 */
#include "frame/menus/Settings.h"

#include "frame/singletons/SaveConst.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SystemInfo.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/UiExtensions.h"

namespace game {

using namespace platform;

CD_COMPONENT(Settings);

void Settings::Fields(FieldList<Settings>& f) {
    f("canvasGroup", &Settings::canvasGroup);
    f("graphicsToogles", &Settings::graphicsToogles);
    f("checkmarks", &Settings::checkmarks);
    f("SettingsButtons", &Settings::SettingsButtons);
    f("checkmarksSettings", &Settings::checkmarksSettings);
    f("closeButton", &Settings::closeButton);
}

void Settings::Start() {
    WireButtons();
    SaveStore& store = SaveStore::Get();
    // A saved level wins over the memory-based guess. Without one, SwitchQualityLevel sets only
    // the engine's level, so it is read back and passed through SetQualityIndex, which saves it;
    // later starts then take the first branch.
    if (store.KeyExists(SaveConst::graphicsSettings)) {
        SetQualityIndex(store.Load<std::int32_t>(SaveConst::graphicsSettings));
    } else {
        SwitchQualityLevel();
        SetQualityIndex(QualitySettings::GetQualityLevel());
    }
    SetControls(store.Load(SaveConst::steeringWheel, true));
    // The panel begins hidden, whatever state the scene gave it.
    SettingCanvas(false);
}

void Settings::WireButtons() {
    // Keeps a repeated call from binding the handlers a second time, which would log each control
    // choice twice.
    if (wired_) return;
    wired_ = true;
    for (std::size_t i = 0; i < graphicsToogles.size(); ++i) {
        // Copied per pass, so each handler keeps its own level rather than the final value of the
        // counter.
        const int level = static_cast<int>(i);
        ui::BindClick(graphicsToogles[i].get(), this, [this, level] { SetQualityIndex(level); });
    }
    if (SettingsButtons.size() > 0) {
        ui::BindClick(SettingsButtons[0].get(), this, [this] {
            SetControls(false);
            OnClickSetArrow();
        });
    }
    if (SettingsButtons.size() > 1) {
        ui::BindClick(SettingsButtons[1].get(), this, [this] {
            SetControls(true);
            OnClickSteering();
        });
    }
    ui::BindClick(closeButton.get(), this, [this] { SettingCanvas(false); });
}

void Settings::SetQualityIndex(int index) {
    SaveStore::Get().Save(SaveConst::graphicsSettings, static_cast<std::int32_t>(index));
    // Stops at the shorter list. An index without a tick of its own leaves the visited ticks off
    // but is still saved and applied.
    for (std::size_t i = 0; i < graphicsToogles.size() && i < checkmarks.size(); ++i) {
        if (GameObject* tick = checkmarks[i].get()) tick->SetActive(static_cast<int>(i) == index);
    }
    GraphicsIndex = index;
    QualitySettings::SetQualityLevel(index);
}

int Settings::QualityForMemory(int megabytes, int* band) {
    // The band is tracked apart from the level because two bands share a level: 3000 MB gives band
    // 2 and 5000 MB gives band 3, both level 3.
    int b = -1, level = 0;
    if (megabytes <= 1024) {
        b = 0, level = 0;
    } else if (megabytes <= 2048) {
        b = 1, level = 2;
    } else if (megabytes <= 4096) {
        b = 2, level = 3;
    } else if (megabytes <= 6144) {
        b = 3, level = 3;
    }
    if (band) *band = b;
    return level;
}

void Settings::SwitchQualityLevel() {
    int band = -1;
    QualitySettings::SetQualityLevel(QualityForMemory(SystemInfo::graphicsMemorySize(), &band));
    if (band >= 0) Log::Info("Graphics MemorySize {}", band);
}

void Settings::SetControls(bool index) {
    SaveStore::Get().Save(SaveConst::steeringWheel, index);
    // The entries are checked separately, so a list holding just the arrow tick still works.
    if (checkmarksSettings.size() > 1 && checkmarksSettings[1]) checkmarksSettings[1]->SetActive(index);
    if (!checkmarksSettings.empty() && checkmarksSettings[0]) checkmarksSettings[0]->SetActive(!index);
}

void Settings::OnClickSetArrow() {
    Analytics::LogEvent("SetControl_Arrow");
}

void Settings::OnClickSteering() {
    Analytics::LogEvent("SetControl_Steering");
}

void Settings::SettingCanvas(bool value) {
    ui::SetVisibleAndInteractable(canvasGroup.get(), value);
}

int Settings::QualityEntryIndex(int graphicsIndex) {
    if (graphicsIndex == -1) return 3;
    if (graphicsIndex >= 0 && graphicsIndex <= 3) return graphicsIndex;
    return -1;
}

}  // namespace game
