#pragma once
// The persistent anchor of the start-up scene.
#include "frame/singletons/PersistentSingleton.h"

namespace game {

class GameManager : public PersistentSingleton<GameManager> {};

}  // namespace game
