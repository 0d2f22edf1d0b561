#include "platform/sdk/BackendSettings.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/data/DataAsset.h"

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
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

BackendSettings BackendSettings::Load(const std::string& fullPath) {
    BackendSettings s;
    try {
        const nlohmann::json j = ReadJsonFile(fullPath);
        s.baseUrl = j.value("baseUrl", s.baseUrl);
        s.timeoutSeconds = j.value("timeoutSeconds", s.timeoutSeconds);
        s.maxResponseBytes = j.value("maxResponseBytes", s.maxResponseBytes);
        s.messagePollSeconds = j.value("messagePollSeconds", s.messagePollSeconds);
        s.appVersion = j.value("appVersion", s.appVersion);
    } catch (const std::exception& e) {
        Log::Error("backend settings: {}; the backend is off", e.what());
        return BackendSettings{};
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
