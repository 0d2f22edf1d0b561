/*
 * Loads the backend's settings from JSON, cleans up the base address and keeps one copy for the
 * whole process. Current reads the file on first use, Override replaces the copy, and ResetToFile
 * drops it so that the next Current reads again. An address that fails the check becomes empty,
 * which callers take as switched off.
 */
#include "platform/sdk/BackendSettings.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SettingsReader.h"

namespace platform {

namespace {
std::optional<BackendSettings>& Active() {
    static std::optional<BackendSettings> s;
    return s;
}
}  // namespace

bool IsWebAddress(const std::string& url) {
    const bool scheme = url.starts_with("http://") || url.starts_with("https://");
    const std::size_t hostStart = url.find("//") + 2;
    if (!scheme || url.size() <= hostStart) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // A plain char may be signed; without the cast, bytes above 0x7f could be negative and
        // pass for control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

BackendSettings BackendSettings::Load(const std::string& fullPath) {
    BackendSettings s;
    std::string error;
    const std::optional<nlohmann::json> j = ReadJsonFileText(fullPath, error);
    if (!j) {
        Log::Error("backend settings: {}; the backend is off", error);
        return BackendSettings{};
    }
    {
        SettingsReader r(*j, "backend settings " + fullPath);
        r.Read("baseUrl", s.baseUrl);
        r.Read("timeoutSeconds", s.timeoutSeconds, 1, 300);
        r.Read("maxResponseBytes", s.maxResponseBytes, std::size_t{1024}, std::size_t{64} << 20);
        r.Read("messagePollSeconds", s.messagePollSeconds, 1.0f, 3600.0f);
        r.Read("appVersion", s.appVersion);
    }
    while (s.baseUrl.ends_with('/')) s.baseUrl.pop_back();
    if (!s.baseUrl.empty() && !IsWebAddress(s.baseUrl)) {
        Log::Error("backend settings: base address '{}' is not an http or https address; the backend is off",
                   s.baseUrl);
        s.baseUrl.clear();
    }
    return s;
}

const BackendSettings& BackendSettings::Current() {
    // Load gives defaults on failure, and these are kept too, so a bad file is not read again on
    // each call.
    if (!Active()) Active() = Load(AssetFullPath("settings/Backend.json"));
    return *Active();
}

void BackendSettings::Override(const BackendSettings& settings) {
    Active() = settings;
}

void BackendSettings::ResetToFile() {
    Active().reset();
}

}  // namespace platform
