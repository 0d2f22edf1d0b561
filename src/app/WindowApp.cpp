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
#include "platform/input/InputRebinding.h"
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

bool IsMouseEvent(const SDL_Event& e) {
    return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
           e.type == SDL_MOUSEWHEEL;
}

void SetScreenFromWindow(const Window& w) {
    const glm::ivec2 d = w.drawableSize();
    Screen::SetSize(d.x, d.y);
}

// The window's frame loop: events, the window's own keys, one engine step per frame at the display's pace.
class WindowLoop {
public:
    WindowLoop(Engine& engine, Window& window, RenderService& render, SdlInput& input)
        : engine_(engine), window_(window), render_(render), input_(input), overlay_(window) {
        render_.AddOverlay(
            [this](int, int) { overlay_.Draw(lastFrameSeconds_, render_.renderer().stats().drawCalls); });
    }

    // Runs frames until the window closes, the game or the script quits, or the run's limits are reached.
    // Returns the number of frames run.
    long Run(const CommandLine& cl, std::optional<InputScript>& script);

private:
    // Takes the queued events; false once the window was closed.
    bool PollEvents();
    void OnWindowEvent(const SDL_WindowEvent& e);
    // The window's own keys (F1, F11, Alt+Enter, F12), never seen by the game; true when e was one.
    bool OnWindowKey(const SDL_KeyboardEvent& e);
    // Drivers without vertical sync (offscreen, some VMs) would spin; keep to a sane rate.
    static void KeepToMinimumFrameTime(std::chrono::steady_clock::time_point frameStart);

    Engine& engine_;
    Window& window_;
    RenderService& render_;
    SdlInput& input_;
    DevOverlay overlay_;
    float lastFrameSeconds_ = 0;
    bool focused_ = true;
    bool screenshotRequested_ = false;
};

long WindowLoop::Run(const CommandLine& cl, std::optional<InputScript>& script) {
    const RunLimits limits(cl, 1e18);
    double elapsed = 0;
    long frame = 0;
    auto last = std::chrono::steady_clock::now();
    Log::Info("window run: {}x{}", Screen::width(), Screen::height());
    bool open = true;
    while (open && !engine_.quitRequested()) {
        if (limits.Reached(frame, elapsed)) break;
        screenshotRequested_ = false;
        open = PollEvents();  // a closed window still finishes the frame it was closed in
        const auto now = std::chrono::steady_clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        lastFrameSeconds_ = static_cast<float>(real);
        const double dt = cl.dt.value_or(frame == 0 ? 1.0 / 60.0 : real);
        if (script && !script->Apply(elapsed)) break;
        // The pointer is the player's to point with while the window is in the background or the
        // developer overlay is open. Scripted F1 and F12 presses (the real keys never reach the game)
        // work like the keys.
        input_.EndEvents(window_.sdl(), static_cast<float>(dt), focused_ && !overlay_.visible());
        engine_.Tick(static_cast<float>(dt));
        if (screenshotRequested_ || Input::GetKeyDown(KeyCode::F12)) SaveWindowScreenshot(render_);
        if (Input::GetKeyDown(KeyCode::F1)) overlay_.Toggle();
        KeepToMinimumFrameTime(now);
        elapsed += dt;
        ++frame;
    }
    return frame;
}

bool WindowLoop::PollEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            open = false;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) OnWindowEvent(e.window);
        if (e.type == SDL_KEYDOWN && !e.key.repeat && OnWindowKey(e.key)) continue;
        if (overlay_.Handle(e)) continue;
        // With the overlay open the mouse is for the overlay: the view does not turn under it.
        if (overlay_.visible() && IsMouseEvent(e)) continue;
        input_.Handle(e, window_.pixelScale());
    }
    return open;
}

void WindowLoop::OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SetScreenFromWindow(window_);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (focused_) engine_.SetApplicationPaused(true);
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (!focused_) engine_.SetApplicationPaused(false);
            focused_ = true;
            break;
        default:
            break;
    }
}

bool WindowLoop::OnWindowKey(const SDL_KeyboardEvent& e) {
    const SDL_Scancode sc = e.keysym.scancode;
    const bool altEnter = sc == SDL_SCANCODE_RETURN && (e.keysym.mod & KMOD_ALT);
    if (sc == SDL_SCANCODE_F1) {
        overlay_.Toggle();
        return true;
    }
    if (sc == SDL_SCANCODE_F11 || altEnter) {
        window_.SetFullscreen(!window_.fullscreen());
        return true;
    }
    if (sc == SDL_SCANCODE_F12) {
        screenshotRequested_ = true;
        return true;
    }
    return false;
}

void WindowLoop::KeepToMinimumFrameTime(std::chrono::steady_clock::time_point frameStart) {
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    if (spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0));
}

// The windowed run once SDL is up: the engine, the window and its renderer, input and sound, the frame
// loop, and the orderly shut-down. Returns the process status.
int RunInWindow(const CommandLine& cl, std::optional<InputScript>& script) {
    Engine::Options options;
    options.assetRoot = cl.assetRoot;
    Engine engine(options);
    if (!cl.dataDir.empty()) Paths::SetDataDir(cl.dataDir);

    auto window = Window::Open(Window::Options{});
    if (!window) {
        std::fprintf(stderr, "citydrive: no window could be opened (see the log); try --headless\n");
        return 2;
    }
    SetScreenFromWindow(*window);
    RenderService& render = engine.Service<RenderService>();
    render.Init();
    // Each frame is shown at the start of the next render step, so the software rasteriser draws it
    // while the game updates.
    render.SetPresent([&window] { window->Swap(); });

    // The shipped bindings, then those the player set on the controls screen (kept in the preferences).
    InputBindings bindings =
        InputBindings::Load({AssetFullPath("settings/input.json"), Paths::dataDir() + "/input.json"});
    InputRebinding::Start(bindings);
    SdlInput input(std::move(bindings));
    // The sound device; without one the game plays on silently (logged by Init).
    Audio::Init(AudioBackendKind::SdlMixer);
    if (!Boot(cl, engine)) return 2;

    WindowLoop loop(engine, *window, render, input);
    const long frames = loop.Run(cl, script);
    render.PresentPending();
    Log::Info("window run ended after {} frames, {:.2f} s of game time", frames, Time::time());
    engine.Quit();
    Trace::Close();
    render.Shutdown();
    Audio::Shutdown();
    return 0;
}

}  // namespace

int RunWindowed(const CommandLine& cl) {
    std::optional<InputScript> script;
    if (!LoadInputScript(cl, script)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "citydrive: cannot start SDL: %s\n", SDL_GetError());
        return 2;
    }
    const int status = RunInWindow(cl, script);
    SDL_Quit();
    return status;
}

}  // namespace app
