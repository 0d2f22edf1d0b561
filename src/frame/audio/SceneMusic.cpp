#include "frame/audio/SceneMusic.h"

#include "frame/audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

void SceneMusic::Fields(platform::FieldList<SceneMusic>& f) {
    f("music", &SceneMusic::music);
    f("volume", &SceneMusic::volume);
}
CD_COMPONENT(SceneMusic);

void SceneMusic::Start() {
    AudioManager* audio = AudioManager::instance();
    // A scene opened on its own (without the start-up scene) plays silently.
    if (!audio) {
        platform::Log::Info("{}: no AudioManager to play the music", name());
        return;
    }
    if (music == Track::MenuLoop) {
        audio->PlayMainMenuGameLoop(volume);
    } else {
        audio->PlayCityAmbience(volume);
    }
}

}  // namespace game
