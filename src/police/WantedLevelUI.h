#pragma once
// The wanted level on the HUD: a row of star images (filled up to the current stars, outlined after) and
// the "escaped" panel shown when the wanted level ends, closed by its button or after a few seconds
// (while driving, the pointer steers and cannot press it).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "police/WantedStarSystem.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
class KitCharacter;
class Sprite;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class WantedLevelManager;

class WantedLevelUI : public platform::Component {
public:
    std::vector<platform::Ref<platform::Image>> _starsUI;  // one per star, left to right
    std::shared_ptr<platform::Sprite> starImage;           // a filled star
    std::shared_ptr<platform::Sprite> outLineStarImage;    // an empty star
    platform::Ref<platform::CanvasGroup> escapedUI;
    platform::Ref<platform::KitCharacter> characterController;
    platform::Ref<WantedLevelManager> _wantedLevelManager;
    platform::Ref<WantedStarSystem> _wantedStarSystem;
    platform::Ref<platform::Button> escapedCloseButton;
    float hideEscapedAfter = 5;  // seconds; 0 keeps the panel until its button is pressed

    void SetWantedLevelStars(int stars);
    void SetEscapedUI(bool value);
    void OnWantedLevelAdded(WantedStarSystem* sender, OnAddWantedStarEventArgs args);
    void OnResetWantedLevel(WantedStarSystem* sender);

    void Start() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<WantedLevelUI>& f);

private:
    platform::Sequence Subscribe();
    platform::Sequence HideEscaped(float seconds);
    bool subscribed_ = false;
    platform::SequenceHandle hide_;
};

}  // namespace game
