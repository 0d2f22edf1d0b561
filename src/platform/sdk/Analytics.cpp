/*
 * Records named events twice: as one JSON line appended to a local file, and as a POST of that
 * same line when a base address is set. The file write comes first, so an event reaches the file
 * even when the post is skipped. Each post sits in posts_ until OnFrameBegin finds it done and
 * drops it.
 */
#include "platform/sdk/Analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Trace.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"

namespace platform {

Analytics& Analytics::Get() {
    return Engine::Get().Service<Analytics>();
}

Analytics::~Analytics() = default;

std::string Analytics::filePath() const {
    return Paths::dataDir() + "/analytics.jsonl";
}

void Analytics::Log(const std::string& name) {
    // The length is counted in bytes: 100 pass, 101 are refused, and a refused name reaches
    // neither the file nor the backend.
    if (name.empty() || name.size() > kMaxNameLength) {
        Log::Warning("analytics: event name of {} characters refused", name.size());
        return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const nlohmann::json event{{"name", name}, {"timeMs", ms}};
    // Without an indent the dump stays on one line, and a newline inside the name is escaped, so
    // one event is one line. The replace handler swaps invalid UTF-8 for a replacement character,
    // where the default would throw.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Trace::Write("analytics", {{"name", name}});
    if (Paths::EnsureDataDir()) {
        std::ofstream out(filePath(), std::ios::app);
        out << line << '\n';
        if (!out) Log::Warning("analytics: cannot append to {}", filePath());
    }
    const BackendSettings& settings = BackendSettings::Current();
    if (settings.baseUrl.empty()) return;
    // A post that has finished still counts until the next OnFrameBegin removes it, so a burst of
    // 20 events within one frame sends at most 16.
    if (posts_.size() >= kMaxPostsInFlight) {
        Log::Warning("analytics: {} posts still in flight; '{}' kept in the file only", posts_.size(), name);
        return;
    }
    auto r = WebRequest::Post(settings.baseUrl + "/analytics", line);
    r->timeout = settings.timeoutSeconds;
    r->maxBodyBytes = 4096;
    r->SendWebRequest();
    posts_.push_back(std::move(r));
}

void Analytics::OnFrameBegin() {
    std::erase_if(posts_, [](const std::unique_ptr<WebRequest>& r) {
        if (!r->isDone()) return false;
        if (r->result() != WebResult::Success) Log::Warning("analytics: post failed: {}", r->error());
        return true;
    });
}

}  // namespace platform
