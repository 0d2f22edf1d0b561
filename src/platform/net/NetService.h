#pragma once
// Collects finished HTTP transfers at the start of every frame, so that game code sees a request finish
// at a frame boundary and never waits for the network.
#include "platform/core/Engine.h"

namespace platform {

class NetService : public EngineService {
public:
    void OnFrameBegin() override;
    int Order() const override { return 10; }
};

}  // namespace platform
