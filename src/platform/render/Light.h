#pragma once
// The sun: a directional light shining along its object's forward axis.
#include "platform/core/Math.h"
#include "platform/core/RunningSet.h"

namespace platform {

template <class T>
class FieldList;

class Light : public RunningComponent<Light> {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;

    // The enabled light the renderer uses (the first one found), or nullptr.
    static Light* Sun();
    Vec3 direction() const;  // the way the light travels

    static void Fields(FieldList<Light>& f);
};

}  // namespace platform
