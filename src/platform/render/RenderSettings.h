#pragma once
// A scene's ambient light and distance fog. Without one in the loaded scenes the defaults apply.
#include "platform/core/Math.h"
#include "platform/core/RunningSet.h"

namespace platform {

template <class T>
class FieldList;

class RenderSettings : public RunningComponent<RenderSettings> {
public:
    Color ambientLight{0.35f, 0.38f, 0.45f, 1};
    bool fog = true;
    Color fogColor{0.62f, 0.72f, 0.85f, 1};
    float fogStartDistance = 150;
    float fogEndDistance = 600;

    // The enabled settings of the loaded scenes (the first found), else a shared default.
    static const RenderSettings& Active();

    static void Fields(FieldList<RenderSettings>& f);
};

}  // namespace platform
