#pragma once
// The big map: a full-screen panel opened and closed by a key or the HUD's map button.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"

namespace platform {

class Button;
class CanvasGroup;

class MapScreen : public Component {
public:
    Ref<CanvasGroup> panel;
    KeyCode toggleKey = KeyCode::M;
    Ref<Button> openButton;
    Ref<Button> closeButton;

    void Open();
    void Close();
    void Toggle();
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    static void Fields(FieldList<MapScreen>& f);
};

}  // namespace platform
