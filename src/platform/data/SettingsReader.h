#pragma once
// Reads a settings file's members one by one: a member of the wrong type or outside its range keeps the
// default and gets a warning naming the file and the member; members nobody asked for are named in one
// warning, so a misspelt setting never goes unnoticed.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/data/JsonRead.h"

namespace platform {

class SettingsReader {
public:
    // `source` names the file in messages.
    SettingsReader(const nlohmann::json& doc, std::string source);
    ~SettingsReader();
    SettingsReader(const SettingsReader&) = delete;
    SettingsReader& operator=(const SettingsReader&) = delete;

    void Read(const char* key, std::string& out);
    void Read(const char* key, bool& out);
    template <class T>
    requires std::is_arithmetic_v<T> &&
        (!std::is_same_v<T, bool>)void Read(const char* key, T& out, T lo, T hi) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        const bool integral = std::is_integral_v<T>;
        if (!v->is_number() || (integral && !v->is_number_integer())) {
            Bad(key, *v, integral ? "a whole number" : "a number");
            return;
        }
        const double d = v->get<double>();
        if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) {
            Bad(key, *v, fmt::format("a number from {} to {}", lo, hi));
            return;
        }
        out = integral ? static_cast<T>(v->get<std::int64_t>()) : static_cast<T>(d);
    }
    // The member itself, for readers of nested values; marks it as known.
    const nlohmann::json* Find(const char* key);

private:
    void Bad(const char* key, const nlohmann::json& v, const std::string& wanted);
    const nlohmann::json& doc_;
    std::string source_;
    std::set<std::string> asked_;
};

}  // namespace platform
