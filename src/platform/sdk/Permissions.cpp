/*
 * Keeps grants and request counts per permission name in one table shared by the whole process and
 * written to no file, so a grant made by a request or by SetAuthorized is what later checks see.
 */
#include "platform/sdk/Permissions.h"

#include <map>

#include "platform/core/Log.h"

namespace platform {

namespace {
struct State {
    std::map<std::string, bool> granted{{Permissions::kPostNotifications, true}};
    std::map<std::string, int> requests;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// A name absent from the table counts as not granted, and asking about it adds no entry.
bool Permissions::HasUserAuthorizedPermission(const std::string& permission) {
    auto it = S().granted.find(permission);
    return it != S().granted.end() && it->second;
}

void Permissions::RequestUserPermission(const std::string& permission) {
    ++S().requests[permission];
    Log::Info("permission requested: {}", permission);
    S().granted[permission] = true;
}

int Permissions::RequestCount(const std::string& permission) {
    auto it = S().requests.find(permission);
    return it == S().requests.end() ? 0 : it->second;
}

void Permissions::SetAuthorized(const std::string& permission, bool granted) {
    S().granted[permission] = granted;
}

void Permissions::ResetToPlatformDefaults() {
    S() = State{};
}

}  // namespace platform
