#include "services/BackendInitializer.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/BackendApp.h"

namespace game {

using namespace platform;

CD_COMPONENT(BackendInitializer);

void BackendInitializer::Start() {
    // The continuation may run on whichever thread completed the check: it touches only the SDK's app
    // object and the log.
    BackendApp::CheckAndFixDependenciesAsync().ContinueWith([](const Task<DependencyStatus>& task) {
        const DependencyStatus status = task.Result();
        if (status == DependencyStatus::Available) {
            const BackendApp& app = BackendApp::DefaultInstance();
            Log::Info("backend ready: app {} at {}", app.name(), app.baseUrl());
        } else {
            Log::Error("Could not resolve all backend dependencies: {}", DependencyStatusName(status));
        }
    });
}

}  // namespace game
