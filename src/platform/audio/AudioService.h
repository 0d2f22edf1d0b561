#pragma once
// Keeps the enabled audio sources in step with the clock once a frame, after Update.
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class AudioSource;

class AudioService : public EngineService {
public:
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void OnAfterUpdate() override;
    int Order() const override { return 50; }

private:
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace platform
