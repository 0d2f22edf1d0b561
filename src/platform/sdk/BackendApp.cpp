#include "platform/sdk/BackendApp.h"

#include <curl/curl.h>

#include <thread>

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
    // The settings are read here, on the main thread; the worker only sees a copy.
    const BackendSettings settings = BackendSettings::Current();
    DefaultInstance().baseUrl_ = settings.baseUrl;  // before the worker starts, so it only ever reads
    Task<DependencyStatus> task;
    std::thread([task, settings]() mutable {
        const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
        bool http = false;
        for (const char* const* p = v ? v->protocols : nullptr; p && *p; ++p) {
            if (std::string_view(*p) == "http") http = true;
        }
        if (!http) {
            task.SetResult(DependencyStatus::UnavailableMissing);
        } else if (settings.baseUrl.empty()) {
            task.SetResult(DependencyStatus::UnavailableDisabled);
        } else if (!IsWebAddress(settings.baseUrl)) {
            task.SetResult(DependencyStatus::UnavailableInvalid);
        } else {
            task.SetResult(DependencyStatus::Available);
        }
    }).detach();
    return task;
}

BackendApp& BackendApp::DefaultInstance() {
    static BackendApp app;
    return app;
}

}  // namespace platform
