#pragma once
// The real local backend (tools/devbackend) on a free loopback port for the length of one test, so that no
// test ever talks to whatever else may be listening on the machine.
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "DevBackend.h"

namespace e2e {

class LocalBackend {
public:
    explicit LocalBackend(std::string configPath = std::string(CITYDRIVE_SOURCE_DIR) +
                                                   "/assets/settings/DevBackend.json")
        : server_(Options(std::move(configPath))) {
        std::string error;
        if (!server_.Prepare(error)) throw std::runtime_error("devbackend: " + error);
        if (!server_.Bind()) throw std::runtime_error("devbackend: no free port");
        thread_ = std::thread([this] { server_.Run(); });
        for (int i = 0; i < 1000 && !server_.running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LocalBackend() {
        server_.Stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url() const { return server_.Base(); }

private:
    static devbackend::Options Options(std::string configPath) {
        devbackend::Options o;
        o.port = 0;
        o.configPath = std::move(configPath);
        return o;
    }
    devbackend::DevBackend server_;
    std::thread thread_;
};

}  // namespace e2e
