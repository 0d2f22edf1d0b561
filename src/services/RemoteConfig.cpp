/*
 * Fetches the remote configuration, activates it, parses its game value and announces the result.
 * Awake starts a chain of main-thread continuations: FetchComplete goes on to activation only
 * after a successful fetch, and OnActivated stores and publishes only a value that
 * ConfigData::Parse accepts. When the fetch fails or the value is refused, allConfigData keeps
 * what it held and OnConfigLoaded is not raised.
 */
#include "services/RemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/sdk/RemoteConfigService.h"

namespace game {

using namespace platform;

CD_COMPONENT(RemoteConfig);

void RemoteConfig::Fields(FieldList<RemoteConfig>& f) {
    f("allConfigData", &RemoteConfig::allConfigData);
}

void RemoteConfig::Awake() {
    Log::Info("json:{}", allConfigData.ToJson());
    CheckRemoteConfigValues();
    Log::Info("version {}", BackendSettings::Current().appVersion);
}

Task<bool> RemoteConfig::CheckRemoteConfigValues() {
    Log::Info("Fetching data...");
    Task<bool> fetch = RemoteConfigService::Get().FetchAsync(0);
    // The task can finish after this component is destroyed, so the continuation holds a Ref and
    // tests it instead of using a bare this pointer.
    Ref<RemoteConfig> self(this);
    fetch.ContinueWithOnMainThread([self](const Task<bool>& t) {
        if (self) self->FetchComplete(t);
    });
    return fetch;
}

void RemoteConfig::FetchComplete(const Task<bool>& fetchTask) {
    if (!fetchTask.IsCompleted()) {
        Log::Error("Retrieval hasn't finished.");
        return;
    }
    const ConfigInfo& info = RemoteConfigService::Get().Info();
    if (info.lastFetchStatus != LastFetchStatus::Success) {
        // Without a connection the fetch is expected to fail; only a backend that answered wrongly is a
        // fault.
        const LogLevel level = info.backendUnreachable ? LogLevel::Warning : LogLevel::Error;
        Log::Write(level, fmt::format("{0} was unsuccessful\n{1}: {2}", "FetchComplete", "LastFetchStatus",
                                      LastFetchStatusName(info.lastFetchStatus)));
        Log::Write(level, fmt::format("remote configuration: {}", info.failureReason));
        return;
    }
    Ref<RemoteConfig> self(this);
    RemoteConfigService::Get().ActivateAsync().ContinueWithOnMainThread([self](const Task<bool>&) {
        if (self) self->OnActivated();
    });
}

void RemoteConfig::OnActivated() {
    auto& service = RemoteConfigService::Get();
    Log::Info("Remote data loaded and ready for use. Last fetch time {0:.2f} s.",
              service.Info().fetchGameSeconds);
    std::string error;
    std::optional<ConfigData> data = ConfigData::Parse(service.GetString("all_Game_Data"), error);
    if (!data) {
        Log::Error("remote value \"all_Game_Data\" refused: {}", error);
        return;
    }
    // Stored before the event, so listeners get a reference to this member and not to the local
    // data. A later load overwrites it, so a listener that needs the values longer has to copy
    // them.
    allConfigData = std::move(*data);
    OnConfigLoaded.Invoke(allConfigData);
}

}  // namespace game
