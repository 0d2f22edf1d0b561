#pragma once
// Where the backend services live: assets/settings/Backend.json. An empty base address turns the HTTP
// side of every backend service off (analytics still go to the local file).
#include <cstddef>
#include <string>

namespace platform {

struct BackendSettings {
    std::string baseUrl;
    int timeoutSeconds = 10;
    std::size_t maxResponseBytes = 256 * 1024;
    float messagePollSeconds = 30;
    std::string appVersion = "1.0";

    // The settings in use: the file, read once, unless Override was called.
    static const BackendSettings& Current();
    // Tests and tools point the services elsewhere.
    static void Override(const BackendSettings& settings);
    static void ResetToFile();
    // Reads a settings file; a missing or malformed file logs an error and gives the defaults.
    static BackendSettings Load(const std::string& fullPath);
};

// True for an absolute http:// or https:// address without blanks or control characters.
bool IsWebAddress(const std::string& url);

}  // namespace platform
