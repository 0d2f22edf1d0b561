/*
 * Checks whether the backend can be used, by looking at curl's list of protocols and at the
 * configured base address, and returns the verdict in a task that is already completed. The shared
 * default instance takes over the base address on each check, so its baseUrl() is empty before the
 * first one.
 */
#include "platform/sdk/BackendApp.h"

#include <curl/curl.h>

#include <string_view>

#include "platform/sdk/BackendSettings.h"

namespace platform {

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
    }
    return "Unknown";
}

Task<DependencyStatus> BackendApp::CheckAndFixDependenciesAsync() {
    const BackendSettings& settings = BackendSettings::Current();
    // Copied before the checks, so the instance shows the configured address even when the result
    // is not Available.
    DefaultInstance().baseUrl_ = settings.baseUrl;
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    bool http = false;
    // The protocol list ends with a null pointer; if there is no version data the loop is skipped
    // and the client counts as missing.
    for (const char* const* p = v ? v->protocols : nullptr; p && *p; ++p) {
        if (std::string_view(*p) == "http") http = true;
    }
    Task<DependencyStatus> task;
    if (!http) {
        task.SetResult(DependencyStatus::UnavailableMissing);
    } else if (settings.baseUrl.empty()) {
        task.SetResult(DependencyStatus::UnavailableDisabled);
    } else if (!IsWebAddress(settings.baseUrl)) {
        // Load already clears a malformed address, so this result arises from settings given to
        // Override.
        task.SetResult(DependencyStatus::UnavailableInvalid);
    } else {
        task.SetResult(DependencyStatus::Available);
    }
    return task;
}

BackendApp& BackendApp::DefaultInstance() {
    static BackendApp app;
    return app;
}

}  // namespace platform
