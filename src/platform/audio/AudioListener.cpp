/*
 * Keeps the enabled listeners in the order they were enabled and treats the last as the one in
 * use. Disabling it hands the role back to the one enabled before it, and references whose
 * listener is gone are dropped along the way.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/data/ComponentRegistry.h"

namespace platform {

CD_COMPONENT(AudioListener);

namespace {
std::vector<Ref<AudioListener>>& Enabled() {
    static std::vector<Ref<AudioListener>> list;
    return list;
}
}  // namespace

AudioListener* AudioListener::active() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });
    return list.empty() ? nullptr : list.back().get();
}

void AudioListener::OnEnable() {
    Enabled().emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<AudioListener>& r) { return !r || r.get() == this; });
}

}  // namespace platform
