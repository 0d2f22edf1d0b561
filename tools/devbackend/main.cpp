// citydrive_devbackend [--port N] [--config FILE] [--delay-ms N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DevBackend.h"

namespace {
// A signal handler gets no argument of its own, so it finds the server through this pointer, which
// is null until main has prepared one.
devbackend::DevBackend* g_server = nullptr;
void OnSignal(int) {
    if (g_server) g_server->Stop();
}
}  // namespace

int main(int argc, char** argv) {
    devbackend::Options options;
    options.configPath = std::string(CITYDRIVE_SOURCE_DIR) + "/assets/settings/DevBackend.json";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value falls through to the usage message.
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (a == "--config" && hasValue) {
            options.configPath = argv[++i];
        } else if (a == "--delay-ms" && hasValue) {
            options.delayMs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--config FILE] [--delay-ms N]\n", argv[0]);
            return 2;
        }
    }
    // atoi gives 0 for text that is not a number, so "--port abc" ends here. Port 0 is refused for
    // the same reason, although Options allows it.
    if (options.port <= 0 || options.port > 65535) {
        std::fprintf(stderr, "devbackend: bad port\n");
        return 2;
    }
    devbackend::DevBackend server(options);
    std::string error;
    if (!server.Prepare(error)) {
        std::fprintf(stderr, "devbackend: %s\n", error.c_str());
        return 1;
    }
    // Set before the handlers are installed, so that a signal arriving right away finds the
    // server.
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!server.Run()) {
        std::fprintf(stderr, "devbackend: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    return 0;
}
