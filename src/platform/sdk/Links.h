#pragma once
// Opening links: web addresses (http, https) and, for the makers' tools, a local folder. Handed to the
// system through SDL_OpenURL, never through a shell; anything else is refused with a warning.
#include <functional>
#include <string>

namespace platform {

class Links {
public:
    // True when the address was handed to the system.
    static bool OpenURL(const std::string& url);
    // A folder that exists, opened as a file:// address in the file manager.
    static bool OpenFolder(const std::string& path);

    // Whether an address may be opened: http or https with a host, no blanks or control characters.
    static bool IsWebAddress(const std::string& url);
    // "file://" + the absolute path with reserved bytes percent-encoded.
    static std::string FileUrl(const std::string& absolutePath);

    // What hands an accepted address to the system (SDL_OpenURL); tests put a recorder here.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);
};

}  // namespace platform
