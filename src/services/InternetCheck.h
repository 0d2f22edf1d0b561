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

    std::string testUrl = "http://127.0.0.1:8787/probe";
    float timeout = 8;
    float checkInterval = 2;

    void OnEnable() override;
    void OnDisable() override;

    platform::Sequence CheckInternetContinuously();
    platform::Sequence CheckInternetConnection();

private:
    platform::SequenceHandle loop_;
};

}  // namespace game
