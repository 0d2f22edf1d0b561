#pragma once
// The run's sound output, chosen once at start:
//
//   platform::Audio::Init(platform::AudioBackendKind::SdlMixer);   // the window app: the sound device
//   platform::Audio::Init(platform::AudioBackendKind::Null);       // headless runs (also the default)
//   platform::Audio::Init(platform::AudioBackendKind::Recording);  // tests: Audio::Recorder() lists every
//   sound
//
// Call it before the first scene loads; voices started on an earlier output are dropped when it changes.
// If the chosen output cannot start (no sound device), the reason is logged, the null output is used
// and Init returns false: the game plays on silently.
#include <cstdint>

#include "platform/audio/AudioBackend.h"

namespace platform {

class RecordingAudioBackend;

enum class AudioBackendKind { Null, Recording, SdlMixer };

class Audio {
public:
    static bool Init(AudioBackendKind kind);
    // Closes the device, if one is open; the null output is used afterwards.
    static void Shutdown();

    static AudioBackend& Backend();
    static AudioBackendKind kind();
    // The recording output while it is the active one, otherwise nullptr.
    static RecordingAudioBackend* Recorder();
    // Changes with every Init, so that voices of an earlier output are never addressed on a later one.
    static std::uint64_t generation();
};

}  // namespace platform
