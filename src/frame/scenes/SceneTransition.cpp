/*
 * Runs a scene change as a chain of steps: BeforeLoading covers the screen and animates the
 * picture, LoadNewScene queues the engine operations in SceneLoading, GetScreenLoadProgress waits
 * for them, and AfterLoading uncovers the new scene. LoadScene and RestartGameScene only start
 * that chain and return before the new scene is loaded. Start registers the instance and sends the
 * game to the title screen along the same path.
 */
#include "frame/scenes/SceneTransition.h"

#include "frame/scenes/UITurnOnOff.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

CD_COMPONENT(SceneTransition);

void SceneTransition::Fields(FieldList<SceneTransition>& f) {
    f("isFirstOpened", &SceneTransition::isFirstOpened);
    f("loadingScreen", &SceneTransition::loadingScreen);
    f("_Camera", &SceneTransition::_Camera);
    f("tipText", &SceneTransition::tipText);
    f("tips", &SceneTransition::tips);
    f("Image", &SceneTransition::Image);
    f("sprites", &SceneTransition::sprites);
    f("startPosition", &SceneTransition::startPosition);
    f("endPosition", &SceneTransition::endPosition);
    f("duration", &SceneTransition::duration);
    f("CurrentLoadedSceneIndex", &SceneTransition::CurrentLoadedSceneIndex);
}

void SceneTransition::Start() {
    isFirstOpened = true;
    instance_ = this;
    ResetImageTransform();
    if (loadingScreen) loadingScreen->SetActive(false);
    // Unload index 0 means that nothing is unloaded, so the first change only adds the title scene
    // beside the start-up one.
    StartSequence(BeforeLoading(0, static_cast<int>(SceneIndexes::Title_Screen)));
}

void SceneTransition::OnDestroy() {
    // Only the registered object clears the reference; another copy being destroyed leaves it
    // alone.
    if (instance_.get() == this) instance_.Reset();
}

Sequence SceneTransition::BeforeLoading(int currentUnloadScene, int sceneIndex) {
    if (UITurnOnOff* ui = UITurnOnOff::instance()) ui->CanvasGroups(false);
    if (loadingScreen) loadingScreen->SetActive(true);
    if (_Camera) _Camera->SetActive(true);
    if (tipText && !tips.empty()) tipText->text = tips[Random::Index(static_cast<int>(tips.size()))];
    if (Image && !sprites.empty()) Image->sprite = sprites[Random::Index(static_cast<int>(sprites.size()))];
    if (Image && endPosition) {
        Transform* t = Image->transform();
        Tweens::Move(t, endPosition->position(), duration).SetEase(Ease::InOutCubic);
        Tweens::Rotate(t, endPosition->eulerAngles(), 2 * duration).SetEase(Ease::OutCubic);
        Tweens::Scale(t, endPosition->localScale(), 2 * duration).SetEase(Ease::OutCubic);
    }
    // Matches the longest tweens: at the default duration of 2 the move ends after 2 s, rotation
    // and scale after 4 s, and only then does loading begin.
    co_await WaitForSeconds{2.0 * duration};
    LoadNewScene(currentUnloadScene, sceneIndex);
    StartSequence(GetScreenLoadProgress(sceneIndex));
}

void SceneTransition::LoadScene(int currentUnloadScene, int sceneIndex) {
    StartSequence(BeforeLoading(currentUnloadScene, sceneIndex));
}

void SceneTransition::RestartGameScene(int sceneBuildIndex) {
    // The same index on both sides unloads the scene and loads a fresh copy of it.
    StartSequence(BeforeLoading(sceneBuildIndex, sceneBuildIndex));
}

void SceneTransition::LoadNewScene(int currentUnloadScene, int sceneIndexes) {
    Engine& engine = Engine::Get();
    // The unload is queued ahead of the load because scene singletons keep the first live copy: if
    // the old scene's were still registered when the new ones woke, the new ones would remove
    // themselves.
    if (currentUnloadScene != 0) SceneLoading.push_back(engine.UnloadSceneAsync(currentUnloadScene));
    SceneLoading.push_back(engine.LoadSceneAsync(sceneIndexes, LoadSceneMode::Additive));
}

Sequence SceneTransition::GetScreenLoadProgress(int sceneIndex) {
    // Operations finish in the order they were begun, so waiting on each in turn waits for all.
    for (std::size_t i = 0; i < SceneLoading.size(); ++i) {
        while (!SceneLoading[i]->isDone) co_await NextFrame{};
    }
    SceneLoading.clear();
    co_await WaitForSeconds{1.0};
    if (isFirstOpened) {
        OnGameLoaded.Invoke();
        isFirstOpened = false;
    }
    Engine& engine = Engine::Get();
    // A failure here is only logged; the steps below still run, so the player is not left behind
    // the loading screen.
    if (!engine.SetActiveScene(engine.GetSceneByBuildIndex(sceneIndex))) {
        Log::Error("scene with build index {} did not load", sceneIndex);
    }
    CurrentLoadedSceneIndex = static_cast<SceneIndexes>(sceneIndex);
    AfterLoading();
}

void SceneTransition::AfterLoading() {
    if (_Camera) _Camera->SetActive(false);
    if (UITurnOnOff* ui = UITurnOnOff::instance()) ui->CanvasGroups(true);
    ResetImageTransform();
    if (loadingScreen) loadingScreen->SetActive(false);
}

void SceneTransition::ResetImageTransform() {
    if (!Image || !startPosition) return;
    Transform* t = Image->transform();
    t->SetPosition(startPosition->position());
    t->SetRotation(startPosition->rotation());
    t->SetLocalScale(startPosition->localScale());
}

void SceneTransition::RequestOrLoadAlone(int currentUnloadScene, int sceneIndex) {
    if (SceneTransition* st = instance()) {
        st->LoadScene(currentUnloadScene, sceneIndex);
    } else {
        Engine::Get().LoadScene(sceneIndex);
    }
}

}  // namespace game
