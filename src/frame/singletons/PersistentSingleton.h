#pragma once
// A service that exists once for the whole run, surviving every scene load.
#include "frame/singletons/RegisteringSingleton.h"

namespace game {

template <class T>
using PersistentSingleton = RegisteringSingleton<T, true>;

}  // namespace game
