#pragma once
// A service that belongs to one scene and dies with it. The next copy that wakes after an unload finds the
// old one absent and registers itself.
#include "frame/singletons/RegisteringSingleton.h"

namespace game {

template <class T>
using SceneSingleton = RegisteringSingleton<T, false>;

}  // namespace game
