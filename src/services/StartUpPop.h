#pragma once
// The start-up promotion: downloads one of the remote configuration's pictures and shows it over the
// title screen when the first scene load ends. Closing it is followed by an interstitial.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "services/ConfigData.h"

namespace platform {
class Button;
class Image;
class Texture2D;
}  // namespace platform

namespace game {

class StartUpPop : public platform::Component {
public:
    // The largest box the picture is shown in, in canvas units.
    static constexpr float kMaxWidth = 1280;
    static constexpr float kMaxHeight = 720;

    static void Fields(platform::FieldList<StartUpPop>& f);

    static inline platform::Event<> OnPopUpLoaded;

    platform::Ref<platform::GameObject> popupPanel;
    platform::Ref<platform::Image> popupImage;
    platform::Ref<platform::Button> okButton;
    bool isSuccess = false;
    std::shared_ptr<platform::Texture2D> popUpTexture;

    void Start() override;
    void OnDestroy() override;

    void OnConfigLoaded(const ConfigData& data);
    platform::Sequence DownloadImage(std::string imagePath,
                                     std::function<void(std::shared_ptr<platform::Texture2D>)> onSuccess);
    void OnImageDownloaded(std::shared_ptr<platform::Texture2D> texture);
    void LoadPopUp();
    void ShowPopup(const std::shared_ptr<platform::Texture2D>& texture);
    void HidePopup();

    // The picture's native size brought inside kMaxWidth x kMaxHeight with its aspect ratio kept: first
    // the width, then the height.
    static platform::Vec2 FitPictureSize(platform::Vec2 nativeSize);

private:
    platform::Sequence ShowAdAfterClose();
    bool subscribed_ = false;
};

}  // namespace game
