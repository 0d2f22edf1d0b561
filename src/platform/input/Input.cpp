/*
 * Collects input events between frames and turns them into one steady snapshot per frame. The
 * Queue calls fill the queued members of a single shared State, and BeginFrame moves them into the
 * members the getters read, so a queued event stays invisible until the next BeginFrame. Key
 * presses and releases are found by comparing this frame's key array with the last one. Keys,
 * axes, scroll and mouse motion read as idle while a holder is registered, whereas pointer events,
 * touches and raw presses stay readable.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// Mouse buttons share now and before with the keys, under their own KeyCodes. The queued members
// wait for BeginFrame, while cursorOwners, inputHolders and pointerHeld take effect as soon as
// they are set.
struct State {
    std::array<bool, kKeys> now{}, before{};
    // std::less<> lets GetAxis look up a string_view without building a std::string.
    std::map<std::string, float, std::less<>> axes, queuedAxes;
    std::vector<std::pair<KeyCode, bool>> queuedKeys;
    std::vector<PointerEvent> queuedPointer, pointer;
    std::vector<Touch> queuedTouches, touches;
    std::vector<RawPress> queuedRaw, raw;
    std::vector<const void*> cursorOwners, inputHolders;
    bool pointerHeld = false;
    Vec2 mouse{0, 0}, scroll{0, 0}, queuedScroll{0, 0}, mouseDelta{0, 0}, queuedMouseDelta{0, 0};
};
State& S() {
    static State s;
    return s;
}
bool InputHeld() {
    return !S().inputHolders.empty();
}

// Indexed by KeyCode, so the order must match the enum; the assert below compares the counts, not
// the order. Digits are spelt "0" to "9" here, unlike their enumerators.
const char* const kNames[] = {"None",        "A",
                              "B",           "C",
                              "D",           "E",
                              "F",           "G",
                              "H",           "I",
                              "J",           "K",
                              "L",           "M",
                              "N",           "O",
                              "P",           "Q",
                              "R",           "S",
                              "T",           "U",
                              "V",           "W",
                              "X",           "Y",
                              "Z",           "0",
                              "1",           "2",
                              "3",           "4",
                              "5",           "6",
                              "7",           "8",
                              "9",           "Space",
                              "Return",      "Escape",
                              "Tab",         "Backspace",
                              "LeftShift",   "RightShift",
                              "LeftControl", "RightControl",
                              "LeftAlt",     "RightAlt",
                              "UpArrow",     "DownArrow",
                              "LeftArrow",   "RightArrow",
                              "F1",          "F2",
                              "F3",          "F4",
                              "F5",          "F6",
                              "F7",          "F8",
                              "F9",          "F10",
                              "F11",         "F12",
                              "Mouse0",      "Mouse1",
                              "Mouse2",      "PageUp",
                              "PageDown",    "Home",
                              "End",         "Delete",
                              "Insert"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeys);

// A code outside the enum's range maps to slot 0, the one for None, so the arrays are not read or
// written past their ends.
int Idx(KeyCode k) {
    const int i = static_cast<int>(k);
    return i >= 0 && i < kKeys ? i : 0;
}
}  // namespace

std::map<std::string, Input::AxisBinding, std::less<>>& Input::axisBindings() {
    static std::map<std::string, AxisBinding, std::less<>> b = {
        {"Horizontal", {{KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}}},
        {"Vertical", {{KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}}},
    };
    return b;
}

bool Input::GetKey(KeyCode k) {
    return !InputHeld() && S().now[Idx(k)];
}
// True for the single frame in which now is set and before is not; a key still down in the next
// frame has both set.
bool Input::GetKeyDown(KeyCode k) {
    return !InputHeld() && S().now[Idx(k)] && !S().before[Idx(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return !InputHeld() && !S().now[Idx(k)] && S().before[Idx(k)];
}

// Adds the fed value and the bound keys, then clamps: a stick at 0.6 with D down gives 1.6,
// returned as 1, while A and D together cancel out. Mouse motion returns before the clamp, so it
// can exceed 1.
float Input::GetAxis(std::string_view axis) {
    State& s = S();
    if (InputHeld()) return 0;
    if (axis == "Mouse X") return s.mouseDelta.x;
    if (axis == "Mouse Y") return s.mouseDelta.y;
    float v = 0;
    if (auto it = s.axes.find(axis); it != s.axes.end()) v = it->second;
    if (auto b = axisBindings().find(axis); b != axisBindings().end()) {
        for (KeyCode k : b->second.negative) v -= GetKey(k) ? 1.0f : 0.0f;
        for (KeyCode k : b->second.positive) v += GetKey(k) ? 1.0f : 0.0f;
    }
    return std::clamp(v, -1.0f, 1.0f);
}

// Relies on Mouse0 to Mouse2 being consecutive in the enum. Other button numbers are clamped, so
// -1 reads as button 0 and 5 as button 2.
bool Input::GetMouseButton(int b) {
    return GetKey(static_cast<KeyCode>(Idx(KeyCode::Mouse0) + std::clamp(b, 0, 2)));
}
bool Input::GetMouseButtonDown(int b) {
    return GetKeyDown(static_cast<KeyCode>(Idx(KeyCode::Mouse0) + std::clamp(b, 0, 2)));
}
bool Input::GetMouseButtonUp(int b) {
    return GetKeyUp(static_cast<KeyCode>(Idx(KeyCode::Mouse0) + std::clamp(b, 0, 2)));
}
Vec2 Input::mousePosition() {
    return S().mouse;
}
Vec2 Input::mouseScrollDelta() {
    return InputHeld() ? Vec2(0, 0) : S().scroll;
}
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
// An index out of range gives a default Touch, which looks like finger 0 in phase Began, so
// compare the index with touchCount first.
Touch Input::GetTouch(int i) {
    const auto& t = S().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return S().pointer;
}

void Input::QueueKey(KeyCode k, bool down) {
    S().queuedKeys.emplace_back(k, down);
}
// Overwrites an earlier value queued for the same axis, so the last one before the frame wins;
// scroll and mouse motion add up instead.
void Input::QueueAxis(const std::string& axis, float value) {
    S().queuedAxes[axis] = value;
}
void Input::QueueRawPress(RawPress press) {
    S().queuedRaw.push_back(std::move(press));
}
const std::vector<RawPress>& Input::rawPresses() {
    return S().raw;
}
void Input::QueuePointer(PointerEvent e) {
    S().queuedPointer.push_back(e);
}
void Input::QueueScroll(Vec2 d) {
    S().queuedScroll += d;
}
void Input::QueueMouseDelta(Vec2 d) {
    S().queuedMouseDelta += d;
}
void Input::QueueTouch(Touch t) {
    S().queuedTouches.push_back(t);
}

void Input::BeginFrame() {
    State& s = S();
    // Must come before any event is applied, as GetKeyDown and GetKeyUp need the state the last
    // frame ended with.
    s.before = s.now;
    // A key changes at most once a frame: a tap quicker than a frame (down and up between two frames) is
    // held for this frame and let go in the next, so that it is seen at all, and whatever follows waits.
    std::vector<std::pair<KeyCode, bool>> next;
    std::array<bool, kKeys> changed{};
    auto apply = [&](KeyCode k, bool down) {
        const int i = Idx(k);
        if (changed[i]) {
            next.emplace_back(k, down);
            return;
        }
        // Marks real changes alone, so a repeated "down" for a key already down does not delay an
        // "up" behind it. For a key that is up, a queued down, up, down takes three frames: the
        // first down applies now, the up next frame, the last down in the one after.
        changed[i] = s.now[i] != down;
        s.now[i] = down;
    };
    for (auto [k, down] : s.queuedKeys) apply(k, down);
    s.queuedKeys.clear();
    for (auto& [name, v] : s.queuedAxes) {
        // An absent axis reads as 0, so a released one is dropped; the others keep their value
        // over frames without new events.
        if (v == 0) {
            s.axes.erase(name);
        } else {
            s.axes[name] = v;
        }
    }
    s.queuedAxes.clear();
    // The swap replaces last frame's events with the new ones, and clearing then empties the old
    // list for reuse. The vector that pointerEvents() refers to thus changes its contents here.
    s.pointer.swap(s.queuedPointer);
    s.queuedPointer.clear();
    s.raw.swap(s.queuedRaw);
    s.queuedRaw.clear();
    // Mouse buttons as keys, with quick clicks kept for a frame like quick taps. The UI reads the events
    // themselves, in order, so it sees such a click whole.
    for (const PointerEvent& e : s.pointer) {
        // Moves and presses alike update the position, the last event winning; without events the
        // old position stays.
        s.mouse = e.position;
        const KeyCode key = static_cast<KeyCode>(Idx(KeyCode::Mouse0) + std::clamp(e.button, 0, 2));
        if (e.kind != PointerEvent::Move) apply(key, e.kind == PointerEvent::Down);
    }
    // Changes put off go to the front of the next frame's queue, ahead of keys queued from now on,
    // which keeps each key's events in order. Delayed mouse buttons travel the same way, as keys.
    s.queuedKeys = std::move(next);
    // A key that goes down during a hold is not new when the hold ends.
    if (InputHeld()) s.before = s.now;
    // Replaced rather than added to, so a frame with no scroll or motion queued reads zero.
    s.scroll = s.queuedScroll;
    s.queuedScroll = {0, 0};
    s.mouseDelta = s.queuedMouseDelta;
    s.queuedMouseDelta = {0, 0};
    // Ended touches drop out the frame after they were reported.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == Touch::Ended; });
    // Runs after ended touches are removed: in the other order, a touch ending in this frame would
    // vanish before the game saw it. A known finger is updated in place and keeps its index; a new
    // one goes to the end.
    for (const Touch& t : s.queuedTouches) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& o) { return o.fingerId == t.fingerId; });
        if (it == s.touches.end()) {
            s.touches.push_back(t);
        } else {
            *it = t;
        }
    }
    s.queuedTouches.clear();
}

// Also drops held keys, cursor requests and input holds. Axis bindings and the UI handlers live in
// statics of their own and survive.
void Input::Reset() {
    S() = State{};
}

void Input::SetCursorLocked(bool locked) {
    // The address of the shared state serves as the default owner's identity, distinct from that
    // of other live objects.
    RequestCursorLock(&S(), locked);
}
// Owners are compared by address and listed once, so asking twice needs just one release, and that
// release must pass the same pointer. Releasing without a request does nothing.
void Input::RequestCursorLock(const void* owner, bool locked) {
    auto& owners = S().cursorOwners;
    const bool has = std::find(owners.begin(), owners.end(), owner) != owners.end();
    if (locked && !has) owners.push_back(owner);
    if (!locked && has) std::erase(owners, owner);
}
bool Input::cursorLocked() {
    return !S().cursorOwners.empty();
}
void Input::SetPointerHeld(bool held) {
    S().pointerHeld = held;
}
bool Input::pointerHeld() {
    return S().pointerHeld;
}
// Same once-per-address bookkeeping as RequestCursorLock. The getters go quiet at once, without
// waiting for BeginFrame.
void Input::HoldGameInput(const void* holder, bool held) {
    auto& holders = S().inputHolders;
    const bool has = std::find(holders.begin(), holders.end(), holder) != holders.end();
    if (held && !has) holders.push_back(holder);
    if (!held && has) std::erase(holders, holder);
}
bool Input::gameInputHeld() {
    return InputHeld();
}

// The search skips slot 0, so "None" and an unknown name both give None; callers that accept
// "None" must test for it first. Matching is case-sensitive.
KeyCode Input::KeyFromName(std::string_view name) {
    for (int i = 1; i < kKeys; ++i) {
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

std::string_view Input::KeyName(KeyCode k) {
    return kNames[Idx(k)];
}

// Empty until something is assigned, and calling an empty std::function throws, so test it before
// the call as pointerTakenByUi does.
std::function<bool(const std::string&)>& Input::buttonPressHandler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

std::function<bool()>& Input::pointerTakenHandler() {
    static std::function<bool()> handler;
    return handler;
}
bool Input::pointerTakenByUi() {
    const auto& h = pointerTakenHandler();
    return h && h();
}

}  // namespace platform
