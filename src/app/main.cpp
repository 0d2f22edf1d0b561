// citydrive: an open-world driving and third-person action game.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Runner.h"

// Parses the command line and returns the status of the run it picks. An explicit window option
// wins over headless; with neither, an available display decides.
int main(int argc, char** argv) {
    std::string error;
    auto cl = app::ParseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "citydrive: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    const bool window = cl->window || (!cl->headless && app::DisplayAvailable());
    return window ? app::RunWindowed(*cl) : app::RunHeadless(*cl);
}
