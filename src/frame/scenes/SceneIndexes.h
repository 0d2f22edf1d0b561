/*
 * Names the build indices and gives the enum its text entries. SceneTransition casts between these
 * values and plain ints, so each number must equal the scene's index in the build.
 */
#pragma once
// Build indices of the game's three scenes.
#include "platform/data/Fields.h"

namespace game {

enum class SceneIndexes { Manager = 0, Title_Screen = 1, MainGame = 2 };

}  // namespace game

template <>
struct platform::EnumInfo<game::SceneIndexes> {
    static constexpr const char* name = "SceneIndexes";
    static constexpr std::pair<game::SceneIndexes, const char*> entries[] = {
        {game::SceneIndexes::Manager, "Manager"},
        {game::SceneIndexes::Title_Screen, "Title_Screen"},
        {game::SceneIndexes::MainGame, "MainGame"}};
};
