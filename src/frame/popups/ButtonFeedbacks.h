#pragma once
// The pressed outline of a button: shown while the pointer holds it.
#include "platform/core/Engine.h"
#include "platform/ui/PointerHandler.h"

namespace game {

class ButtonFeedbacks : public platform::Component, public platform::PointerHandler {
public:
    platform::Ref<platform::GameObject> outLine;

    // A button hidden while pressed never hears the release: coming back, it starts without the outline.
    void OnEnable() override;
    void OnPointerDown(const platform::PointerEventData& e) override;
    void OnPointerUp(const platform::PointerEventData& e) override;

    static void Fields(platform::FieldList<ButtonFeedbacks>& f);
};

}  // namespace game
