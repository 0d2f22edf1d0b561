#pragma once
// The ears of the scene, normally on the camera. Spatial sources are attenuated and panned relative to
// the most recently enabled listener.
#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
public:
    // The listener in use, or nullptr when none is enabled.
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
