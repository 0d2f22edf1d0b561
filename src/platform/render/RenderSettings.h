#pragma once
// A scene's ambient light and distance fog. Without one in the loaded scenes the defaults apply.
#include "platform/core/Component.h"
#include "platform/core/RunningSet.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class FieldList;

class RenderSettings : public Component {
public:
    Color ambientLight{0.35f, 0.38f, 0.45f, 1};
    bool fog = true;
    Color fogColor{0.62f, 0.72f, 0.85f, 1};
    float fogStartDistance = 150;
    float fogEndDistance = 600;

    // The enabled settings of the loaded scenes (the first found), else a shared default.
    static const RenderSettings& Active();

    static void Fields(FieldList<RenderSettings>& f);

    ~RenderSettings() override { RunningSet<RenderSettings>::Remove(listed_); }
    void OnEnable() override { RunningSet<RenderSettings>::Add(this, listed_); }
    void OnDisable() override { RunningSet<RenderSettings>::Remove(listed_); }

private:
    RunningSet<RenderSettings>::Slot listed_;
};

}  // namespace platform
