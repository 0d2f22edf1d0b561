#pragma once
// The local backend server. Binds to 127.0.0.1 only.
#include <httplib.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devbackend {

struct Options {
    int port = 8787;
    std::string configPath;
    int delayMs = 0;  // every answer waits this long (to try slow networks)
};

class DevBackend {
public:
    explicit DevBackend(Options options);
    // Reads the configuration and draws the pictures; false with a message on error.
    bool Prepare(std::string& error);
    // Blocks until Stop.
    bool Run();
    void Stop() { server_.stop(); }

private:
    void Routes();
    void Delay() const;
    std::string Base() const;

    Options options_;
    httplib::Server server_;
    nlohmann::json remote_;                     // key -> string value
    std::map<std::string, std::string> files_;  // storage path -> PNG bytes
    std::mutex mutex_;
    std::vector<std::string> tokens_;
    std::vector<nlohmann::json> outbox_;  // messages queued by POST /messaging/send
    std::map<std::string, std::size_t> delivered_;
};

}  // namespace devbackend
