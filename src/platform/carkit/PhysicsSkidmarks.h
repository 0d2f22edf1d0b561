#pragma once
// The car-physics kit's skid-mark manager is the scene's one skid-mark store, which the renderer draws.
#include "platform/render/SkidMarks.h"

namespace platform {

using PhysicsSkidmarks = SkidMarks;

}  // namespace platform
