/*
 * Turns the frame's mouse and touch input into calls on pointer handlers in the canvas trees. One
 * walk serves both layout and hit testing: it derives each object's rectangle and group state from
 * its parent's, and every raycast repeats it. A down stores the object that took it in presses_
 * under the pointer's id, and later moves and the up go to that object wherever the pointer is by
 * then. Handlers may change these lists or destroy objects, so lists are copied and targets held
 * by Ref around dispatches. Scripted presses take the same route under an id of their own.
 */
#include "platform/ui/UIService.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponentLookup.h"
#include "platform/ui/UiKeyboard.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

namespace {

HorizontalOrVerticalLayoutGroup* FindLayout(const GameObject& go) {
    if (auto* h = ui_detail::FindExact<HorizontalLayoutGroup>(go)) return h;
    return ui_detail::FindExact<VerticalLayoutGroup>(go);
}

// Maps an angle above 180 to its negative equivalent, so 350 counts as -10 when rotations are
// summed down the tree.
float SignedZ(const Transform& t) {
    const float z = t.localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// Visits go and then its subtree in pre-order. For the root, the rectangle and rotation come ready
// in parent, as Walk filled them from the canvas; for other objects they are computed from the
// parent node.
void WalkNode(GameObject& go, const UiNode& parent, bool isRoot,
              const std::function<void(const UiNode&)>& visit) {
    // An inactive object ends the walk here for its whole subtree, which is neither visited nor
    // laid out.
    if (!go.activeInHierarchy()) return;
    UiNode n = parent;
    n.gameObject = &go;
    if (!isRoot) {
        n.rect =
            RectTransform::ChildRect(parent.rect, ui_detail::FindExact<RectTransform>(go), *go.transform());
        n.rotation = parent.rotation + SignedZ(*go.transform());
    }
    n.group = CanvasGroup::Apply(parent.group, go);
    n.screenRect = RectTransform::ToScreen(n.rect, n.scale);
    visit(n);
    if (auto* layout = FindLayout(go); layout && layout->isActiveAndEnabled()) {
        // Must run after n.rect is known and before the loop below, which reads the children's
        // rectangles that the group has just set.
        layout->SetLayout(n.rect);
    }
    const auto& children = go.transform()->children();
    for (std::size_t i = 0; i < children.size(); ++i) WalkNode(*children[i]->gameObject(), n, false, visit);
}

bool IsRaycastTarget(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (const auto* img = ui_detail::As<Image>(*c)) {
            if (img->raycastTarget && img->isActiveAndEnabled()) return true;
        } else if (const auto* txt = ui_detail::As<Text>(*c)) {
            if (txt->raycastTarget && txt->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

// Unlike IsRaycastTarget, this asks who can act on a press, not who stops it; a plain image can
// stop one without handling it.
bool HasPointerHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<const PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

UIService::UIService() {
    // Routing reads the input polled this frame, so the input service comes along.
    Engine::Get().Service<InputService>();
    // Panels answer the keyboard as well as the pointer.
    Engine::Get().Service<UiKeyboard>();
    // These hooks let the input code reach the user interface. The destructor clears them, so they
    // do not outlive the service.
    Input::buttonPressHandler() = [](const std::string& path) { return ui::PressButton(path); };
    Input::pointerTakenHandler() = [] { return ModalPanel::AnyOpen(); };
}

UIService::~UIService() {
    Input::buttonPressHandler() = nullptr;
    Input::pointerTakenHandler() = nullptr;
}

void UIService::AddCanvas(Canvas* canvas) {
    // Adding a canvas twice has no effect, so its tree is not walked twice per pass.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void UIService::RemoveCanvas(Canvas* canvas) {
    // Also drops references whose canvas is already gone.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> UIService::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_) {
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void UIService::Walk(const std::function<void(const UiNode&)>& visit) {
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        GameObject& go = *canvas->gameObject();
        UiNode root;
        root.canvas = canvas;
        root.scale = canvas->scaleFactor();
        root.rect = canvas->canvasRect();
        // A root canvas may sit under ordinary objects. The walk starts at the canvas, so the
        // canvas groups above it have to be gathered here.
        if (const Transform* p = go.transform()->parent())
            root.group = CanvasGroup::StateOf(*p->gameObject());
        WalkNode(go, root, true, visit);
    }
}

GameObject* UIService::Raycast(Vec2 p) {
    GameObject* top = nullptr;
    Walk([&](const UiNode& n) {
        // Nodes arrive in draw order, so each match replaces the one before and the last one left
        // is the topmost.
        if (n.group.blocksRaycasts && n.screenRect.Contains(p) && IsRaycastTarget(*n.gameObject))
            top = n.gameObject;
    });
    return top;
}

GameObject* UIService::PressTargetAt(Vec2 p) {
    // Climbs from the hit towards the root: a press on an image inside a button finds no handler
    // on the image and goes to the button.
    for (GameObject* go = Raycast(p); go;) {
        if (HasPointerHandler(*go)) return go;
        const Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls one handler method on each active pointer handler of the target, in component order. A
// null target does nothing.
void UIService::Dispatch(GameObject* target, Send what, const PointerEventData& e) {
    if (!target) return;
    // Handlers may change the hierarchy; hold them by reference and check each before calling.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
    for (const auto& c : target->components()) {
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
            handlers.emplace_back(Ref<Component>(c.get()), h);
    }
    for (auto& [comp, h] : handlers) {
        // Checked just before each call, since an earlier handler may have destroyed or disabled
        // this component.
        if (!comp || !comp->isActiveAndEnabled()) continue;
        // Caught per handler, so one that throws does not keep the others from their event or stop
        // the frame's routing.
        try {
            switch (what) {
                case Send::Down:
                    h->OnPointerDown(e);
                    break;
                case Send::Up:
                    h->OnPointerUp(e);
                    break;
                case Send::Click:
                    h->OnPointerClick(e);
                    break;
                case Send::Drag:
                    h->OnDrag(e);
                    break;
            }
        } catch (const std::exception& ex) {
            Log::Error("pointer handler {} on '{}' failed: {}", comp->TypeName(), target->name, ex.what());
        } catch (...) {
            Log::Error("pointer handler {} on '{}' failed", comp->TypeName(), target->name);
        }
    }
}

// Ends the press held by this pointer, if there is one. The target gets its up wherever the
// release happens; the click follows only if allowed and if the point still leads to the same
// object.
void UIService::Release(int pointerId, Vec2 position, bool allowClick) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses_.end()) return;
    // Copied and erased before dispatching: a handler may route further events, which would
    // invalidate the iterator or find this press still open.
    const Press press = *it;
    presses_.erase(it);
    GameObject* target = press.target.get();
    if (!target) return;
    const PointerEventData e{pointerId, position, press.pressPosition};
    Dispatch(target, Send::Up, e);
    // The target is tested again because an up handler may have destroyed it, and the hit test is
    // made afresh because it may have moved or covered it.
    if (allowClick && press.target && PressTargetAt(position) == press.target.get()) {
        Dispatch(press.target.get(), Send::Click, e);
    }
}

void UIService::Route(int pointerId, PointerEvent::Kind kind, Vec2 position) {
    switch (kind) {
        case PointerEvent::Down: {
            Release(pointerId, position, false);  // a second down without an up cancels the first
            GameObject* target = PressTargetAt(position);
            // With no press stored, this pointer's later moves and up do nothing, even if it
            // slides onto a control.
            if (!target) return;
            // Stored before the handlers run, so a release routed from inside one of them finds
            // the press.
            presses_.push_back({pointerId, Ref<GameObject>(target), position});
            Dispatch(target, Send::Down, {pointerId, position, position});
            return;
        }
        case PointerEvent::Move:
            // Loops over a copy because drag handlers may add or remove presses. The target keeps
            // getting drags after the pointer has left it, so a slider can be dragged past its
            // end.
            for (const Press& p : std::vector<Press>(presses_)) {
                if (p.pointerId == pointerId && p.target) {
                    Dispatch(p.target.get(), Send::Drag, {pointerId, position, p.pressPosition});
                }
            }
            return;
        case PointerEvent::Up:
            Release(pointerId, position, true);
            return;
    }
}

void UIService::RouteTouches() {
    std::vector<int> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        seen.push_back(t.fingerId);
        const bool tracked = std::find(fingers_.begin(), fingers_.end(), t.fingerId) != fingers_.end();
        // A touch keeps its last phase until the next report, so only changes are acted on.
        switch (t.phase) {
            case Touch::Began:
                // A finger is tracked even when its down hits nothing, so a Began that is still
                // reported next frame does not press again.
                if (!tracked) {
                    fingers_.push_back(t.fingerId);
                    Route(t.fingerId, PointerEvent::Down, t.position);
                }
                break;
            case Touch::Moved:
                if (tracked) Route(t.fingerId, PointerEvent::Move, t.position);
                break;
            case Touch::Stationary:
                break;
            case Touch::Ended:
                if (tracked) {
                    // Forgotten before routing, so the id can start a new touch and the sweep
                    // below does not release it twice.
                    std::erase(fingers_, t.fingerId);
                    Route(t.fingerId, PointerEvent::Up, t.position);
                }
                break;
        }
    }
    // Fingers that vanished without ending (input reset) let go without a click.
    for (int finger : std::vector<int>(fingers_)) {
        if (std::find(seen.begin(), seen.end(), finger) == seen.end()) {
            std::erase(fingers_, finger);
            Release(finger, {}, false);
        }
    }
}

void UIService::OnFrameBegin() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // Lay out once before routing, so presses land where the groups place things this frame.
    Walk([](const UiNode&) {});
    // A pointer the window holds has no cursor to aim with: its presses are the game's.
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (e.button != 0 || Input::pointerHeld()) continue;
        Route(kMousePointer, e.kind, e.position);
    }
    RouteTouches();
    ModalPanel::HandleEscape();
    ModalPanel::TraceChanges();
}

// Finds the control, checks that a tap at its centre would reach it, then sends a down and an up
// through Route, so the usual handlers run and interactability still counts. Each failed check
// returns false before anything is pressed.
bool UIService::PressButton(const std::string& path) {
    GameObject* go = Engine::Get().Find(path);
    if (!go) {
        Log::Warning("press '{}': no active object there", path);
        return false;
    }
    Button* button = go->GetComponent<Button>();
    // When an object has both, the button is the one whose clicks are counted.
    Toggle* toggle = button ? nullptr : go->GetComponent<Toggle>();
    if (!button && !toggle) {
        Log::Warning("press '{}': no button there", path);
        return false;
    }
    // The rectangle as routing sees it, with layout applied; objects outside an active canvas have none.
    bool found = false;
    UiRect rect;
    Walk([&](const UiNode& n) {
        if (n.gameObject == go) {
            rect = n.screenRect;
            found = true;
        }
    });
    if (!found) return false;
    const Vec2 at = rect.center();
    // The far edges are excluded: on a screen 800 wide, x = 799 is reachable and x = 800 is not.
    if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(Screen::width()) ||
        at.y >= static_cast<float>(Screen::height())) {
        return false;  // a player could not reach it either
    }
    // Only a press that would reach this control is made: tapping a covered control would click
    // whatever covers it, which is not what a script asking for this one means.
    if (GameObject* target = PressTargetAt(at); target != go) {
        Log::Warning(
            "press '{}': {}", path,
            target ? "covered by '" + target->Path() + "'" : std::string("it does not take the pointer"));
        return false;
    }
    // Held by Ref because the control's own click may destroy it, for example by closing the panel
    // it is on.
    const Ref<Component> control(button ? static_cast<Component*>(button) : toggle);
    const std::uint64_t before = button ? button->clickCount() : toggle->clickCount();
    Route(kScriptedPointer, PointerEvent::Down, at);
    Route(kScriptedPointer, PointerEvent::Up, at);
    // The count of a destroyed control can no longer be read, so the answer is false.
    if (!control) return false;
    // The count tells a real click from an ignored one: a toggle that is not interactable returns
    // before counting.
    return (button ? button->clickCount() : toggle->clickCount()) > before;
}

namespace ui {
bool PressButton(const std::string& path) {
    // Tested first so that a call made while no engine exists returns false without reaching
    // Engine::Get.
    if (!Engine::Exists()) return false;
    UIService* service = Engine::Get().FindService<UIService>();
    if (!service) {
        Log::Warning("press '{}': no user interface is loaded", path);
        return false;
    }
    return service->PressButton(path);
}
}  // namespace ui

}  // namespace platform
