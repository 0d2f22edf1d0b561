#pragma once
// The engine's log: plain text lines, warnings and errors marked. Every line also goes to the trace.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Debug lines (per-frame measurements) are written only while SetDebug(true) is in force.
enum class LogLevel { Info, Warning, Error, Debug };

class Log {
public:
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (DebugEnabled()) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    static void Write(LogLevel level, std::string_view message);

    // Tests read what was logged since the last Clear.
    struct Line {
        LogLevel level;
        std::string text;
    };
    static const std::vector<Line>& Captured();
    static void ClearCaptured();
    static bool Contains(std::string_view text, LogLevel level);
    // Quiet mode keeps lines off the console (tests); they are still captured and traced.
    static void SetConsole(bool on);
    static void SetDebug(bool on);
    static bool DebugEnabled();
};

}  // namespace platform
