/*
 * Runs the GL work of a frame: OnRender prepares the scene, shows the previous frame, then draws
 * scene, UI and overlays into the window's framebuffer and marks the result as waiting to be
 * shown. Nothing is drawn or read until Init has succeeded, and Shutdown brings back that idle
 * state. Capture borrows the same scene renderer for an off-screen target, then puts back the
 * frame's figures and the window's framebuffer and viewport.
 */
#include "platform/render/RenderService.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SystemInfo.h"

namespace platform {

bool RenderService::Init() {
    if (!renderer_) renderer_ = std::make_unique<GLRenderer>();
    if (!ui_) ui_ = std::make_unique<UiRenderer>();
    // The UI renderer is not started when the scene renderer fails. Either failure leaves ready_
    // false, which turns OnRender and both picture methods into early returns.
    ready_ = renderer_->Init() && ui_->Init();
    if (!ready_) Log::Error("the renderer could not start; the window stays blank");
    if (ready_) SystemInfo::QueryGraphicsMemory();
    return ready_;
}

void RenderService::PresentPending() {
    if (!present_ || !framePending_) return;
    // Cleared before the call, so a present function that comes back here does not swap twice.
    framePending_ = false;
    present_();
}

void RenderService::Shutdown() {
    ready_ = false;
    present_ = nullptr;
    framePending_ = false;
    // Replacing the renderers destroys the old ones, and leaves renderer() and uiRenderer()
    // something to refer to after shutdown.
    renderer_ = std::make_unique<GLRenderer>();
    ui_ = std::make_unique<UiRenderer>();
}

RenderService* RenderService::Find() {
    return Engine::Exists() ? Engine::Get().FindService<RenderService>() : nullptr;
}

int RenderService::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlay_, std::move(overlay));
    // Ids only count up, so removing an old id twice can't hit an overlay added later.
    return nextOverlay_++;
}

void RenderService::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

void RenderService::OnRender() {
    if (!ready_) return;
    renderer_->ResetStats();
    // What needs no finished frame is done while the raster threads finish the last one.
    const Camera* camera = Camera::Current();
    renderer_->Prepare(camera, Screen::width(), Screen::height());
    // Must come before the first draw into framebuffer 0, or this frame would overwrite the one
    // still waiting.
    PresentPending();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->RenderScene(camera, Screen::width(), Screen::height());
    const int uiCalls = ui_->Draw(ui::BuildDrawList(), Screen::width(), Screen::height());
    for (int i = 0; i < uiCalls; ++i) renderer_->CountDrawCall();
    // Overlays may add or remove overlays; walk a copy.
    auto overlays = overlays_;
    // An overlay removed by an earlier one still runs this frame, and one added here first runs in
    // the next.
    for (auto& [id, overlay] : overlays) {
        // Set for each overlay, as the one before may have left another viewport.
        glViewport(0, 0, Screen::width(), Screen::height());
        overlay(Screen::width(), Screen::height());
    }
    lastStats_ = renderer_->stats();
    // Hands the rest of the frame to the rasteriser now instead of at the swap.
    glFlush();
    framePending_ = true;
}

Picture RenderService::Capture(const Camera* camera, int width, int height, bool alpha) {
    Picture pic;
    if (!ready_) {
        Log::Warning("no renderer; nothing captured");
        return pic;
    }
    if (!camera) camera = Camera::main();
    if (!camera) camera = Camera::Current();
    if (!camera) {
        Log::Warning("no camera to capture");
        return pic;
    }
    RenderTexture target(width, height);
    if (!target.valid()) return pic;
    target.Bind();
    const GLRenderer::Stats before = renderer_->stats();
    renderer_->RenderScene(camera, width, height);
    // Filled in only once the target is known to work, so each failure above returns an empty
    // picture.
    pic.width = width;
    pic.height = height;
    pic.channels = alpha ? 4 : 3;
    pic.pixels = target.ReadPixels(alpha);
    // An extra render for a capture is not part of the frame's figures.
    renderer_->RestoreStats(before);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    return pic;
}

// Call it between OnRender and the swap: once the buffers are swapped, the back buffer's contents
// are undefined.
Picture RenderService::ReadBackBuffer(int width, int height) const {
    Picture pic;
    if (!ready_ || width <= 0 || height <= 0) return pic;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    pic.width = width;
    pic.height = height;
    pic.channels = 3;
    pic.pixels = ReadFramebuffer(width, height, false);
    return pic;
}

}  // namespace platform
