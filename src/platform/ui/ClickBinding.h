#pragma once
// Binds a button's clicks to an action of a component for as long as that component lives, so a panel
// destroyed before its buttons leaves no dangling listener. A null button is ignored.
#include <utility>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace platform::ui {

template <class F>
ListenerToken BindClick(Button* button, const Object* owner, F action) {
    if (!button || !owner) return 0;
    return button->onClick.Add([alive = owner->AliveToken(), action = std::move(action)] {
        if (!alive.expired()) action();
    });
}

}  // namespace platform::ui
