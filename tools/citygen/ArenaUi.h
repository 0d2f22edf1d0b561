#pragma once
// Panels, labels and buttons of the arenas' interface as scene objects.
#include <string>

#include "CityBuilder.h"
#include "SceneRef.h"

namespace citygen::arena_ui {

struct Box {
    float x = 0, y = 0, w = 100, h = 40;
};

inline Json Rect(Box b, float ax = 0.5f, float ay = 0.5f) {
    return {{"type", "RectTransform"},
            {"anchorMin", {ax, ay}},
            {"anchorMax", {ax, ay}},
            {"anchoredPosition", {b.x, b.y}},
            {"sizeDelta", {b.w, b.h}}};
}

inline Json FullRect() {
    return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

inline Json Image(Rgb c, float alpha = 1, bool raycast = true) {
    return {{"type", "Image"},
            {"sprite", {{"asset", "ui/white.png"}}},
            {"color", Color(c, alpha)},
            {"raycastTarget", raycast}};
}

inline Json Label(const std::string& name, const std::string& text, Box b, float fontSize, Rgb c = {1, 1, 1},
                  float ax = 0.5f, float ay = 0.5f) {
    return {{"name", name},
            {"components",
             {Rect(b, ax, ay),
              {{"type", "Text"},
               {"text", text},
               {"fontSize", fontSize},
               {"color", Color(c)},
               {"alignment", "MiddleCenter"}}}}};
}

inline Json Button(const std::string& name, const std::string& text, Box b, Rgb c, float ax = 0.5f,
                   float ay = 0.5f) {
    return {{"name", name},
            {"components", {Rect(b, ax, ay), Image(c), {{"type", "Button"}}}},
            {"children", {Label("Text", text, {0, 0, b.w, b.h}, 26)}}};
}

// A hidden full-screen group dimming the game, with a window in the middle holding the children. It is a
// modal panel: while it shows, the window lets go of the pointer, and Escape (or a press beside the
// window) presses the close button, a path under the panel's own.
inline Json Panel(const std::string& path, const std::string& name, Box window, const Json& children,
                  const std::string& closeButton, float dim = 0.35f) {
    return {{"name", name},
            {"components",
             {FullRect(),
              {{"type", "CanvasGroup"}, {"alpha", 0}, {"interactable", false}, {"blocksRaycasts", false}},
              Image({0, 0, 0}, dim),
              {{"type", "ModalPanel"}, {"closeButtons", {Ref(path + name + "/Window/" + closeButton)}}}}},
            {"children",
             {{{"name", "Window"},
               {"components", {Rect(window), Image({0.1f, 0.1f, 0.12f}, 0.96f)}},
               {"children", children}}}}};
}

}  // namespace citygen::arena_ui
