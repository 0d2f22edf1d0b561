#pragma once
// Asks the app store for update information at start-up and then starts the immediate update flow.
#include <memory>

#include "platform/core/Component.h"
#include "platform/sdk/AppUpdateManager.h"

namespace game {

class OnAppUpdate : public platform::Component {
public:
    void Awake() override;
    platform::Sequence CheckForUpdate();
    platform::Sequence StartImmediateUpdate(std::shared_ptr<platform::AppUpdateManager> appUpdateManager,
                                            platform::AppUpdateInfo appUpdateInfo,
                                            platform::AppUpdateOptions appUpdateOptions);
};

}  // namespace game
