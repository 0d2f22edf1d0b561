/*
 * Downloads one randomly chosen promotion picture and shows it when the game has loaded.
 * OnConfigLoaded picks a path and starts DownloadImage, which resolves the storage path to a URL,
 * fetches the texture and hands it to OnImageDownloaded. The result waits in popUpTexture, with
 * isSuccess set, until OnGameLoaded calls LoadPopUp. Closing the popup requests an interstitial
 * from AdsManager after a short delay.
 */
#include "services/StartUpPop.h"

#include "frame/audio/AudioManager.h"
#include "frame/scenes/SceneTransition.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/net/Texture2D.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/sdk/CloudStorage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "services/AdsManager.h"
#include "services/RemoteConfig.h"

namespace game {

using namespace platform;

CD_COMPONENT(StartUpPop);

void StartUpPop::Fields(FieldList<StartUpPop>& f) {
    f("popupPanel", &StartUpPop::popupPanel);
    f("popupImage", &StartUpPop::popupImage);
    f("okButton", &StartUpPop::okButton);
}

void StartUpPop::Start() {
    RemoteConfig::OnConfigLoaded.Add(this, &StartUpPop::OnConfigLoaded);
    SceneTransition::OnGameLoaded.Add(this, &StartUpPop::LoadPopUp);
    subscribed_ = true;
    if (okButton) okButton->onClick.Add(this, &StartUpPop::HidePopup);
}

void StartUpPop::OnDestroy() {
    if (!subscribed_) return;
    RemoteConfig::OnConfigLoaded.Remove(this, &StartUpPop::OnConfigLoaded);
    SceneTransition::OnGameLoaded.Remove(this, &StartUpPop::LoadPopUp);
}

void StartUpPop::OnConfigLoaded(const ConfigData& data) {
    if (data.startUpPop.empty()) {
        Log::Error("No startup images found in config data");
        return;
    }
    const std::string& path = data.startUpPop[Random::Index(static_cast<int>(data.startUpPop.size()))];
    StartSequence(
        DownloadImage(path, [this](std::shared_ptr<Texture2D> t) { OnImageDownloaded(std::move(t)); }));
}

// Both parameters are taken by value because the sequence outlives the call: the path passed in
// belongs to configuration data that can be replaced while the lookup is pending.
Sequence StartUpPop::DownloadImage(std::string imagePath,
                                   std::function<void(std::shared_ptr<Texture2D>)> onSuccess) {
    const Task<std::string> lookup = CloudStorage::Get().GetReference(imagePath).GetDownloadUrlAsync();
    const Task<std::string>* pending = &lookup;  // a plain pointer: see OnAppUpdate::CheckForUpdate
    co_await WaitUntil{[pending] { return pending->IsCompleted(); }};
    if (lookup.IsFaulted()) {
        Log::Error("Error getting download URL: {0}", lookup.Error());
        co_return;
    }
    std::unique_ptr<WebRequest> request = WebRequest::GetTexture(lookup.Result());
    request->timeout = BackendSettings::Current().timeoutSeconds;
    request->SendWebRequest();
    WebRequest* r = request.get();
    co_await WaitUntil{[r] { return r->isDone(); }};
    if (request->result() == WebResult::Success && request->texture()) {
        onSuccess(request->texture());
    } else {
        Log::Error("Error downloading image: {}", request->error());
    }
}

void StartUpPop::OnImageDownloaded(std::shared_ptr<Texture2D> texture) {
    popUpTexture = std::move(texture);
    isSuccess = true;
}

void StartUpPop::LoadPopUp() {
    // If the picture is not there yet, this event shows nothing and the popup waits for the next
    // one. isSuccess is not cleared, so a later event shows the stored picture again.
    if (isSuccess) ShowPopup(popUpTexture);
}

void StartUpPop::ShowPopup(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return;
    if (AudioManager* audio = AudioManager::instance()) audio->PlayStuntAcceptSound();
    OnPopUpLoaded.Invoke();
    if (popupPanel) popupPanel->SetActive(true);
    if (!popupImage) return;
    popupImage->gameObject()->SetActive(true);
    std::shared_ptr<Sprite> sprite;
    // A picture the sprite rejects is logged and leaves the previous sprite and size in place; the
    // panel is already open by then.
    try {
        sprite =
            Sprite::FromPixels(texture->width(), texture->height(), texture->pixels(), "startup promotion");
    } catch (const std::exception& e) {
        Log::Error("startup promotion picture refused: {}", e.what());
        return;
    }
    popupImage->sprite = std::move(sprite);
    popupImage->preserveAspect = true;
    RectTransform* rt = popupImage->gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = popupImage->gameObject()->AddComponent<RectTransform>();
    const Vec2 size =
        FitPictureSize({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

Vec2 StartUpPop::FitPictureSize(Vec2 nativeSize) {
    // Guards the division below and gives an empty size for a picture without area.
    if (nativeSize.x <= 0 || nativeSize.y <= 0) return {0, 0};
    const float ratio = nativeSize.x / nativeSize.y;
    Vec2 size = nativeSize;
    // Each step scales both sides by the same factor, and smaller pictures are not enlarged. With
    // limits of 1000 by 800, for example, 2000 by 1000 has ratio 2 and becomes 1000 by 500, while
    // 500 by 1000 becomes 400 by 800. The height step can only narrow the picture further, so the
    // width limit still holds.
    if (size.x > kMaxWidth) size = {kMaxWidth, kMaxWidth / ratio};
    if (size.y > kMaxHeight) size = {kMaxHeight * ratio, kMaxHeight};
    return size;
}

void StartUpPop::HidePopup() {
    StartSequence(ShowAdAfterClose());
    if (popupPanel) popupPanel->SetActive(false);
}

Sequence StartUpPop::ShowAdAfterClose() {
    co_await WaitForSeconds{2};
    Log::Info("InGameAd");
    // Without an AdsManager no advert is requested, and with its isOn off the call only logs.
    if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstialAd();
}

}  // namespace game
