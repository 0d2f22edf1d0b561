#pragma once
// The developer overlay (F1): frame time, the object tree of the loaded scenes, and the selected
// object's component fields through the reflection registry, editable as JSON.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class GameObject;
class Window;
}  // namespace platform

namespace app {

class DevOverlay {
public:
    explicit DevOverlay(platform::Window& window);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;

    // True when the overlay took the event (typing into a field, clicking its windows).
    bool Handle(const SDL_Event& e);
    void Draw(float frameSeconds, int drawCalls);
    void Toggle();
    bool visible() const { return visible_; }

private:
    void DrawTree(platform::GameObject& go);
    void DrawInspector();

    platform::Window& window_;
    bool visible_ = false;
    bool ready_ = false;
    std::array<float, 120> frameTimes_{};
    std::size_t frameIndex_ = 0;
    std::uint64_t selected_ = 0;  // instance id: a selection never dangles
    std::string editBuffer_;
    std::string editKey_;
    std::string editError_;
};

}  // namespace app
