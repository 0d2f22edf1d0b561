#include "platform/core/Trace.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/core/Time.h"

namespace platform {

namespace {
std::FILE* g_file = nullptr;
bool g_memory = false;
std::mutex g_mutex;  // log lines may come from worker threads
std::vector<nlohmann::json>& Memory() {
    static std::vector<nlohmann::json> lines;
    return lines;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    if (path.empty()) return true;
    g_file = std::fopen(path.c_str(), "w");
    // Whole lines as they are written, so that a reader can follow the file while the game runs.
    if (g_file) std::setvbuf(g_file, nullptr, _IOLBF, 1 << 14);
    return g_file != nullptr;
}

void Trace::Close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

bool Trace::Enabled() {
    return g_file != nullptr || g_memory;
}

void Trace::Write(std::string_view kind, nlohmann::json fields) {
    if (!Enabled()) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Rounded so that the text is stable and readable; the frame number is exact.
    line["t"] = std::round(static_cast<double>(Time::time()) * 1000.0) / 1000.0;
    line["frame"] = Time::frameCount();
    line["kind"] = kind;
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) line[k] = std::move(v);
    }
    const std::lock_guard lock(g_mutex);
    if (g_memory) Memory().push_back(nlohmann::json(line));
    if (g_file) {
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(text.c_str(), g_file);
        std::fputc('\n', g_file);
    }
}

void Trace::CaptureInMemory(bool on) {
    g_memory = on;
    Memory().clear();
}
const std::vector<nlohmann::json>& Trace::Captured() {
    return Memory();
}

}  // namespace platform
