#pragma once
// Analytics events by name: one JSON line each in <data dir>/analytics.jsonl and, when a backend address
// is set, a POST to <base>/analytics. A failed post only costs that copy; the file keeps the event.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class WebRequest;

class Analytics : public EngineService {
public:
    static constexpr std::size_t kMaxPostsInFlight = 16;
    static constexpr std::size_t kMaxNameLength = 100;

    static Analytics& Get();
    static void LogEvent(const std::string& name) { Get().Log(name); }
    ~Analytics() override;

    void Log(const std::string& name);
    std::string filePath() const;

    void OnFrameBegin() override;
    int Order() const override { return 20; }

private:
    std::vector<std::unique_ptr<WebRequest>> posts_;
};

}  // namespace platform
