#include <cstdio>

#include "app/Runner.h"

namespace app {

int RunWindowed(const CommandLine& cl) {
    (void)cl;
    std::fprintf(stderr, "citydrive: this build has no window; run with --headless\n");
    return 2;
}

}  // namespace app
