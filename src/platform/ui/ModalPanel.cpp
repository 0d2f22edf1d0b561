/*
 * Decides which panels count as open and turns Escape or a press on the backdrop into a press on a
 * close button. Openness is worked out on demand from the active state and the canvas groups;
 * tracedOpen_ only remembers what the trace was last told. HandleEscape must run before
 * EscapeTaken is asked in the same frame, or the key still looks free.
 */
#include "platform/ui/ModalPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIService.h"

namespace platform {

void ModalPanel::Fields(FieldList<ModalPanel>& f) {
    f("closeButtons", &ModalPanel::closeButtons);
    f("closeOnClickOutside", &ModalPanel::closeOnClickOutside);
}
CD_COMPONENT(ModalPanel);

bool ModalPanel::IsOpen() const {
    if (!isActiveAndEnabled()) return false;
    const GroupState g = CanvasGroup::StateOf(*gameObject());
    return g.alpha > 0 && g.interactable && g.blocksRaycasts;
}

// Goes through the button's own click handler and does not switch the panel off itself. True
// therefore means that a button was pressed, not that the panel is now closed.
bool ModalPanel::Close() {
    for (const Ref<Button>& b : closeButtons) {
        if (!b || !b->IsInteractable()) continue;
        b->OnPointerClick(PointerEventData{UIService::kScriptedPointer, {}, {}});
        return true;
    }
    return false;
}

bool ModalPanel::AnyOpen() {
    for (const ModalPanel* p : RunningSet<ModalPanel>::All()) {
        if (p->IsOpen()) return true;
    }
    return false;
}

ModalPanel* ModalPanel::TopmostOpen() {
    // Spares the walk over the whole UI tree when no panel is open.
    if (!AnyOpen()) return nullptr;
    UIService* ui = Engine::Exists() ? Engine::Get().FindService<UIService>() : nullptr;
    if (!ui) return nullptr;
    // The last one the draw order meets is drawn over the others.
    ModalPanel* top = nullptr;
    ui->Walk([&](const UiNode& n) {
        if (auto* p = n.gameObject->GetComponent<ModalPanel>(); p && p->IsOpen()) top = p;
    });
    return top;
}

namespace {
// The frame in which a panel last took Escape, shared by all panels; -1 until that happens.
std::int64_t escapeTakenFrame = -1;
}  // namespace

void ModalPanel::HandleEscape() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (ModalPanel* top = TopmostOpen()) {
        // Noted before Close, so code that runs as a result of the button press already sees the
        // key as taken.
        escapeTakenFrame = Time::frameCount();
        top->Close();
    }
}

bool ModalPanel::EscapeTaken() {
    return escapeTakenFrame == Time::frameCount();
}

void ModalPanel::OnDisable() {
    // A panel switched off while open is closed to the trace as well.
    if (tracedOpen_) {
        tracedOpen_ = false;
        Trace::Write("ui", {{"panel", gameObject()->Path()}, {"open", false}});
    }
    RunningComponent<ModalPanel>::OnDisable();
}

void ModalPanel::TraceChanges() {
    // While the trace is off tracedOpen_ is not updated here, so the first call after it is
    // switched on reports panels that were already open.
    if (!Trace::Enabled()) return;
    for (ModalPanel* p : RunningSet<ModalPanel>::All()) {
        const bool open = p->IsOpen();
        if (open == p->tracedOpen_) continue;
        p->tracedOpen_ = open;
        Trace::Write("ui", {{"panel", p->gameObject()->Path()}, {"open", open}});
    }
}

void ModalPanel::OnPointerClick(const PointerEventData& e) {
    if (!closeOnClickOutside || !IsOpen()) return;
    UIService* ui = Engine::Get().FindService<UIService>();
    // Only the backdrop itself: a press on the window lying on it bubbles up here as well.
    if (ui && ui->Raycast(e.position) == gameObject()) Close();
}

}  // namespace platform
