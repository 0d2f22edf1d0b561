#pragma once
// Whether the developer overlay (F1) is open. The window run that owns the overlay says so; game code
// reads it for developer shortcuts that work only while the overlay is open. Headless runs never open it.
namespace platform {

class DeveloperOverlay {
public:
    static bool IsOpen() { return open_; }
    static void SetOpen(bool open) { open_ = open; }

private:
    static inline bool open_ = false;
};

}  // namespace platform
