/*
 * Plays the part of an app store from settings instead of a real service. Both manager calls
 * decide their whole answer at once from AppStoreSettings::Current() and store it in a shared
 * request with a due time. Nothing updates the request later; it merely counts as done when the
 * unscaled clock reaches that time. The usual order is to query, wait for the answer, then hand
 * its info to StartUpdate.
 */
#include "platform/sdk/AppUpdateManager.h"

#include <fmt/format.h>
#include <limits>

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SettingsReader.h"

namespace platform {

namespace {
// Holds the settings in use, shared by Current, Override and ResetToFile. Empty means that the
// file is to be read at the next Current call.
std::optional<AppStoreSettings>& Active() {
    static std::optional<AppStoreSettings> s;
    return s;
}

const char* AvailabilityName(UpdateAvailability a) {
    switch (a) {
        case UpdateAvailability::Unknown:
            return "UNKNOWN";
        case UpdateAvailability::UpdateNotAvailable:
            return "UPDATE_NOT_AVAILABLE";
        case UpdateAvailability::UpdateAvailable:
            return "UPDATE_AVAILABLE";
        case UpdateAvailability::DeveloperTriggeredUpdateInProgress:
            return "DEVELOPER_TRIGGERED_UPDATE_IN_PROGRESS";
    }
    // Reached only by a value outside the enum, since the switch handles each enumerator.
    return "UNKNOWN";
}

const char* StatusName(AppUpdateStatus s) {
    switch (s) {
        case AppUpdateStatus::Unknown:
            return "Unknown";
        case AppUpdateStatus::Pending:
            return "Pending";
        case AppUpdateStatus::Downloading:
            return "Downloading";
        case AppUpdateStatus::Installing:
            return "Installing";
        case AppUpdateStatus::Installed:
            return "Installed";
        case AppUpdateStatus::Failed:
            return "Failed";
        case AppUpdateStatus::Canceled:
            return "Canceled";
    }
    return "Unknown";
}
}  // namespace

const AppStoreSettings& AppStoreSettings::Current() {
    // Settings put here by Override win, and the file is not read while they are set.
    if (Active()) return *Active();
    AppStoreSettings s;
    std::string error;
    const std::string path = AssetFullPath("settings/AppStore.json");
    if (const std::optional<nlohmann::json> j = ReadJsonFileText(path, error)) {
        SettingsReader r(*j, "app store settings " + path);
        r.Read("updateAvailable", s.updateAvailable);
        r.Read("availableVersionCode", s.availableVersionCode, 0, std::numeric_limits<int>::max());
        r.Read("updatePriority", s.updatePriority, 0, 5);
        r.Read("queryFails", s.queryFails);
        r.Read("answerSeconds", s.answerSeconds, 0.0, 600.0);
        r.Read("immediateUpdateResult", s.immediateUpdateResult);
        r.Read("storeUrl", s.storeUrl);
    } else {
        Log::Error("app store settings: {}; no update is offered", error);
    }
    // The defaults are stored after a failed read too, so the error is logged once and the file is
    // not tried again until ResetToFile.
    Active() = s;
    return *Active();
}

void AppStoreSettings::Override(const AppStoreSettings& settings) {
    Active() = settings;
}
void AppStoreSettings::ResetToFile() {
    // This destroys the stored object, so a reference obtained from Current must not be used
    // afterwards.
    Active().reset();
}

std::string AppUpdateInfo::ToString() const {
    return fmt::format(
        "AppUpdateInfo(availability={}, availableVersionCode={}, updatePriority={}, immediate={})",
        AvailabilityName(availability), availableVersionCode, updatePriority, immediateAllowed);
}

bool AppUpdateRequest::IsDone() const {
    // A request made at 12.0 with answerSeconds 0.5 is done from the first frame whose clock is at
    // 12.5 or later. With 0 seconds it is done at once.
    return Time::unscaledTime() >= readyAt_;
}

std::string AppUpdateRequest::ToString() const {
    // Pending is tested first because error_ and status_ are already filled in when the request is
    // created and would otherwise show too early.
    if (!IsDone()) return fmt::format("{}(pending)", kind_);
    if (!error_.empty()) return fmt::format("{}(error={})", kind_, error_);
    // The kind is compared as text, so this literal must match the one set in GetAppUpdateInfo.
    if (kind_ == "AppUpdateInfoRequest") return fmt::format("{}({})", kind_, info_.ToString());
    return fmt::format("{}(status={})", kind_, StatusName(status_));
}

std::shared_ptr<AppUpdateRequest> AppUpdateManager::GetAppUpdateInfo() {
    const AppStoreSettings& s = AppStoreSettings::Current();
    auto r = std::make_shared<AppUpdateRequest>();
    r->kind_ = "AppUpdateInfoRequest";
    r->readyAt_ = Time::unscaledTime() + s.answerSeconds;
    if (s.queryFails) {
        // info_ keeps its defaults here, so a failed query reports availability Unknown, which
        // StartUpdate would refuse.
        r->error_ = "ERROR_API_NOT_AVAILABLE";
        return r;
    }
    r->info_.availability =
        s.updateAvailable ? UpdateAvailability::UpdateAvailable : UpdateAvailability::UpdateNotAvailable;
    r->info_.availableVersionCode = s.availableVersionCode;
    r->info_.updatePriority = s.updatePriority;
    // Both fields follow the same flag, so an info taken unchanged from here never meets the
    // ERROR_UPDATE_NOT_ALLOWED branch in StartUpdate.
    r->info_.immediateAllowed = s.updateAvailable;
    return r;
}

std::shared_ptr<AppUpdateRequest> AppUpdateManager::StartUpdate(const AppUpdateInfo& info,
                                                                const AppUpdateOptions& options) {
    const AppStoreSettings& s = AppStoreSettings::Current();
    auto r = std::make_shared<AppUpdateRequest>();
    r->kind_ = "AppUpdateRequest";
    r->readyAt_ = Time::unscaledTime() + s.answerSeconds;
    // The decision rests on the info passed in, not on the current updateAvailable setting. A
    // default-constructed info is therefore refused even if the settings offer an update.
    if (info.availability != UpdateAvailability::UpdateAvailable) {
        r->error_ = "ERROR_UPDATE_UNAVAILABLE";
        r->status_ = AppUpdateStatus::Failed;
    } else if (options.type == AppUpdateType::Immediate && !info.immediateAllowed) {
        r->error_ = "ERROR_UPDATE_NOT_ALLOWED";
        r->status_ = AppUpdateStatus::Failed;
    } else if (s.immediateUpdateResult == "Installed") {
        // This is the one outcome that leaves error_ empty, so it is the only one for which
        // IsSuccessful becomes true.
        r->status_ = AppUpdateStatus::Installed;
    } else if (s.immediateUpdateResult == "Canceled") {
        r->error_ = "ERROR_USER_CANCELED";
        r->status_ = AppUpdateStatus::Canceled;
    } else {
        // Takes the default "Failed" and any other text. The comparisons above are exact, so
        // "installed" in lower case ends here as well.
        r->error_ = "ERROR_INSTALL_UNAVAILABLE";
        r->status_ = AppUpdateStatus::Failed;
    }
    return r;
}

}  // namespace platform
