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
    int port = 8787;  // 0: any free port (tests)
    std::string configPath;
    int delayMs = 0;  // every answer waits this long (to try slow networks)
};

class DevBackend {
public:
    explicit DevBackend(Options options);
    // Reads the configuration and draws the pictures; false with a message on error.
    bool Prepare(std::string& error);
    // Takes the port (a free one when the port is 0); Run binds by itself when this was not called.
    bool Bind();
    // Blocks until Stop.
    bool Run();
    void Stop() { server_.stop(); }
    bool running() const { return server_.is_running(); }
    int port() const { return options_.port; }
    std::string Base() const;

    // Pictures are drawn in memory; larger sides would take seconds and hundreds of megabytes.
    static constexpr int kMaxPictureSide = 8192;

private:
    void Routes();
    void Warn(const std::string& what) const;
    void AddPicture(const nlohmann::json& pic, std::size_t index);
    void Delay() const;

    Options options_;
    bool bound_ = false;
    httplib::Server server_;
    nlohmann::json remote_;                     // key -> string value
    std::map<std::string, std::string> files_;  // storage path -> PNG bytes
    std::mutex mutex_;
    std::vector<std::string> tokens_;
    std::vector<nlohmann::json> outbox_;  // messages queued by POST /messaging/send
    std::map<std::string, std::size_t> delivered_;
};

}  // namespace devbackend
