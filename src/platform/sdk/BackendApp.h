#pragma once
// The backend SDK's app object and its dependency check. The check runs on a worker thread: it reads the
// backend settings and makes sure the HTTP client can be used.
#include <string>

#include "platform/sdk/Task.h"

namespace platform {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing };
const char* DependencyStatusName(DependencyStatus s);

class BackendApp {
public:
    // Completes on the worker thread that ran the check.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    static BackendApp& DefaultInstance();

    const std::string& name() const { return name_; }
    const std::string& baseUrl() const { return baseUrl_; }

private:
    std::string name_ = "[DEFAULT]";
    std::string baseUrl_;
};

}  // namespace platform
