#pragma once
// The in-game phone: a panel that slides up from below when the HUD's phone button (or its key) is
// pressed on foot, and back down on the same button, its close button, Escape or getting into a vehicle.
// Two tabs: the dial pad, whose call is answered by HandleCheatCode, and the list of codes. After a call
// the keys give way for 1 s to a processing line, then the result shows for 3 s, green when accepted and
// red when refused.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/input/Input.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CheatSlot;
class DialPad;
class DriveVehicles;
class HandleCheatCode;

class MobileManager : public platform::Component {
public:
    static constexpr const char* kTweenId = "PhoneAnimation";
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kProcessingSeconds = 1;
    static constexpr float kResultSeconds = 3;

    platform::Ref<platform::GameObject> DialButtonOutline, CheatCodesButtonOutline;
    // Found on the object tagged "Player" when left empty.
    platform::Ref<DriveVehicles> driveVehicles;
    platform::Ref<game::HandleCheatCode> HandleCheatCode;
    platform::Ref<platform::GameObject> Phone;
    // The dimmed background; a press on it closes the phone.
    platform::Ref<platform::Image> ImageBg;
    platform::Ref<platform::GameObject> DialPanel, CheatCodesPanel;
    platform::Ref<game::DialPad> DialPad;
    platform::Ref<CheatSlot> cheatSlotPrefab;
    platform::Ref<platform::Transform> contentCheatSlot;
    // Where the phone rests while hidden (its local position, beside the phone).
    platform::Ref<platform::Transform> HidePosition;
    platform::Vec3 ActivePosition{0};
    platform::Ref<platform::Text> TxtCheatName;
    platform::Ref<platform::GameObject> CheatProcessingText;
    platform::Ref<platform::GameObject> PanelCheatName;
    bool IsInsideVehicle = false;
    bool isPanelActive = false;

    // The HUD's phone and weapon buttons, and the phone's own close and tab buttons.
    platform::Ref<platform::Button> phoneButton, weaponButton, closeButton, dialTabButton,
        cheatCodesTabButton;
    // Opens and closes the phone from the keyboard (on foot the window holds the pointer for looking).
    platform::KeyCode toggleKey = platform::KeyCode::P;

    void OnCheatPanelButtonClicked();
    void CloseButton();
    void DialButton();
    void CheatCodesButton();
    void OnWeoponButtonClicked();
    void DisplayCheatCodes();
    void InitializeCheatSlots() { DisplayCheatCodes(); }
    void DestroyCheatCodes();
    // Shows a call's result: processing, then the text.
    void HandleCheatPanel(bool IsCheatCorrect, const std::string& cheatName);

    void OnVehicleEnter();
    void OnExitVehicle();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<MobileManager>& f);

private:
    platform::Sequence HandleCheatPopUp(bool IsCheatCorrect, std::string cheatName);
    platform::Sequence ShowCheatProcessing();
    platform::Sequence ShowCheatProcessingIncrorect();
    platform::Sequence ShowProcessing(bool correct);
    void SlideTo(const platform::Vec3& to, bool down, bool clearsActive);
    void HidePhone(bool clearsActive);
    void SetBackground(bool shown);
    void SelectFirst();
    platform::Vec3 HiddenAt() const;
    platform::Ref<DriveVehicles> listened_;
};

}  // namespace game
