#pragma once
// Every change of scene goes through here: the loading screen with a random tip and picture covers the
// additive load of the next scene beside Manager and the unload of the one being left.
#include <memory>
#include <string>
#include <vector>

#include "frame/scenes/SceneIndexes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace game {

class SceneTransition : public platform::Component {
public:
    static SceneTransition* instance() { return instance_.get(); }
    // Raised once per run, after the first transition has finished loading.
    static inline platform::Event<> OnGameLoaded;

    bool isFirstOpened = true;
    platform::Ref<platform::GameObject> loadingScreen;
    platform::Ref<platform::GameObject> _Camera;
    platform::Ref<platform::Text> tipText;
    std::vector<std::string> tips;
    platform::Ref<platform::Image> Image;
    std::vector<std::shared_ptr<platform::Sprite>> sprites;
    platform::Ref<platform::Transform> startPosition;
    platform::Ref<platform::Transform> endPosition;
    float duration = 2;
    SceneIndexes CurrentLoadedSceneIndex = SceneIndexes::Manager;
    std::vector<std::shared_ptr<platform::AsyncOperation>> SceneLoading;

    void Start() override;
    void OnDestroy() override;

    platform::Sequence BeforeLoading(int currentUnloadScene, int sceneIndex);
    void LoadScene(int currentUnloadScene, int sceneIndex);
    void RestartGameScene(int sceneBuildIndex);
    void LoadNewScene(int currentUnloadScene, int sceneIndexes);
    platform::Sequence GetScreenLoadProgress(int sceneIndex);
    void AfterLoading();
    void ResetImageTransform();

    // A request from a scene's button or menu: through the transition when it exists, otherwise the
    // engine's ordinary load of the target scene alone.
    static void RequestOrLoadAlone(int currentUnloadScene, int sceneIndex);

    static void Fields(platform::FieldList<SceneTransition>& f);

private:
    static inline platform::Ref<SceneTransition> instance_;
};

}  // namespace game
