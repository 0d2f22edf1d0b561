/*
 * Probes a web address over and over while the component is enabled and reports each outcome
 * through two static events. OnEnable starts the loop and OnDisable stops it; each round awaits
 * one request, raises one event and then pauses for checkInterval.
 */
#include "services/InternetCheck.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"

namespace game {

using namespace platform;

CD_COMPONENT(InternetCheck);

void InternetCheck::Fields(FieldList<InternetCheck>& f) {
    f("testUrl", &InternetCheck::testUrl);
    f("timeout", &InternetCheck::timeout);
    f("checkInterval", &InternetCheck::checkInterval);
}

void InternetCheck::OnEnable() {
    StopSequence(loop_);
    loop_ = StartSequence(CheckInternetContinuously());
}

void InternetCheck::OnDisable() {
    // Stopping the loop releases a probe in flight, which then raises nothing.
    StopSequence(loop_);
    loop_ = {};
}

Sequence InternetCheck::CheckInternetContinuously() {
    for (;;) {
        co_await CheckInternetConnection();
        // The pause starts after the probe has ended, so the loop's probes do not overlap; a 3 s
        // probe with the default interval of 2 s makes a 5 s round.
        co_await WaitForSeconds{checkInterval};
    }
}

std::string InternetCheck::ProbeUrl() const {
    return testUrl.starts_with('/') ? BackendSettings::Current().baseUrl + testUrl : testUrl;
}

Sequence InternetCheck::CheckInternetConnection() {
    std::unique_ptr<WebRequest> request = WebRequest::Get(ProbeUrl());
    // Limited to 0 to 600 and cut to a whole number: 8.9 becomes 8.
    request->timeout = static_cast<int>(std::clamp(timeout, 0.0f, 600.0f));
    request->SendWebRequest();
    WebRequest* r = request.get();
    co_await WaitUntil{[r] { return r->isDone(); }};
    // Copied out because the request is released before the handlers run.
    const WebResult result = request->result();
    request.reset();
    if (result == WebResult::ConnectionError || result == WebResult::ProtocolError ||
        result == WebResult::DataProcessingError) {
        OnNoInternet.Invoke();
    } else {
        OnInternet.Invoke();
    }
}

}  // namespace game
