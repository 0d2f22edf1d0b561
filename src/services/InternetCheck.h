#pragma once
// Finds out by itself whether the internet can be reached: fetches a page every few seconds and raises
// OnInternet or OnNoInternet after each probe.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/Fields.h"

namespace game {

class InternetCheck : public platform::Component {
public:
    static void Fields(platform::FieldList<InternetCheck>& f);

    static inline platform::Event<> OnInternet;
    static inline platform::Event<> OnNoInternet;

    // A full address, or a path starting with "/" on the backend's address (assets/settings/Backend.json),
    // so that a run pointed at another backend probes that one.
    std::string testUrl = "/probe";
    float timeout = 8;
    float checkInterval = 2;

    void OnEnable() override;
    void OnDisable() override;

    platform::Sequence CheckInternetContinuously();
    platform::Sequence CheckInternetConnection();
    // testUrl with a backend path resolved.
    std::string ProbeUrl() const;

private:
    platform::SequenceHandle loop_;
};

}  // namespace game
