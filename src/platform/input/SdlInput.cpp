/*
 * Turns SDL events into entries queued on Input. Handle takes one event at a time, passing keys
 * and controller buttons through the bindings to get game keys, while raw presses are queued
 * without them for whoever needs the physical key. EndEvents belongs after a frame's events: it
 * turns a held stick into view movement and decides whether the window holds the pointer. The
 * stick position and the player's choice to free the pointer are kept between calls, because both
 * outlast the event that set them.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace platform {

namespace {
// A full stick deflection turns the view as fast as this many pixels of mouse motion per second.
constexpr float kStickLookPixelsPerSecond = 600.0f;
}  // namespace

// The member is tied to the active bindings before the assignment, so the set passed in becomes
// the one in force, and later rebinding reaches this class without another call.
SdlInput::SdlInput(InputBindings bindings) : bindings_(InputBindings::Active()) {
    bindings_ = std::move(bindings);
}

SdlInput::~SdlInput() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// Scancodes name a position on the keyboard, not the letter printed there. The range cases need
// KeyCode to run in the same unbroken order as SDL: C lies 2 past A in both, so it becomes
// KeyCode::A + 2.
KeyCode SdlInput::FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    }
    // The number pad's digits type as the row's do (codes on the phone).
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_KP_1));
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    }
    // Zero is handled here because SDL numbers it after 9, outside the 1 to 9 ranges above.
    switch (sc) {
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        default:
            return KeyCode::None;
    }
}

void SdlInput::Key(KeyCode physical, bool down) {
    const KeyCode k = bindings_.GameKey(physical);
    // None covers both a key with no KeyCode and one the player has unbound.
    if (k != KeyCode::None) Input::QueueKey(k, down);
}

void SdlInput::Handle(const SDL_Event& e, Vec2 scale) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so holding a key counts as one press.
            if (e.key.repeat) break;
            // Queued before the bindings are applied, so even an unbound key can be seen, as
            // choosing a new key requires.
            if (e.type == SDL_KEYDOWN) Input::QueueRawPress({FromScancode(e.key.keysym.scancode), {}});
            Key(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        // The position is scaled, the movement is not. SDL's y grows downwards, so yrel is
        // negated: 10 pixels right and 5 up at a sensitivity of 0.1 gives (1.0, 0.5).
        case SDL_MOUSEMOTION:
            // Touch also produces mouse events; those come through as pointer events below as well,
            // which is what the UI wants, and as touches for the game.
            Input::QueuePointer({PointerEvent::Move, Vec2(e.motion.x, e.motion.y) * scale, 0});
            // Let go with the middle button, the pointer moves to the on-screen buttons and looks nowhere.
            if (!freedByPlayer_)
                Input::QueueMouseDelta(Vec2(e.motion.xrel, -e.motion.yrel) * bindings_.mouseSensitivity);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = -1;
            // SDL orders the buttons left, middle, right, whereas here right is 1 and middle is 2.
            // Further buttons keep -1 and are ignored.
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) break;
            // The middle button lets go of a held pointer (and takes it again), so that the on-screen
            // buttons can be reached with the mouse alone.
            if (button == 2 && e.type == SDL_MOUSEBUTTONDOWN) freedByPlayer_ = !freedByPlayer_;
            Input::QueuePointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                                 Vec2(e.button.x, e.button.y) * scale, button});
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL marks a wheel whose direction the system has reversed; the sign undoes that.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueScroll(Vec2(e.wheel.x, e.wheel.y) * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Touch t;
            t.fingerId = static_cast<int>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so 0.5 on a screen 1920 wide
            // becomes 960.
            t.position = Vec2(e.tfinger.x * static_cast<float>(Screen::width()),
                              e.tfinger.y * static_cast<float>(Screen::height()));
            t.phase = e.type == SDL_FINGERDOWN ? Touch::Began
                      : e.type == SDL_FINGERUP ? Touch::Ended
                                               : Touch::Moved;
            Input::QueueTouch(t);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // Stored by instance id, because the removal event carries that id, while the
                // event for an added device carries a device index.
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                Log::Info("game controller connected: {}",
                          SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            } else {
                Log::Warning("game controller {} could not be opened: {}", e.cdevice.which, SDL_GetError());
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // Whatever the pad held is let go, so a car does not keep accelerating.
                for (const auto& [name, axis] : bindings_.controllerAxes) Input::QueueAxis(axis.axis, 0);
                // The stick position is remembered between events, so without this EndEvents would
                // go on turning the view.
                stickLook_ = {0, 0};
                Log::Info("game controller disconnected");
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (!name) break;
            // As with keys, the raw press goes out whether or not the button is bound.
            if (e.type == SDL_CONTROLLERBUTTONDOWN) Input::QueueRawPress({KeyCode::None, name});
            if (auto it = bindings_.controllerButtons.find(name);
                it != bindings_.controllerButtons.end() && it->second != KeyCode::None) {
                Input::QueueKey(it->second, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name =
                SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            if (!name) break;
            auto it = bindings_.controllerAxes.find(name);
            if (it == bindings_.controllerAxes.end()) break;
            // The raw range is -32768 to 32767, so the lowest value lands just past -1 and the
            // clamp below brings it back.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // Values beyond the dead zone are not rescaled: with 0.15, a reading of 0.14 becomes 0
            // and 0.16 stays 0.16. The 0 is still passed on, which is how an axis returns to rest.
            v = std::fabs(v) < bindings_.stickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
            if (it->second.invert) v = -v;
            // SDL reports an axis only when it changes, so a stick held still sends nothing. Its
            // look value is therefore stored, and EndEvents applies it each time.
            if (it->second.axis == "Mouse X") {
                stickLook_.x = v;
            } else if (it->second.axis == "Mouse Y") {
                stickLook_.y = v;
            } else {
                Input::QueueAxis(it->second.axis, v);
            }
            break;
        }
        default:
            break;
    }
}

void SdlInput::EndEvents(SDL_Window* window, float dt, bool windowAllowsHold) {
    if (stickLook_ != Vec2(0, 0)) {
        // Multiplying by dt makes the turn independent of the frame rate. Full deflection for 1/60
        // s counts as 10 pixels, which is 1.0 unit at a sensitivity of 0.1.
        Input::QueueMouseDelta(stickLook_ * kStickLookPixelsPerSecond * dt * bindings_.mouseSensitivity);
    }
    // Freeing it lasts until nothing wants it held any more (a panel opened, a vehicle entered).
    if (!Input::cursorLocked() || Input::pointerTakenByUi()) freedByPlayer_ = false;
    // Worked out after the flag is cleared, so the next time the game locks the cursor the pointer
    // is held again without another middle click.
    const bool want =
        windowAllowsHold && Input::cursorLocked() && !Input::pointerTakenByUi() && !freedByPlayer_;
    // SDL is called only on a change. Without a window locked_ keeps its value, so the change is
    // made on a later call that has one.
    if (want != locked_ && window) {
        // Some video drivers (offscreen) have no relative mode: the cursor is then only hidden.
        if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0 && !warnedNoRelative_) {
            Log::Warning("the pointer cannot be held in the window: {}", SDL_GetError());
            warnedNoRelative_ = true;
        }
        SDL_ShowCursor(want ? SDL_DISABLE : SDL_ENABLE);
        // Recorded even when relative mode failed, so the attempt is not repeated every frame.
        locked_ = want;
    }
    Input::SetPointerHeld(locked_);
}

}  // namespace platform
