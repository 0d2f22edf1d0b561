// The windowed run: an SDL window with a GL context, real input, the frame loop at the display's pace.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/DevOverlay.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/Fields.h"
#include "platform/input/SdlInput.h"
#include "platform/render/RenderService.h"
#include "platform/render/Window.h"

namespace app {

using namespace platform;

namespace {

constexpr double kMinFrameSeconds = 1.0 / 240.0;

// F12: the picture the player sees, into the data folder's screenshots/.
void SaveWindowScreenshot(const RenderService& render) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Paths::dataDir()) / "screenshots";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error("cannot make the screenshots folder {}: {}", dir.string(), ec.message());
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    fs::path file = dir / (std::string("citydrive_") + stamp + ".png");
    for (int n = 2; fs::exists(file, ec); ++n)
        file = dir / (std::string("citydrive_") + stamp + "_" + std::to_string(n) + ".png");
    const Picture pic = render.ReadBackBuffer(Screen::width(), Screen::height());
    if (pic.WritePng(file.string())) Log::Info("screenshot saved to {}", file.string());
}

void SetScreenFromWindow(const Window& w) {
    const glm::ivec2 d = w.drawableSize();
    Screen::SetSize(d.x, d.y);
}

}  // namespace

int RunWindowed(const CommandLine& cl) {
    std::optional<InputScript> script;
    if (!cl.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(cl.inputScript, error);
        if (!script) {
            std::fprintf(stderr, "citydrive: %s\n", error.c_str());
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "citydrive: cannot start SDL: %s\n", SDL_GetError());
        return 2;
    }
    int status = 0;
    {
        Engine::Options options;
        options.assetRoot = cl.assetRoot;
        Engine engine(options);
        if (!cl.dataDir.empty()) Paths::SetDataDir(cl.dataDir);

        Window::Options wo;
        auto window = Window::Open(wo);
        if (!window) {
            std::fprintf(stderr, "citydrive: no window could be opened (see the log); try --headless\n");
            SDL_Quit();
            return 2;
        }
        SetScreenFromWindow(*window);
        RenderService& render = engine.Service<RenderService>();
        render.Init();
        // Each frame is shown at the start of the next render step, so the software rasteriser draws it
        // while the game updates.
        render.SetPresent([&window] { window->Swap(); });

        SdlInput input(
            InputBindings::Load({AssetFullPath("settings/input.json"), Paths::dataDir() + "/input.json"}));
        // The sound device; without one the game plays on silently (logged by Init).
        Audio::Init(AudioBackendKind::SdlMixer);

        if (!Boot(cl, engine)) {
            SDL_Quit();
            return 2;
        }

        DevOverlay overlay(*window);
        float lastFrameSeconds = 0;
        render.AddOverlay(
            [&](int, int) { overlay.Draw(lastFrameSeconds, render.renderer().stats().drawCalls); });

        const double seconds = cl.seconds.value_or(1e18);
        const long frames = cl.frames.value_or(-1);
        double elapsed = 0;
        long frame = 0;
        bool running = true;
        bool focused = true;
        auto last = std::chrono::steady_clock::now();
        Log::Info("window run: {}x{}", Screen::width(), Screen::height());
        while (running && !engine.quitRequested()) {
            if (frames >= 0 && frame >= frames) break;
            if (elapsed + 1e-9 >= seconds) break;
            bool screenshot = false;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    running = false;
                    continue;
                }
                if (e.type == SDL_WINDOWEVENT) {
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            SetScreenFromWindow(*window);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                            if (focused) engine.SetApplicationPaused(true);
                            focused = false;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED:
                            if (!focused) engine.SetApplicationPaused(false);
                            focused = true;
                            break;
                        default:
                            break;
                    }
                }
                // The window's own keys, never seen by the game.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    const SDL_Scancode sc = e.key.keysym.scancode;
                    const bool altEnter = sc == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
                    if (sc == SDL_SCANCODE_F1) {
                        overlay.Toggle();
                        continue;
                    }
                    if (sc == SDL_SCANCODE_F11 || altEnter) {
                        window->SetFullscreen(!window->fullscreen());
                        continue;
                    }
                    if (sc == SDL_SCANCODE_F12) {
                        screenshot = true;
                        continue;
                    }
                }
                if (overlay.Handle(e)) continue;
                input.Handle(e, window->pixelScale());
            }
            const auto now = std::chrono::steady_clock::now();
            const double real = std::chrono::duration<double>(now - last).count();
            last = now;
            lastFrameSeconds = static_cast<float>(real);
            const double dt = cl.dt.value_or(frame == 0 ? 1.0 / 60.0 : real);
            if (script && !script->Apply(elapsed)) break;
            // Scripted F1 and F12 presses (the real keys never reach the game) work like the keys.
            input.EndEvents(window->sdl(), static_cast<float>(dt));
            engine.Tick(static_cast<float>(dt));
            if (screenshot || Input::GetKeyDown(KeyCode::F12)) SaveWindowScreenshot(render);
            if (Input::GetKeyDown(KeyCode::F1)) overlay.Toggle();
            // Drivers without vertical sync (offscreen, some VMs) would spin; keep to a sane rate.
            const double spent =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
            if (spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0));
            elapsed += dt;
            ++frame;
        }
        render.PresentPending();
        Log::Info("window run ended after {} frames, {:.2f} s of game time", frame, Time::time());
        engine.Quit();
        Trace::Close();
        render.Shutdown();
        Audio::Shutdown();
        status = 0;
    }
    SDL_Quit();
    return status;
}

}  // namespace app
