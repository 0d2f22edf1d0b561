#pragma once
// Where the game keeps the player's files: $XDG_DATA_HOME/citydrive, ~/.local/share/citydrive, or the
// folder given on the command line.
#include <string>

namespace platform {

class Paths {
public:
    static const std::string& dataDir();
    static void SetDataDir(std::string dir);
    // Creates the folder if needed; false (and logged) when it can't be made.
    static bool EnsureDataDir();
};

}  // namespace platform
