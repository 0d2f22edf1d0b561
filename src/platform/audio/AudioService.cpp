/*
 * Holds each enabled source once and ticks them all with a single clock reading per frame,
 * dropping references to sources that are gone.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace platform {

void AudioService::Add(AudioSource* source) {
    if (std::none_of(sources_.begin(), sources_.end(),
                     [&](const Ref<AudioSource>& r) { return r.get() == source; })) {
        sources_.emplace_back(source);
    }
}

void AudioService::Remove(AudioSource* source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r.get() == source; });
}

void AudioService::OnAfterUpdate() {
    const double now = Time::unscaledTime();
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    // Walks a copy, so that an Add or Remove during a Tick cannot invalidate the loop.
    for (const auto& r : std::vector<Ref<AudioSource>>(sources_)) {
        if (AudioSource* s = r.get()) s->Tick(now);
    }
}

}  // namespace platform
