/*
 * Starts one service at a time in an otherwise empty engine and checks what a single zero-length
 * tick leaves behind: a captured log line for the backend, a permission request for push messages.
 * Each case gets its own data directory and engine. The backend settings and the permissions are
 * reached through static calls, so they are set before the component is added and put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/sdk/Permissions.h"
#include "services/BackendInitializer.h"
#include "services/PushMessaging.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;

namespace {

TEST(BackendStart, DependencyCheckLogsReadyOrAnErrorNamingTheStatus) {
    struct Case {
        const char* baseUrl;
        LogLevel level;
        const char* text;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8787", LogLevel::Info, "backend ready"},
        {"", LogLevel::Error, "UnavailableDisabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseUrl);
        testing_support::TempDataDir dir;
        Engine engine;
        // Cleared for each case, so a line left by the previous one cannot satisfy the search
        // below.
        Log::ClearCaptured();
        BackendSettings s;
        s.baseUrl = c.baseUrl;
        BackendSettings::Override(s);
        GameObject::Create("BackendInitializer")->AddComponent<BackendInitializer>();
        engine.Tick(0.0f);
        EXPECT_TRUE(Log::Contains(c.text, c.level));
        BackendSettings::ResetToFile();
    }
}

TEST(BackendStart, NotificationPermissionIsRequestedOnlyWhenMissing) {
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        testing_support::TempDataDir dir;
        Engine engine;
        Permissions::ResetToPlatformDefaults();
        Permissions::SetAuthorized(Permissions::kPostNotifications, granted);
        // Compared as a difference, so the check holds even if requests were counted before this
        // pass.
        const int before = Permissions::RequestCount(Permissions::kPostNotifications);
        GameObject::Create("PushMessaging")->AddComponent<PushMessaging>();
        engine.Tick(0.0f);
        EXPECT_EQ(Permissions::RequestCount(Permissions::kPostNotifications) - before, granted ? 0 : 1);
    }
    Permissions::ResetToPlatformDefaults();
}

}  // namespace
