#pragma once
// Feeds SDL's keyboard, mouse, touch and game-controller events into Input, through the bindings.
#include <SDL2/SDL.h>

#include <map>

#include "platform/input/InputBindings.h"

namespace platform {

class SdlInput {
public:
    // The bindings become the ones in force (InputBindings::Active()), which it reads from then on, so
    // a change made there (a rebinding in the game) applies at the next event.
    explicit SdlInput(InputBindings bindings);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;

    // pixelScale: drawable pixels per window coordinate (above 1 on high-density screens).
    void Handle(const SDL_Event& e, Vec2 pixelScale);
    // Once per frame after the events: held sticks that stand for mouse motion, and the pointer hold.
    // The window holds the pointer (relative mouse mode, no cursor) while the game asks for it, no panel
    // takes it and the window allows it (it has focus and no developer overlay is open).
    void EndEvents(SDL_Window* window, float dt, bool windowAllowsHold = true);
    bool holdingPointer() const { return locked_; }

    static KeyCode FromScancode(SDL_Scancode sc);
    const InputBindings& bindings() const { return bindings_; }

private:
    void Key(KeyCode physical, bool down);
    InputBindings& bindings_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    Vec2 stickLook_{0, 0};
    bool locked_ = false;
    bool warnedNoRelative_ = false;
    bool freedByPlayer_ = false;  // the middle button let go of the held pointer
};

}  // namespace platform
