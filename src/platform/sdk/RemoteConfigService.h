#pragma once
// Remote configuration from the backend: fetch the server's values (GET <base>/remoteconfig, an object
// {"entries": {key: string}}), activate them, read them by key.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/sdk/Task.h"

namespace platform {

class WebRequest;

enum class LastFetchStatus { Success, Failure, Pending };
const char* LastFetchStatusName(LastFetchStatus s);

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::int64_t fetchTimeMs = 0;  // wall clock of the last successful fetch, ms since 1970
    // The same moment on the game's unscaled clock: what logs and traces show, so that fixed-step runs
    // stay reproducible whenever the backend answers.
    double fetchGameSeconds = 0;
    std::string failureReason;
    // The last failure was that no backend could be reached (none set, refused, timed out): the normal
    // state of a device without a connection, as opposed to a backend that answered wrongly.
    bool backendUnreachable = false;
};

class RemoteConfigService : public EngineService {
public:
    static RemoteConfigService& Get();
    ~RemoteConfigService() override;

    // A cache expiry of 0 always asks the server; otherwise a fetch younger than that is reused.
    Task<bool> FetchAsync(int cacheExpirySeconds);
    // Makes the fetched values the active ones; the result says whether anything changed.
    Task<bool> ActivateAsync();
    const ConfigInfo& Info() const { return info_; }
    // The active value, or "" when there is none.
    std::string GetString(const std::string& key) const;

    void OnFrameBegin() override;
    int Order() const override { return 20; }

    // Reads the server's answer {"entries": {key: value}}; values that are not strings become their JSON
    // text. False with `failure` set when the answer is not such an object.
    static bool ParseAnswer(const std::string& text, std::map<std::string, std::string>& values,
                            std::string& failure);

private:
    void FinishFetch();
    ConfigInfo info_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    std::unique_ptr<WebRequest> request_;
    Task<bool> pending_;
    std::int64_t lastSuccessSteadyMs_ = -1;
};

}  // namespace platform
