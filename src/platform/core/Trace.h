#pragma once
// The run's trace: one JSON object per line, {"t":..., "frame":..., "kind":..., ...}.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

class Trace {
public:
    // Opens the trace file; an empty path turns the trace off. Returns false if the file can't be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool Enabled();
    // Adds t (scaled game time), frame and kind to the fields and writes the line.
    static void Write(std::string_view kind, nlohmann::json fields);
    // Tests can collect lines in memory instead of a file.
    static void CaptureInMemory(bool on);
    static const std::vector<nlohmann::json>& Captured();
};

}  // namespace platform
