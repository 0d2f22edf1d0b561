#pragma once
// Keys, axes, pointer and touches as the game reads them. Backends (SDL, scripted input) feed events
// between frames; the engine applies them at the start of each frame so a press lasts one whole frame.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {

enum class KeyCode : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    PageUp,
    PageDown,
    Home,
    End,
    Delete,
    Insert,
    Count
};

struct PointerEvent {
    enum Kind { Down, Up, Move } kind;
    Vec2 position;  // pixels, origin at the top left
    int button = 0;
};

// A key or controller button as the player pressed it, before the bindings turned it into a game key:
// what a rebinding screen listens for.
struct RawPress {
    KeyCode key = KeyCode::None;  // the physical key, or None for a controller button
    std::string button;           // the controller button's name ("a", "start", ...), or empty
};

struct Touch {
    int fingerId = 0;
    Vec2 position;
    enum Phase { Began, Moved, Stationary, Ended } phase = Began;
};

class Input {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Named axes in [-1, 1]: "Horizontal", "Vertical" (keys, sticks or scripts), "Mouse X", "Mouse Y".
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<PointerEvent>& pointerEvents();  // this frame's, in order
    static const std::vector<RawPress>& rawPresses();         // this frame's, in order

    // ----- feeding -----
    static void QueueKey(KeyCode k, bool down);
    static void QueueAxis(const std::string& axis, float value);  // held until changed; 0 releases
    static void QueuePointer(PointerEvent e);
    static void QueueScroll(Vec2 delta);
    static void QueueMouseDelta(Vec2 delta);
    static void QueueTouch(Touch t);
    static void QueueRawPress(RawPress press);
    // Applies queued events; called by the engine at the start of a frame.
    static void BeginFrame();
    static void Reset();

    // Cursor lock (mouse look): hidden, held in the window, reporting only motion. Each owner asks for
    // it on its own (the player's controls while they are live, a free camera while it looks round);
    // it is wanted while any owner wants it. The window applies it, and lets go of the pointer while a
    // panel takes it, while a developer overlay is open and while the window has no focus.
    static void SetCursorLocked(bool locked);  // the request of the one default owner
    static void RequestCursorLock(const void* owner, bool locked);
    static bool cursorLocked();
    // Whether the window holds the pointer now (set by the window layer). Presses of a held pointer are
    // the game's (firing, aiming), not the UI's: there is no visible cursor to aim them.
    static void SetPointerHeld(bool held);
    static bool pointerHeld();

    // While held (a full-screen advert shows, the controls page waits for a new key), the game reads no
    // keys, axes, mouse buttons, motion or scroll; pointer events and touches still reach the UI. A key
    // pressed during the hold does not count as pressed afterwards, one still held counts as held again.
    // Each holder asks on its own, and input stays held while any holder holds it, so one letting go
    // does not end another's hold.
    static void HoldGameInput(const void* holder, bool held);
    static bool gameInputHeld();

    static KeyCode KeyFromName(std::string_view name);
    static std::string_view KeyName(KeyCode k);

    // Axis bindings: which keys drive an axis negatively and positively.
    struct AxisBinding {
        std::vector<KeyCode> negative, positive;
    };
    static std::map<std::string, AxisBinding, std::less<>>& axisBindings();

    // Presses a UI button by object path through the same routing a pointer uses; set by the UI layer.
    static std::function<bool(const std::string& path)>& buttonPressHandler();
    // Whether an open panel takes the pointer (the window then lets go of it); set by the UI layer.
    static std::function<bool()>& pointerTakenHandler();
    static bool pointerTakenByUi();
};

// Engine service that starts each frame by applying queued input.
class InputService : public EngineService {
public:
    void OnFrameBegin() override { Input::BeginFrame(); }
    int Order() const override { return -100; }
};

}  // namespace platform
