#pragma once
// Operating-system permissions. A desktop has no runtime permission dialogs: notifications are granted.
// Another platform layer (or a test) sets the state it reads from its system.
#include <string>

namespace platform {

class Permissions {
public:
    static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    // Shows the system's request; on desktop the answer is "granted" at once.
    static void RequestUserPermission(const std::string& permission);
    static int RequestCount(const std::string& permission);
    static void SetAuthorized(const std::string& permission, bool granted);
    static void ResetToPlatformDefaults();
};

}  // namespace platform
