#pragma once
// The app store's in-app update service. On desktop the store is local: its answers come from
// assets/settings/AppStore.json (whether an update exists, its version, how long the store takes to
// answer, and how an immediate update ends), so every path of the game's update flow can be run.
#include <memory>
#include <string>

namespace platform {

enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};
enum class AppUpdateType { Flexible, Immediate };
enum class AppUpdateStatus { Unknown, Pending, Downloading, Installing, Installed, Failed, Canceled };

struct AppStoreSettings {
    bool updateAvailable = false;
    int availableVersionCode = 1;
    int updatePriority = 0;
    bool queryFails = false;
    double answerSeconds = 0.3;
    // How an immediate update ends on this platform: "Failed", "Canceled" or "Installed".
    std::string immediateUpdateResult = "Failed";
    std::string storeUrl;

    static const AppStoreSettings& Current();
    static void Override(const AppStoreSettings& settings);
    static void ResetToFile();
};

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    int availableVersionCode = 0;
    int updatePriority = 0;
    bool immediateAllowed = false;
    std::string ToString() const;
};

struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Immediate;
    bool allowAssetPackDeletion = false;
    static AppUpdateOptions ImmediateAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return {AppUpdateType::Immediate, allowAssetPackDeletion};
    }
};

// An answer that arrives after a while of the engine's unscaled clock (so a fixed-step run sees it on the
// same frame every time); poll IsDone once per frame.
class AppUpdateRequest {
public:
    bool IsDone() const;
    bool IsSuccessful() const { return IsDone() && error_.empty(); }
    const std::string& Error() const { return error_; }
    const AppUpdateInfo& Result() const { return info_; }
    AppUpdateStatus Status() const { return IsDone() ? status_ : AppUpdateStatus::Pending; }
    std::string ToString() const;

private:
    friend class AppUpdateManager;
    double readyAt_ = 0;
    std::string error_;
    AppUpdateInfo info_;
    AppUpdateStatus status_ = AppUpdateStatus::Unknown;
    std::string kind_;
};

class AppUpdateManager {
public:
    std::shared_ptr<AppUpdateRequest> GetAppUpdateInfo();
    std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options);
};

}  // namespace platform
