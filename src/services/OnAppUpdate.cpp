#include "services/OnAppUpdate.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

CD_COMPONENT(OnAppUpdate);

void OnAppUpdate::Awake() {
    StartSequence(CheckForUpdate());
}

Sequence OnAppUpdate::CheckForUpdate() {
    auto manager = std::make_shared<AppUpdateManager>();
    std::shared_ptr<AppUpdateRequest> request = manager->GetAppUpdateInfo();
    // Awaited predicates capture plain pointers into this frame: a capture that owns something would be
    // released twice when the sequence is stopped while it waits (a known fault of the compiler's
    // coroutine temporaries).
    const AppUpdateRequest* r = request.get();
    co_await WaitUntil{[r] { return r->IsDone(); }};
    Log::Info("App update info start {}", request->ToString());
    if (!request->IsSuccessful()) {
        Log::Info("App info update response Failed");
        co_return;
    }
    const AppUpdateInfo info = request->Result();
    Log::Info("App info update response {}", info.ToString());
    StartSequence(StartImmediateUpdate(manager, info, AppUpdateOptions::ImmediateAppUpdateOptions(false)));
}

Sequence OnAppUpdate::StartImmediateUpdate(std::shared_ptr<AppUpdateManager> appUpdateManager,
                                           AppUpdateInfo appUpdateInfo, AppUpdateOptions appUpdateOptions) {
    Log::Info("starting the immediate update");
    std::shared_ptr<AppUpdateRequest> request =
        appUpdateManager->StartUpdate(appUpdateInfo, appUpdateOptions);
    Log::Info("immediate update requested");
    const AppUpdateRequest* r = request.get();
    co_await WaitUntil{[r] { return r->IsDone(); }};
    // The store's immediate flow replaces the running app; coming back means it did not.
    Log::Info("Shouldn't be here {}", request->ToString());
}

}  // namespace game
