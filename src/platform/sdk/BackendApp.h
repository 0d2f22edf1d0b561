#pragma once
// The backend SDK's app object and its dependency check: it reads the backend settings and makes sure the
// HTTP client can be used.
#include <string>

#include "platform/sdk/Task.h"

namespace platform {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing };
const char* DependencyStatusName(DependencyStatus s);

class BackendApp {
public:
    // The check is a few reads in memory, so the task has completed when this returns and a continuation
    // runs at once on the caller's thread. Callers must not rely on either thread: a check that has to
    // wait for something would complete on a worker. Doing it in place keeps its log line on the same
    // frame in every fixed-step run.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    static BackendApp& DefaultInstance();

    const std::string& name() const { return name_; }
    const std::string& baseUrl() const { return baseUrl_; }

private:
    std::string name_ = "[DEFAULT]";
    std::string baseUrl_;
};

}  // namespace platform
