#pragma once
// The settings panel: the graphics quality level (one button per level) and the control scheme (steering
// wheel or arrow buttons), both kept in the save store and restored when the panel starts. The level in
// force also sizes the city's traffic and crowds, which read GraphicsIndex.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class Settings : public platform::Component {
public:
    // The quality level chosen in this run (0..3); -1 until a Settings has started.
    static inline int GraphicsIndex = -1;

    platform::Ref<platform::CanvasGroup> canvasGroup;
    // One button per quality level, in level order, with the tick of each.
    std::vector<platform::Ref<platform::Button>> graphicsToogles;
    std::vector<platform::Ref<platform::GameObject>> checkmarks;
    // The control-scheme buttons: entry 0 arrow buttons, entry 1 steering wheel.
    std::vector<platform::Ref<platform::Button>> SettingsButtons;
    // Entry 1: the steering wheel's tick; entry 0: the arrow buttons' tick.
    std::vector<platform::Ref<platform::GameObject>> checkmarksSettings;
    // Hides the panel again.
    platform::Ref<platform::Button> closeButton;

    void SetQualityIndex(int index);
    void SwitchQualityLevel();
    // true: steering wheel; false: arrow buttons.
    void SetControls(bool index);
    void OnClickSetArrow();
    void OnClickSteering();
    void SettingCanvas(bool value);

    // The level SwitchQualityLevel picks for a graphics memory size in megabytes, and the band it falls
    // in (0..3, or -1 above 6144, which is not logged).
    static int QualityForMemory(int megabytes, int* band = nullptr);
    // Index of the per-level entry that applies: the chosen level, the highest (3) while none has been
    // chosen, or -1 for a level outside 0..3 (the caller then keeps its own values).
    static int QualityEntryIndex(int graphicsIndex = GraphicsIndex);

    void Start() override;
    static void Fields(platform::FieldList<Settings>& f);

private:
    void WireButtons();
    bool wired_ = false;
};

}  // namespace game
