#pragma once
// A scene field that points at another object by its path in the scene.
#include <string>

#include "CityBuilder.h"

namespace citygen {

inline Json Ref(const std::string& path) {
    return {{"ref", path}};
}

}  // namespace citygen
