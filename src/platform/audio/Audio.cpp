/*
 * Holds the one active sound output and swaps it on request. Init closes the old output, raises
 * the generation and installs the new one, falling back to the null output if the device does not
 * open. Each path through Init leaves an output in place, so Backend has one to return even before
 * the first Init.
 */
#include "platform/audio/Audio.h"

#include <memory>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    AudioBackendKind kind = AudioBackendKind::Null;
    std::uint64_t generation = 1;
};
// Built on first use, so it is ready whenever the first caller arrives.
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Audio::Init(AudioBackendKind kind) {
    State& s = S();
    s.backend.reset();  // a device must be closed before another is opened
    // Raised even when opening fails, because the old voices are gone either way.
    ++s.generation;
    switch (kind) {
        case AudioBackendKind::Null:
            break;
        case AudioBackendKind::Recording:
            s.backend = std::make_unique<RecordingAudioBackend>();
            s.kind = kind;
            return true;
        case AudioBackendKind::SdlMixer: {
            auto device = std::make_unique<SdlMixerAudioBackend>();
            // The device is installed only after it opens; otherwise it is destroyed on leaving
            // this block.
            if (device->Open()) {
                s.backend = std::move(device);
                s.kind = kind;
                return true;
            }
            Log::Error("audio: continuing without sound");
            s.backend = std::make_unique<NullAudioBackend>();
            s.kind = AudioBackendKind::Null;
            return false;
        }
    }
    s.backend = std::make_unique<NullAudioBackend>();
    s.kind = AudioBackendKind::Null;
    return true;
}

void Audio::Shutdown() {
    Init(AudioBackendKind::Null);
}

// The reference is valid only until the next Init or Shutdown, which destroys the output.
AudioBackend& Audio::Backend() {
    return *S().backend;
}
AudioBackendKind Audio::kind() {
    return S().kind;
}
RecordingAudioBackend* Audio::Recorder() {
    // The cast relies on Init setting kind together with the matching backend.
    return S().kind == AudioBackendKind::Recording ? static_cast<RecordingAudioBackend*>(S().backend.get())
                                                   : nullptr;
}
std::uint64_t Audio::generation() {
    return S().generation;
}

}  // namespace platform
