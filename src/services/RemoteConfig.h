#pragma once
// Fetches "all_Game_Data" from the remote configuration once at start-up and publishes it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/sdk/Task.h"
#include "services/ConfigData.h"

namespace game {

class RemoteConfig : public platform::Component {
public:
    static void Fields(platform::FieldList<RemoteConfig>& f);

    static inline platform::Event<const ConfigData&> OnConfigLoaded;

    ConfigData allConfigData;

    void Awake() override;
    platform::Task<bool> CheckRemoteConfigValues();
    void FetchComplete(const platform::Task<bool>& fetchTask);

private:
    void OnActivated();
};

}  // namespace game
