#pragma once
// The zombie arena's panels: the offer at the gate, the notice that the arena is entered on foot, the
// exit question, the countdown and the exit button. The buttons are wired when the panel starts.
#include "arenas/ArenaMapIcons.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"

namespace platform {
class Button;
class CanvasGroup;
class Text;
}  // namespace platform

namespace game {

class MapIconManager;

class ZombieArenaUI : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> missionStartUI;
    platform::Ref<platform::CanvasGroup> missionExitUI;
    platform::Ref<platform::CanvasGroup> noVehicleUI;
    platform::Ref<platform::Text> CountDownText;
    platform::Ref<platform::GameObject> BtnExit;       // opens the exit question
    platform::Ref<platform::GameObject> BtnInventory;  // hidden while the arena runs
    platform::Ref<MapIconManager> mapIconManager;
    // The buttons of the panels above.
    platform::Ref<platform::Button> acceptButton, declineButton, exitAcceptButton, exitDeclineButton,
        noVehicleOkButton;
    // Opens the exit question like the exit button: while the game holds the pointer a click fires the
    // pistol instead of reaching the button. Its caption shows the key.
    platform::KeyCode exitKey = platform::KeyCode::X;

    void AcceptEnter();
    void DeclineEnter();
    void ExitZombieArena();
    void SetEntryUI(bool value);
    void SetExitUI(bool value);
    void SetNoVehicleUI(bool value);
    platform::Sequence StartCountdown();

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<ZombieArenaUI>& f);

private:
    void SetMapIcons(bool value);
    ArenaMapIcons mapIcons_;
    bool wired_ = false;
};

}  // namespace game
