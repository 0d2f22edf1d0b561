/*
 * Sends each log line to the console if enabled, to an in-memory buffer and to the trace if that
 * is on. Write does all three under one mutex, so lines from different threads keep the same order
 * in each.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"

namespace platform {

namespace {
std::vector<Log::Line>& Lines() {
    static std::vector<Log::Line> lines;
    return lines;
}
bool g_console = true;
bool g_debug = false;
// Worker threads (the backend's dependency check) log too.
std::mutex g_mutex;
// At 10000 lines the oldest 5000 are dropped before the next is added, leaving 5001; dropping half
// at once spares shifting the buffer on every write.
constexpr std::size_t kMaxCaptured = 10000;

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("citydrive");
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}
}  // namespace

// The mutex is not recursive and is held to the end, so nothing called from here may log in turn.
void Log::Write(LogLevel level, std::string_view message) {
    const std::lock_guard lock(g_mutex);
    if (g_console) {
        switch (level) {
            case LogLevel::Info:
                // Passed as an argument rather than as the format, so braces in the message are
                // printed as they are.
                Logger().info("{}", message);
                break;
            case LogLevel::Warning:
                Logger().warn("{}", message);
                break;
            case LogLevel::Error:
                Logger().error("{}", message);
                break;
            case LogLevel::Debug:
                Logger().debug("{}", message);
                break;
        }
    }
    auto& lines = Lines();
    if (lines.size() >= kMaxCaptured) lines.erase(lines.begin(), lines.begin() + kMaxCaptured / 2);
    lines.push_back({level, std::string(message)});
    if (Trace::Enabled()) {
        // Indexed by LogLevel, so the order must match the enum.
        static const char* names[] = {"info", "warning", "error", "debug"};
        Trace::Write("log", {{"level", names[static_cast<int>(level)]}, {"message", std::string(message)}});
    }
}

const std::vector<Log::Line>& Log::Captured() {
    return Lines();
}
void Log::ClearCaptured() {
    const std::lock_guard lock(g_mutex);
    Lines().clear();
}
bool Log::Contains(std::string_view text, LogLevel level) {
    const std::lock_guard lock(g_mutex);
    for (const auto& l : Lines()) {
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    }
    return false;
}
void Log::SetConsole(bool on) {
    g_console = on;
}
// Two gates move together: g_debug lets Log::Debug skip formatting, and the logger's own level
// decides whether debug lines reach the console.
void Log::SetDebug(bool on) {
    g_debug = on;
    Logger().set_level(on ? spdlog::level::debug : spdlog::level::info);
}
bool Log::DebugEnabled() {
    return g_debug;
}

}  // namespace platform
