/*
 * Shows and hides a map panel by key or by buttons. Awake connects the buttons and starts with the
 * panel hidden, and OnDestroy disconnects them. The buttons call Open and Close directly, while
 * the key goes through Toggle, which asks isOpen first.
 */
#include "platform/minimap/MapScreen.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/input/KeyCodeField.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiExtensions.h"

namespace platform {

void MapScreen::Fields(FieldList<MapScreen>& f) {
    f("panel", &MapScreen::panel);
    f("toggleKey", &MapScreen::toggleKey);
    f("openButton", &MapScreen::openButton);
    f("closeButton", &MapScreen::closeButton);
}
CD_COMPONENT(MapScreen);

void MapScreen::Awake() {
    if (openButton) openButton->onClick.Add(this, &MapScreen::Open);
    if (closeButton) closeButton->onClick.Add(this, &MapScreen::Close);
    ui::SetVisibleAndInteractable(panel.get(), false);
}

void MapScreen::OnDestroy() {
    // Buttons may outlive this component, and a handler left behind would call into a destroyed
    // object.
    if (openButton) openButton->onClick.Remove(this, &MapScreen::Open);
    if (closeButton) closeButton->onClick.Remove(this, &MapScreen::Close);
}

bool MapScreen::isOpen() const {
    // The panel's alpha is the only record of the state, so a panel still fading counts as open.
    // Without a panel the screen is always closed.
    return panel && panel->alpha > 0;
}

void MapScreen::Open() {
    ui::SetVisibleAndInteractable(panel.get(), true);
}

void MapScreen::Close() {
    ui::SetVisibleAndInteractable(panel.get(), false);
}

void MapScreen::Toggle() {
    if (isOpen()) {
        Close();
    } else {
        Open();
    }
}

void MapScreen::Update() {
    // KeyCode::None turns the key off and leaves the buttons as the way in.
    if (toggleKey != KeyCode::None && Input::GetKeyDown(toggleKey)) Toggle();
}

}  // namespace platform
