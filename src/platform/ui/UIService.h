#pragma once
// Pointer routing for the UI trees. Each frame, after input is polled, mouse presses (left button) and
// touches go to the topmost raycast target under them: canvases in sortingOrder (then creation order),
// each tree in hierarchy pre-order, later siblings on top. Targets whose canvas groups do not block
// raycasts are passed over; any other target takes the pointer, control or not, so a full-screen image
// shields what lies under it. The press goes to the nearest object at or above the hit that has a
// PointerHandler (a Button, Toggle, Slider or game component); a control acts only when it is
// interactable, active and enabled and every group above it is interactable. A click is a release over
// the same object that took the press.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;

// One object of a UI tree as a walk meets it.
struct UiNode {
    GameObject* gameObject = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas of its tree
    CanvasRect rect;                 // canvas units, y up
    UiRect screenRect;               // pixels, top-left origin
    float scale = 1;                 // the canvas's pixels per unit
    float rotation = 0;              // z rotation summed down the tree, degrees, counter-clockwise
    GroupState group;                // every canvas group at and above the object
};

class UIService : public EngineService {
public:
    // Pointer ids: touches use their finger id; these two never clash with one.
    static constexpr int kMousePointer = -1;
    static constexpr int kScriptedPointer = -2;

    UIService();
    ~UIService() override;
    void OnFrameBegin() override;
    int Order() const override { return -50; }  // after InputService (-100) has polled this frame's input

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Active root canvases in draw order.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // Visits every active object of every tree in draw order, laying out layout groups on the way so
    // that children are met where their group puts them.
    void Walk(const std::function<void(const UiNode&)>& visit);

    // The topmost raycast target under a screen point, or null.
    GameObject* Raycast(Vec2 screenPoint);
    // The object that would take a press at the point: the nearest pointer handler at or above the hit.
    GameObject* PressTargetAt(Vec2 screenPoint);
    // Feeds one pointer event through the routing at once.
    void Route(int pointerId, PointerEvent::Kind kind, Vec2 position);
    // A press and release at the centre of the button or toggle at path; true only when that very
    // control was clicked.
    bool PressButton(const std::string& path);

private:
    struct Press {
        int pointerId;
        Ref<GameObject> target;
        Vec2 pressPosition;
    };
    enum class Send { Down, Up, Click, Drag };
    void Dispatch(GameObject* target, Send what, const PointerEventData& e);
    void Release(int pointerId, Vec2 position, bool allowClick);
    void RouteTouches();

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Press> presses_;
    std::vector<int> fingers_;  // touches that went down through the routing and have not ended
};

namespace ui {
// Presses a button (or toggle) by object path through the pointer routing, as a player's tap would.
// False when there is no such active control, it is off-screen, covered, hidden or not interactable.
bool PressButton(const std::string& path);
}  // namespace ui

}  // namespace platform
