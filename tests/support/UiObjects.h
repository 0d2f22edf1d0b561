#pragma once
// Small UI trees built in code for tests: a root canvas and objects placed by their centre's offset from
// the parent's middle, in canvas units (y up), the way the scene files place them.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

inline platform::GameObject* UiCanvas(const std::string& name) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->AddComponent<platform::Canvas>();
    go->AddComponent<platform::RectTransform>();
    return go;
}

inline platform::GameObject* UiChild(platform::GameObject* parent, const std::string& name,
                                     platform::Vec2 at = {0, 0}, platform::Vec2 size = {200, 80}) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<platform::RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return go;
}

// A control (a Button unless asked otherwise) on an image, as a player would see and press it.
template <class Control = platform::Button>
Control* UiControl(platform::GameObject* parent, const std::string& name, platform::Vec2 at,
                   platform::Vec2 size = {200, 80}) {
    platform::GameObject* go = UiChild(parent, name, at, size);
    go->AddComponent<platform::Image>();
    return go->AddComponent<Control>();
}

}  // namespace testing_support
