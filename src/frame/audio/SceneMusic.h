#pragma once
// Starts a scene's music through the audio manager when the scene starts: the menu loop on the title
// screen, the city ambience in the main game. The music source keeps playing it (looping is the
// source's setting) until another scene asks for other music.
#include "platform/core/Component.h"
#include "platform/data/Fields.h"

namespace game {

class SceneMusic : public platform::Component {
public:
    enum class Track { MenuLoop, CityAmbience };

    Track music = Track::CityAmbience;
    float volume = 0.5f;

    void Start() override;
    static void Fields(platform::FieldList<SceneMusic>& f);
};

}  // namespace game

template <>
struct platform::EnumInfo<game::SceneMusic::Track> {
    static constexpr const char* name = "SceneMusicTrack";
    static constexpr std::pair<game::SceneMusic::Track, const char*> entries[] = {
        {game::SceneMusic::Track::MenuLoop, "MenuLoop"},
        {game::SceneMusic::Track::CityAmbience, "CityAmbience"},
    };
};
