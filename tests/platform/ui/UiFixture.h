#pragma once
// A small UI world for tests: an engine, a 1280 x 720 screen, and helpers that build panels and buttons
// and drive the pointer through real frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"

namespace uitest {

using namespace platform;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
        Input::Reset();
        Screen::SetSize(1280, 720);
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();
        Input::Reset();
        Screen::SetSize(1280, 720);
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A rectangle placed by its top-left corner and size in canvas units (y down from the parent's top
    // left), which is how test layouts read best.
    RectTransform* MakeRect(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {x, -y};
        rt->sizeDelta = {w, h};
        return rt;
    }

    Image* MakeImage(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        return MakeRect(name, parent, x, y, w, h)->gameObject()->AddComponent<Image>();
    }

    // A button with its Image, and a counter of clicks.
    Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                       int* clicks = nullptr) {
        Image* img = MakeImage(name, parent, x, y, w, h);
        auto* b = img->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }

    void Frame() { engine->Tick(1.0f / 60.0f); }
    void Pointer(PointerEvent::Kind kind, Vec2 at) { Input::QueuePointer({kind, at, 0}); }
    // Press and release in two frames, as a real tap arrives.
    void Tap(Vec2 at) {
        Pointer(PointerEvent::Down, at);
        Frame();
        Pointer(PointerEvent::Up, at);
        Frame();
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace uitest
