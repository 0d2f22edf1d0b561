// Online services under a slow backend: 60 s of headless frames, paced in real time, while the
// connectivity probe, the remote configuration fetch, the storage look-up and the promotion picture all go
// to a loopback server that answers every request after 3 s. The scene holds only the services and their
// panels, so a frame's time is what they cost the game thread (plus the engine's empty-frame overhead).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "../tests/platform/net/PngFixtures.h"
#include "frame/scenes/SceneTransition.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/InternetCheck.h"
#include "services/RemoteConfig.h"
#include "services/StartUpPop.h"

using namespace platform;
using namespace game;

namespace {

// Measures how long the online services hold up the game thread while their requests are slow.
// SlowBackend serves the probe, configuration, storage look-up and picture from its own threads,
// and the benchmark directs the services to it before creating them. One iteration then ticks an
// engine in real time, timing each Tick, counting the services' events, and standing in for boot
// and player by announcing the game load and closing the promotion. The recorded times end as
// worst, percentile and mean counters.
constexpr int kDelayMs = 3000;
constexpr double kSeconds = 60;
constexpr double kFrame = 1.0 / 60;

class SlowBackend {
public:
    SlowBackend() {
        // One request per connection, so no server thread is held by an idle connection.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port. It must be known before the handlers are set up, because
        // the storage answer contains a full URL.
        port_ = server_.bind_to_any_port("127.0.0.1");
        const std::string base = "http://127.0.0.1:" + std::to_string(port_);
        const std::string picture = testing_support::MakeFlatPng(1920, 1080, 180);
        // Copied into each handler. It counts a request on arrival, before the delay, so one still
        // unanswered at the end is included.
        auto slow = [this] {
            ++requests;
            std::this_thread::sleep_for(std::chrono::milliseconds(kDelayMs));
        };
        server_.Get("/probe", [slow](const httplib::Request&, httplib::Response& res) {
            slow();
            res.set_content("ok", "text/plain");
        });
        server_.Get("/remoteconfig", [slow](const httplib::Request&, httplib::Response& res) {
            slow();
            // The entry's value is JSON text within JSON, so dump() sends it as an escaped string
            // that has to be parsed a second time.
            const std::string value = R"({"inGameAdTime":20,"startUpPop":["promo/wide.png"]})";
            res.set_content(nlohmann::json{{"entries", {{"all_Game_Data", value}}}}.dump(),
                            "application/json");
        });
        server_.Get("/storage/url", [slow, base](const httplib::Request&, httplib::Response& res) {
            slow();
            // Sends the client back to this server for the picture. Configuration, look-up and
            // picture fetched in turn take 3 x 3 = 9 s, inside the 12 s before the game load is
            // announced.
            res.set_content(nlohmann::json{{"downloadUrl", base + "/files/promo/wide.png"}}.dump(),
                            "application/json");
        });
        server_.Get("/files/promo/wide.png",
                    [slow, picture](const httplib::Request&, httplib::Response& res) {
                        slow();
                        res.set_content(picture, "image/png");
                    });
        // The socket is already bound, so the thread only has to serve. The constructor returns
        // once the server is running, so no service meets a port that isn't being served.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~SlowBackend() {
        // Ends listen_after_bind so that join can return; destroying a thread that is still
        // joinable would terminate the program.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Atomic because the server's threads increment it while the benchmark's thread reads it.
    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

GameObject* UiChild(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace

static void BM_OnlineServicesWorstFrameSlowBackend(benchmark::State& state) {
    Log::SetConsole(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "citydrive_services_bench";
    std::filesystem::create_directories(dataDir);
    Paths::SetDataDir(dataDir.string());
    // Declared outside the loop, so it is destroyed after each iteration's engine.
    SlowBackend backend;
    for (auto _ : state) {
        Engine engine;
        BackendSettings settings;
        settings.baseUrl = backend.Url("");
        BackendSettings::Override(settings);
        AdNetworkSettings ads;
        ads.appKey = "bench";
        ads.placements = {{"Default", "Checkpoint_Restart", 1, true}};
        AdNetwork::Get().Configure(ads);

        GameObject* probe = GameObject::Create("InternetCheck");
        // Kept inactive while it is set up, so that the component wakes with testUrl already
        // pointing at the backend. The two panels below are built the same way, with their
        // references filled in before activation.
        probe->SetActive(false);
        probe->AddComponent<InternetCheck>()->testUrl = backend.Url("/probe");
        probe->SetActive(true);

        GameObject* adsObject = GameObject::Create("AdsManager");
        adsObject->SetActive(false);
        auto* manager = adsObject->AddComponent<AdsManager>();
        manager->AppKey = "bench";
        GameObject* canvas = UiChild(adsObject, "Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* popUp = UiChild(canvas, "PopUp");
        manager->PopUp = popUp;
        manager->RadicalImage = UiChild(popUp, "Ring")->AddComponent<Image>();
        manager->countDown = UiChild(popUp, "Text")->AddComponent<Text>();
        // Switched off by itself, so it stays hidden when its parent is activated.
        popUp->SetActive(false);
        adsObject->SetActive(true);

        GameObject* promo = GameObject::Create("StartUpPop");
        promo->SetActive(false);
        auto* pop = promo->AddComponent<StartUpPop>();
        GameObject* promoCanvas = UiChild(promo, "Canvas");
        promoCanvas->AddComponent<Canvas>();
        GameObject* panel = UiChild(promoCanvas, "Panel");
        pop->popupPanel = panel;
        pop->popupImage = UiChild(panel, "Picture")->AddComponent<Image>();
        pop->okButton = UiChild(panel, "Ok")->AddComponent<Button>();
        panel->SetActive(false);
        promo->SetActive(true);

        GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();

        int answers = 0;
        // Added before the first tick. The lambdas hold references to locals of this iteration, so
        // they must be removed before it ends.
        const ListenerToken a = InternetCheck::OnInternet.Add([&] { ++answers; });
        const ListenerToken b = InternetCheck::OnNoInternet.Add([&] { ++answers; });
        int configs = 0;
        const ListenerToken c = RemoteConfig::OnConfigLoaded.Add([&](const ConfigData&) { ++configs; });

        std::vector<double> frameMs;
        // Room for about 3,600 frames and a few more, so the vector doesn't reallocate during the
        // run.
        frameMs.reserve(static_cast<std::size_t>(kSeconds / kFrame) + 8);
        bool gameLoaded = false, closed = false;
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        for (;;) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed >= kSeconds) break;
            // The end of the first scene load, as at boot; the promotion shows if its picture is ready.
            if (!gameLoaded && elapsed >= 12) {
                gameLoaded = true;
                SceneTransition::OnGameLoaded.Invoke();
            }
            // The panel is active only if the promotion was shown, so closed also serves as the
            // promo_shown result.
            if (!closed && elapsed >= 15 && panel->activeSelf()) {
                closed = true;
                pop->HidePopup();
            }
            const auto t0 = std::chrono::steady_clock::now();
            engine.Tick(static_cast<float>(kFrame));
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            // The deadline moves on by 16,666 microseconds from the last deadline, not from now.
            // After a late frame the sleep is shorter or returns at once, and the run catches up.
            // The sleep falls outside the timed part.
            next += std::chrono::microseconds(static_cast<long>(kFrame * 1e6));
            std::this_thread::sleep_until(next);
        }
        InternetCheck::OnInternet.Remove(a);
        InternetCheck::OnNoInternet.Remove(b);
        RemoteConfig::OnConfigLoaded.Remove(c);

        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : frameMs) sum += v;
        state.counters["frames"] = static_cast<double>(frameMs.size());
        state.counters["worst_ms"] = sorted.back();
        // With 3,600 frames this is index 3,564, leaving 35 slower ones. The first frame runs long
        // before the time limit, so the vector isn't empty.
        state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
        state.counters["mean_ms"] = sum / static_cast<double>(frameMs.size());
        state.counters["frames_over_2ms"] = static_cast<double>(
            std::count_if(frameMs.begin(), frameMs.end(), [](double v) { return v > 2.0; }));
        state.counters["probe_answers"] = answers;
        state.counters["configs"] = configs;
        state.counters["promo_shown"] = closed ? 1 : 0;
        state.counters["interstitial_timer"] = manager->InGameAdTimer;
        // The override is global and would otherwise leave later benchmarks pointing at a server
        // that has gone.
        BackendSettings::ResetToFile();
    }
    state.counters["server_requests"] = backend.requests.load();
    state.SetLabel("60 s real time, backend answering after 3 s");
}
// A single iteration already lasts a minute, and the pacing fixes its length, so the findings are
// in the counters and not in the reported time.
BENCHMARK(BM_OnlineServicesWorstFrameSlowBackend)->Iterations(1)->Unit(benchmark::kMillisecond);
