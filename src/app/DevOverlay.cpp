#include "app/DevOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

#include "platform/core/DeveloperOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/JsonRead.h"
#include "platform/render/Window.h"

namespace app {

using namespace platform;

namespace {
// Edited values may name other objects by path; prefabs are not loaded from the inspector.
class InspectorContext : public ReadContext {
public:
    GameObject* FindObject(const std::string& path) override { return Engine::Get().Find(path); }
    GameObject* LoadPrefab(const std::string& path) override {
        throw DataError("prefab '" + path + "' can't be assigned from the inspector");
    }
};

GameObject* FindById(std::uint64_t id) {
    if (id == 0) return nullptr;
    for (const auto& scene : Engine::Get().loadedScenes()) {
        std::vector<Transform*> stack(scene->roots.begin(), scene->roots.end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->GetInstanceID() == id) return t->gameObject();
            stack.insert(stack.end(), t->children().begin(), t->children().end());
        }
    }
    return nullptr;
}
}  // namespace

void DevOverlay::Toggle() {
    visible_ = !visible_;
    platform::DeveloperOverlay::SetOpen(visible_);
}

DevOverlay::DevOverlay(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    ready_ = ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext()) &&
             ImGui_ImplOpenGL3_Init(window.gles() ? "#version 300 es" : "#version 330 core");
    if (!ready_) Log::Warning("the developer overlay could not start");
}

DevOverlay::~DevOverlay() {
    platform::DeveloperOverlay::SetOpen(false);
    if (ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool DevOverlay::Handle(const SDL_Event& e) {
    if (!ready_ || !visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEMOTION:
            return io.WantCaptureMouse;
        default:
            return false;
    }
}

void DevOverlay::Draw(float frameSeconds, int drawCalls) {
    frameTimes_[frameIndex_++ % frameTimes_.size()] = frameSeconds * 1000.0f;
    if (!ready_ || !visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 460), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("citydrive developer (F1)")) {
        float sum = 0, worst = 0;
        for (float t : frameTimes_) {
            sum += t;
            worst = std::max(worst, t);
        }
        const float avg = sum / static_cast<float>(frameTimes_.size());
        ImGui::Text("frame %.2f ms (%.0f fps), worst %.2f ms", avg, avg > 0 ? 1000.0f / avg : 0.0f, worst);
        ImGui::Text("draw calls %d, objects %zu", drawCalls, Engine::Get().objectCount());
        ImGui::PlotLines("##frames", frameTimes_.data(), static_cast<int>(frameTimes_.size()),
                         static_cast<int>(frameIndex_ % frameTimes_.size()), nullptr, 0.0f, 50.0f,
                         ImVec2(-1, 40));
        ImGui::Separator();
        for (const auto& scene : Engine::Get().loadedScenes()) {
            if (ImGui::TreeNodeEx(scene->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                for (Transform* root : scene->roots) DrawTree(*root->gameObject());
                ImGui::TreePop();
            }
        }
    }
    ImGui::End();
    DrawInspector();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawTree(GameObject& go) {
    if (go.hideInHierarchy) return;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (go.transform()->childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (go.GetInstanceID() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1));
    const bool open =
        ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::uintptr_t>(go.GetInstanceID())), flags,
                          "%s", go.name.c_str());
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) selected_ = go.GetInstanceID();
    if (open) {
        for (Transform* child : go.transform()->children()) DrawTree(*child->gameObject());
        ImGui::TreePop();
    }
}

void DevOverlay::DrawInspector() {
    GameObject* go = FindById(selected_);
    if (!go) return;
    ImGui::SetNextWindowPos(ImVec2(380, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 460), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        ImGui::Text("%s  [%s]  layer %d", go->Path().c_str(), go->tag.c_str(), go->layer);
        bool active = go->activeSelf();
        if (ImGui::Checkbox("active", &active)) go->SetActive(active);
        for (const auto& c : go->components()) {
            const ComponentType* type = c->type();
            if (!type) continue;
            ImGui::PushID(c.get());
            if (ImGui::CollapsingHeader(type->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                for (const FieldInfo& f : type->fields) {
                    const std::string key = std::to_string(c->GetInstanceID()) + "/" + f.name;
                    const std::string value = f.write(type->toConstObject(c.get())).dump();
                    if (editKey_ == key) {
                        // The value being edited; Enter applies it through the same reader as scene files.
                        editBuffer_.resize(std::max<std::size_t>(editBuffer_.size(), 1024));
                        ImGui::SetKeyboardFocusHere();
                        if (ImGui::InputText(f.name.c_str(), editBuffer_.data(), editBuffer_.size(),
                                             ImGuiInputTextFlags_EnterReturnsTrue)) {
                            const std::string text(editBuffer_.c_str());
                            std::string parseError;
                            const std::optional<nlohmann::json> parsed = ParseJson(text, parseError);
                            const nlohmann::json& j = parsed ? *parsed : nlohmann::json();
                            editError_.clear();
                            if (!parsed) {
                                editError_ = parseError + ": " + text;
                            } else {
                                try {
                                    InspectorContext ctx;
                                    type->ReadField(f, c.get(), j, ctx);
                                    for (auto& fix : ctx.fixups) fix.run();
                                } catch (const DataError& e) {
                                    editError_ = f.name + ": " + e.what();
                                }
                            }
                            if (!editError_.empty()) Log::Warning("inspector: {}", editError_);
                            editKey_.clear();
                        }
                        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) editKey_.clear();
                    } else {
                        ImGui::TextWrapped("%s: %s", f.name.c_str(), value.c_str());
                        if (ImGui::IsItemClicked()) {
                            editKey_ = key;
                            editBuffer_ = value;
                        }
                    }
                }
            }
            ImGui::PopID();
        }
        if (!editError_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", editError_.c_str());
        ImGui::TextDisabled("click a value to edit it; Enter applies, Escape cancels");
    }
    ImGui::End();
}

}  // namespace app
