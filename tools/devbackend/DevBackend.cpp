/*
 * Serves a local HTTP backend: remote configuration values, generated pictures, an analytics sink
 * and push messages. Prepare has to succeed before Run, because it fills remote_ and files_ from
 * the configuration and registers the handlers with server_. Once the server runs, the handlers
 * only read those two, so they take no lock. The messaging handlers share tokens_, outbox_ and
 * delivered_ and hold mutex_ while they use them, since the server answers requests on several
 * threads. A message travels from /messaging/send into outbox_ and leaves it through
 * /messaging/poll, where a position per token records what was already handed out.
 */
#include "DevBackend.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <thread>

#include "PromoArt.h"
#include "platform/data/JsonRead.h"

namespace devbackend {

using nlohmann::json;

DevBackend::DevBackend(Options options) : options_(std::move(options)) {}

std::string DevBackend::Base() const {
    return "http://127.0.0.1:" + std::to_string(options_.port);
}

// Sleeps on the thread that answers the request. Handlers call it before they take mutex_, so a
// slow answer does not hold up other messaging requests.
void DevBackend::Delay() const {
    if (options_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
}

// Only an unreadable file or a root that is not an object makes this fail. An unknown key or a
// section of the wrong type gives a warning, and the rest is still served. Call it once, before
// Run: it adds to files_ and registers the routes.
bool DevBackend::Prepare(std::string& error) {
    std::optional<json> parsed = platform::ReadJsonFileText(options_.configPath, error);
    if (!parsed) return false;
    const json& config = *parsed;
    if (!config.is_object()) {
        error = options_.configPath + " is not a JSON object";
        return false;
    }
    for (const auto& [k, v] : config.items()) {
        if (k != "remoteConfig" && k != "pictures") Warn("unknown key '" + k + "' ignored");
    }
    // Starts as an empty object rather than null, so /remoteconfig answers {"entries": {}} when
    // the section is absent or has the wrong type.
    remote_ = json::object();
    if (auto values = config.find("remoteConfig"); values != config.end()) {
        if (!values->is_object()) {
            Warn("\"remoteConfig\" must be an object; no remote values are served");
        } else {
            for (const auto& [k, v] : values->items()) {
                // Values are served as strings, as the remote-config service does; objects become their JSON
                // text.
                remote_[k] = v.is_string() ? v.get<std::string>() : v.dump();
            }
        }
    }
    if (auto pictures = config.find("pictures"); pictures != config.end()) {
        if (!pictures->is_array()) {
            Warn("\"pictures\" must be an array; no pictures are served");
        } else {
            for (std::size_t i = 0; i < pictures->size(); ++i) AddPicture((*pictures)[i], i);
        }
    }
    Routes();
    return true;
}

void DevBackend::Warn(const std::string& what) const {
    std::fprintf(stderr, "devbackend: %s: %s\n", options_.configPath.c_str(), what.c_str());
}

// A bad entry is left out with a warning; the others are still served.
void DevBackend::AddPicture(const json& pic, std::size_t index) {
    const std::string where = "pictures[" + std::to_string(index) + "]";
    // Reads an optional whole number in lo..hi into out. A missing key takes the fallback, and a
    // negative fallback marks the key as required: width and height pass -1 and fail when absent,
    // while seed passes 1 and succeeds.
    const auto whole = [&](const char* key, int lo, int hi, int fallback, int& out) {
        auto it = pic.find(key);
        if (it == pic.end()) {
            out = fallback;
            return fallback >= 0;
        }
        // The range is tested in 64 bits before the cast to int, so a large number is refused
        // instead of being cut down. A number written as 512.0 is a float to the JSON library and
        // is refused too.
        if (!it->is_number_integer() || it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi)
            return false;
        out = static_cast<int>(it->get<std::int64_t>());
        return true;
    };
    int width = 0, height = 0, seed = 1;
    // The order of the tests matters: operator[] on a const object must not be given a missing
    // key, so contains comes first.
    if (!pic.is_object() || !pic.contains("path") || !pic["path"].is_string() ||
        pic["path"].get<std::string>().empty()) {
        Warn(where + " needs a \"path\" string; left out");
        return;
    }
    if (!whole("width", 1, kMaxPictureSide, -1, width) || !whole("height", 1, kMaxPictureSide, -1, height)) {
        Warn(where + " needs a \"width\" and a \"height\" from 1 to " + std::to_string(kMaxPictureSide) +
             "; left out");
        return;
    }
    if (!whole("seed", 0, std::numeric_limits<int>::max(), 1, seed)) {
        Warn(where + ": \"seed\" must be a whole number; left out");
        return;
    }
    // The picture is drawn now and kept in memory, so requests only look it up. If two entries
    // have the same path, the later one replaces the earlier.
    files_[pic["path"].get<std::string>()] = PromoArt::Skyline(width, height, static_cast<unsigned>(seed));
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
    // Downloading takes two steps: this route turns a storage path into a URL, and the /storage/o/
    // route below serves the bytes under that URL. Both look in files_ with the same path as key.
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
        std::string error;
        // A body that does not parse becomes a null value, which fails the is_object test and so
        // ends in the same 400 as a body of the wrong shape.
        const json event = platform::ParseJson(req.body, error).value_or(json());
        if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) {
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
        // 32 hexadecimal digits and the terminating zero that the conversions to string and JSON
        // rely on.
        char token[33];
        for (int i = 0; i < 32; ++i) token[i] = "0123456789abcdef"[rd() % 16];
        token[32] = 0;
        const std::lock_guard lock(mutex_);
        tokens_.push_back(token);
        res.set_content(json{{"token", token}}.dump(), "application/json");
    });
    server_.Post("/messaging/poll", [this](const httplib::Request& req, httplib::Response& res) {
        Delay();
        std::string error;
        const json body = platform::ParseJson(req.body, error).value_or(json());
        // A missing or malformed token becomes an empty string. Registered tokens have 32
        // characters, so the lookup below answers it with 403.
        const std::string token = body.is_object() && body.contains("token") && body["token"].is_string()
                                      ? body["token"].get<std::string>()
                                      : "";
        const std::lock_guard lock(mutex_);
        if (std::find(tokens_.begin(), tokens_.end(), token) == tokens_.end()) {
            res.status = 403;
            return;
        }
        // A token's first poll creates its entry with 0, so it also receives messages sent before
        // it registered. next is a reference, so the loop moves the stored position: with three
        // messages queued the first poll returns all three and leaves 3, and the next returns an
        // empty array until a fourth arrives.
        std::size_t& next = delivered_[token];
        json messages = json::array();
        for (; next < outbox_.size(); ++next) messages.push_back(outbox_[next]);
        res.set_content(json{{"messages", messages}}.dump(), "application/json");
    });
    // A developer's way to send a push message to every registered game: {"from": ..., "data": {...}}.
    server_.Post("/messaging/send", [this](const httplib::Request& req, httplib::Response& res) {
        std::string error;
        const json body = platform::ParseJson(req.body, error).value_or(json());
        if (!body.is_object() || (body.contains("from") && !body["from"].is_string()) ||
            (body.contains("data") && !body["data"].is_object())) {
            res.status = 400;
            return;
        }
        const std::lock_guard lock(mutex_);
        // The id is the queue length plus one, so the first message gets "1". Ids stay unique
        // because nothing is removed from outbox_ and the lock covers both the count and the push.
        json m{{"from", body.value("from", "devbackend")},
               {"messageId", std::to_string(outbox_.size() + 1)},
               {"data", body.value("data", json::object())}};
        outbox_.push_back(std::move(m));
        res.status = 204;
    });
}

bool DevBackend::Bind() {
    // With port 0 the system picks the port, and it is written back to options_ so that port() and
    // Base() give the real one, also in the download URLs.
    if (options_.port == 0) {
        options_.port = server_.bind_to_any_port("127.0.0.1");
        bound_ = options_.port > 0;
    } else {
        bound_ = server_.bind_to_port("127.0.0.1", options_.port);
    }
    return bound_;
}

bool DevBackend::Run() {
    if (!bound_ && !Bind()) return false;
    std::printf("citydrive devbackend on %s (probe %s/probe)\n", Base().c_str(), Base().c_str());
    std::fflush(stdout);
    return server_.listen_after_bind();
}

}  // namespace devbackend
