#pragma once
// An advert manager with adverts switched off, so that every interstitial the game asks for logs
// "Ads are off" instead of reaching the ad network: tests count those lines.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/AdsManager.h"

namespace testing_support {

inline game::AdsManager* AdvertsOff() {
    platform::GameObject* go = platform::GameObject::Create("Ads");
    go->SetActive(false);
    auto* ads = go->AddComponent<game::AdsManager>();
    ads->isOn = false;
    go->SetActive(true);
    return ads;
}

// Interstitials asked for since the log was last cleared.
inline int InterstitialRequests() {
    int n = 0;
    for (const auto& l : platform::Log::Captured()) n += l.text == "Ads are off";
    return n;
}

}  // namespace testing_support
