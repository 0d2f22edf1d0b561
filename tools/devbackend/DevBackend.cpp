#include "DevBackend.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include "PromoArt.h"

namespace devbackend {

using nlohmann::json;

DevBackend::DevBackend(Options options) : options_(std::move(options)) {}

std::string DevBackend::Base() const {
    return "http://127.0.0.1:" + std::to_string(options_.port);
}

void DevBackend::Delay() const {
    if (options_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
}

bool DevBackend::Prepare(std::string& error) {
    std::ifstream in(options_.configPath);
    if (!in) {
        error = "cannot read " + options_.configPath;
        return false;
    }
    const json config = json::parse(in, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        error = options_.configPath + " is not a JSON object";
        return false;
    }
    remote_ = json::object();
    const json values = config.value("remoteConfig", json::object());
    for (const auto& [k, v] : values.items()) {
        // Values are served as strings, as the remote-config service does; objects become their JSON text.
        remote_[k] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    const json pictures = config.value("pictures", json::array());
    for (const auto& pic : pictures) {
        const std::string path = pic.at("path").get<std::string>();
        files_[path] =
            PromoArt::Skyline(pic.at("width").get<int>(), pic.at("height").get<int>(), pic.value("seed", 1u));
    }
    Routes();
    return true;
}

void DevBackend::Routes() {
    server_.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
        Delay();
        res.set_content("<!doctype html><title>citydrive local backend</title><p>ok</p>", "text/html");
    });
    server_.Get("/remoteconfig", [this](const httplib::Request&, httplib::Response& res) {
        Delay();
        res.set_content(json{{"entries", remote_}}.dump(), "application/json");
    });
    server_.Get("/storage/url", [this](const httplib::Request& req, httplib::Response& res) {
        Delay();
        const std::string path = req.get_param_value("path");
        if (!files_.count(path)) {
            res.status = 404;
            res.set_content(json{{"error", "no object at " + path}}.dump(), "application/json");
            return;
        }
        res.set_content(json{{"downloadUrl", Base() + "/storage/o/" + path}}.dump(), "application/json");
    });
    server_.Get(R"(/storage/o/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        Delay();
        auto it = files_.find(req.matches[1]);
        if (it == files_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "image/png");
    });
    server_.Post("/analytics", [this](const httplib::Request& req, httplib::Response& res) {
        Delay();
        const json event = json::parse(req.body, nullptr, false);
        if (event.is_discarded() || !event.is_object() || !event.contains("name") ||
            !event["name"].is_string()) {
            res.status = 400;
            return;
        }
        std::printf("analytics: %s\n", event["name"].get<std::string>().c_str());
        std::fflush(stdout);
        res.status = 204;
    });
    server_.Post("/messaging/register", [this](const httplib::Request&, httplib::Response& res) {
        Delay();
        std::random_device rd;
        char token[33];
        for (int i = 0; i < 32; ++i) token[i] = "0123456789abcdef"[rd() % 16];
        token[32] = 0;
        const std::lock_guard lock(mutex_);
        tokens_.push_back(token);
        res.set_content(json{{"token", token}}.dump(), "application/json");
    });
    server_.Post("/messaging/poll", [this](const httplib::Request& req, httplib::Response& res) {
        Delay();
        const json body = json::parse(req.body, nullptr, false);
        const std::string token = body.is_object() ? body.value("token", "") : "";
        const std::lock_guard lock(mutex_);
        if (std::find(tokens_.begin(), tokens_.end(), token) == tokens_.end()) {
            res.status = 403;
            return;
        }
        std::size_t& next = delivered_[token];
        json messages = json::array();
        for (; next < outbox_.size(); ++next) messages.push_back(outbox_[next]);
        res.set_content(json{{"messages", messages}}.dump(), "application/json");
    });
    // A developer's way to send a push message to every registered game: {"from": ..., "data": {...}}.
    server_.Post("/messaging/send", [this](const httplib::Request& req, httplib::Response& res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            res.status = 400;
            return;
        }
        const std::lock_guard lock(mutex_);
        json m{{"from", body.value("from", "devbackend")},
               {"messageId", std::to_string(outbox_.size() + 1)},
               {"data", body.value("data", json::object())}};
        outbox_.push_back(std::move(m));
        res.status = 204;
    });
}

bool DevBackend::Run() {
    if (!server_.bind_to_port("127.0.0.1", options_.port)) return false;
    std::printf("citydrive devbackend on %s (probe %s/probe)\n", Base().c_str(), Base().c_str());
    std::fflush(stdout);
    return server_.listen_after_bind();
}

}  // namespace devbackend
