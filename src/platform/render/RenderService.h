#pragma once
// Rendering as an engine service: at the render step of each frame the current camera's view is drawn
// to the window, then the game's UI, then the overlays (developer tools) on top. Only windowed runs create
// it, after the GL context exists; headless runs never touch GL.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Picture.h"
#include "platform/render/UiRenderer.h"

namespace platform {

class Camera;

class RenderService : public EngineService {
public:
    // Needs a current GL context. Returns false (logged) when the renderer can't start.
    bool Init();
    bool ready() const { return ready_; }
    // Frees the GL objects while the context still exists; the service draws nothing afterwards.
    void Shutdown();

    void OnRender() override;
    int Order() const override { return 100; }

    // Shows the previous frame (the window's buffer swap). When set, it is called at the start of each
    // render step rather than after it, so the rasteriser finishes a frame while the next one is being
    // updated: frames come out one step later, and the frame rate is that of the slower of the two.
    void SetPresent(std::function<void()> present) { present_ = std::move(present); }
    // Shows the frame still waiting for the next render step, if any (before quitting, say).
    void PresentPending();

    // Drawn after the scene each frame, in order, with the target's size in pixels.
    using Overlay = std::function<void(int width, int height)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // Renders camera (default: the main camera) into an off-screen target of width x height and reads it
    // back, RGBA when alpha is true, otherwise RGB. Empty (logged) when it can't.
    Picture Capture(const Camera* camera, int width, int height, bool alpha);
    // The rendered frame as it stands in the window's back buffer (what the player sees, UI included).
    Picture ReadBackBuffer(int width, int height) const;

    GLRenderer& renderer() { return *renderer_; }
    UiRenderer& uiRenderer() { return *ui_; }
    // Stats of the last rendered frame (UI draw calls included).
    const GLRenderer::Stats& lastFrameStats() const { return lastStats_; }

    // The service of the running engine, or nullptr (headless runs).
    static RenderService* Find();

private:
    std::unique_ptr<GLRenderer> renderer_ = std::make_unique<GLRenderer>();
    std::unique_ptr<UiRenderer> ui_ = std::make_unique<UiRenderer>();
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlay_ = 1;
    GLRenderer::Stats lastStats_;
    std::function<void()> present_;
    bool framePending_ = false;  // rendered and not yet shown
    bool ready_ = false;
};

}  // namespace platform
