/*
 * Keeps one selected control inside the topmost open modal panel and drives it from the keyboard.
 * Each frame OnFrameBegin first brings panel_ and selected_ up to date, then handles movement
 * keys, places the selection frame and finally handles Return. Controls gathers the candidates
 * afresh whenever they are needed, so nothing is cached between key presses. Selection changes go
 * through SetSelected, which keeps the controls' own selected state in step with selected_.
 */
#include "platform/ui/UiKeyboard.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/PanelNavigation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIService.h"

namespace platform {

namespace {

// A component on the panel's own object counts as held, not just those on its descendants.
bool Holds(const ModalPanel& panel, const Component& c) {
    const Transform* t = c.transform();
    return t == panel.transform() || t->IsChildOf(panel.transform());
}

// Without a RectTransform the canvas rectangle is converted at a scale of 1.
UiRect ScreenRectOf(const Component& c) {
    if (const auto* rt = c.GetComponent<RectTransform>()) return rt->GetScreenRect();
    return RectTransform::ToScreen(RectTransform::CanvasRectOf(*c.gameObject()), 1);
}

}  // namespace

// Asks the pointer routing what a press at the control's centre would hit. A control whose centre
// is covered by something else is therefore unreachable, even if its edges show.
bool UiKeyboard::Reachable(const Selectable& s) const {
    UIService* ui = Engine::Get().FindService<UIService>();
    return ui && s.IsInteractable() && ui->PressTargetAt(ScreenRectOf(s).center()) == s.gameObject();
}

// Works in two passes: the walk only collects, and the hit tests run after it has finished. The
// result keeps the walk's order, which Step and the default selection rely on.
std::vector<UiKeyboard::Control> UiKeyboard::Controls() const {
    std::vector<Control> out;
    UIService* ui = Engine::Get().FindService<UIService>();
    const ModalPanel* panel = panel_.get();
    if (!ui || !panel) return out;
    std::vector<Ref<Selectable>> found;
    ui->Walk([&](const UiNode& n) {
        for (Selectable* s : n.gameObject->GetComponents<Selectable>()) {
            if (s->isActiveAndEnabled() && Holds(*panel, *s)) found.emplace_back(s);
        }
    });
    for (const Ref<Selectable>& s : found) {
        if (s && Reachable(*s)) out.push_back({s.get(), ScreenRectOf(*s)});
    }
    return out;
}

void UiKeyboard::Select(Selectable* control) {
    if (!control || !panel_ || !Holds(*panel_, *control) || !Reachable(*control)) return;
    SetSelected(control);
}

// The old control is told before the new one, so two controls are never marked at once. Selecting
// the current control again does nothing.
void UiKeyboard::SetSelected(Selectable* control) {
    if (control == selected_.get()) return;
    if (Selectable* old = selected_.get()) old->SetSelected(false);
    selected_ = control;
    if (control) control->SetSelected(true);
}

void UiKeyboard::OnFrameBegin() {
    if (!Engine::Get().FindService<UIService>()) return;
    ModalPanel* top = ModalPanel::TopmostOpen();
    if (top != panel_.get()) {
        // Clears the selection while panel_ still names the old panel; the new panel then picks
        // its own below.
        SetSelected(nullptr);
        // The panel left behind (closed, or now under another) shows no selection of its own.
        if (const ModalPanel* old = panel_.get()) {
            const PanelNavigation* nav = old->GetComponent<PanelNavigation>();
            if (nav && nav->selectionFrame) nav->selectionFrame->gameObject()->SetActive(false);
        }
        panel_ = top;
    }
    if (!top) return;
    // A control can be disabled, covered or moved out of the panel between frames, so the
    // selection is checked again each frame before keys act on it.
    if (selected_ && (!Holds(*top, *selected_) || !Reachable(*selected_))) SetSelected(nullptr);
    if (!selected_) {
        const PanelNavigation* nav = top->GetComponent<PanelNavigation>();
        if (nav && nav->firstSelected && Holds(*top, *nav->firstSelected) && Reachable(*nav->firstSelected)) {
            SetSelected(nav->firstSelected.get());
        } else if (const auto controls = Controls(); !controls.empty()) {
            SetSelected(controls.front().control);
        }
    }

    // Directions are in screen space, where y grows downwards, so up is -1.
    if (Input::GetKeyDown(KeyCode::UpArrow)) Move({0, -1});
    if (Input::GetKeyDown(KeyCode::DownArrow)) Move({0, 1});
    if (Input::GetKeyDown(KeyCode::LeftArrow)) Move({-1, 0});
    if (Input::GetKeyDown(KeyCode::RightArrow)) Move({1, 0});
    if (Input::GetKeyDown(KeyCode::Tab)) {
        Step(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1);
    }
    // The frame is placed before Return is handled, because a press may change or close the panel.
    PlaceFrame();
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (Selectable* s = selected_.get()) Press(*s);
    }
}

// Picks the control with the lowest score, the distance ahead plus twice the distance sideways.
// Pressing down from (100, 100), a control at (100, 200) scores 100, while one at (160, 150)
// scores 50 + 2 * 60 = 170 and loses although it is nearer.
void UiKeyboard::Move(Vec2 direction) {
    const auto controls = Controls();
    if (controls.empty()) return;
    if (!selected_) {
        SetSelected(controls.front().control);
        return;
    }
    const Vec2 from = ScreenRectOf(*selected_).center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Control& c : controls) {
        if (c.control == selected_.get()) continue;
        const Vec2 v = c.rect.center() - from;
        const float along = glm::dot(v, direction);
        // Skips controls that are behind, level, or no more than a pixel ahead.
        if (along <= 1) continue;
        // Straight ahead beats nearer but off to the side.
        const float across = std::abs(v.x * direction.y - v.y * direction.x);
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = c.control;
    }
    if (best) SetSelected(best);
}

// Moves by one place in walk order and wraps at both ends: with 4 controls, going back from 0
// gives ((0 - 1) % 4 + 4) % 4 = 3. The added n is needed because % keeps the minus sign. With no
// match, forwards starts at the first control and backwards at the last.
void UiKeyboard::Step(int by) {
    const auto controls = Controls();
    if (controls.empty()) return;
    const auto n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (controls[static_cast<std::size_t>(i)].control == selected_.get()) at = i;
    }
    const int next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    SetSelected(controls[static_cast<std::size_t>(next)].control);
}

void UiKeyboard::Press(Selectable& s) {
    UIService* ui = Engine::Get().FindService<UIService>();
    if (!ui) return;
    const Vec2 at = ScreenRectOf(s).center();
    // Down and Up share one pointer id and one point, so the routing sees a complete tap. The
    // point is taken beforehand, as Down may already move the control.
    ui->Route(kKeyboardPointer, PointerEvent::Down, at);
    ui->Route(kKeyboardPointer, PointerEvent::Up, at);
}

void UiKeyboard::PlaceFrame() {
    const PanelNavigation* nav = panel_ ? panel_->GetComponent<PanelNavigation>() : nullptr;
    RectTransform* frame = nav ? nav->selectionFrame.get() : nullptr;
    if (!frame) return;
    GameObject* go = frame->gameObject();
    const Selectable* s = selected_.get();
    if (!s) {
        if (go->activeSelf()) go->SetActive(false);
        return;
    }
    if (!go->activeSelf()) go->SetActive(true);
    // The frame must not stand between the pointer and the control it marks.
    for (Image* img : go->GetComponentsInChildren<Image>(true)) img->raycastTarget = false;
    const Transform* parent = go->transform()->parent();
    const CanvasRect area = parent ? RectTransform::CanvasRectOf(*parent->gameObject()) : CanvasRect{};
    const CanvasRect r = RectTransform::CanvasRectOf(*s->gameObject());
    const float pad = nav->framePadding;
    // Anchoring to the parent's bottom left corner makes the position a plain offset from it. With
    // the parent at x = 100 and a control at x = 140, 80 wide, the frame's centre goes to 140 + 40
    // - 100 = 80; a padding of 6 makes it 92 wide.
    frame->anchorMin = frame->anchorMax = {0, 0};
    frame->pivot = {0.5f, 0.5f};
    frame->anchoredPosition = {r.x + r.width * 0.5f - area.x, r.y + r.height * 0.5f - area.y};
    frame->sizeDelta = {r.width + 2 * pad, r.height + 2 * pad};
}

}  // namespace platform
