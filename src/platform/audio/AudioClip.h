#pragma once
// A sound loaded from a WAV file (PCM 8/16/24/32-bit or 32-bit float, any rate, mono to 8 channels).
// Usable as a designer field: std::shared_ptr<AudioClip> with {"asset": "audio/ui_touch.wav"}.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    // Throws DataError when the file is missing, truncated or not a WAV this loader reads.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& fullPath);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string bytes, std::string name);
    // A clip made in memory from 16-bit mono samples (tests, generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<std::int16_t>& mono, int frequency,
                                                  std::string name);

    // The file's full path, or the name a clip made in memory was given.
    const std::string& name() const { return name_; }
    // The asset path ("audio/ui_touch.wav") when loaded as an asset, otherwise name().
    std::string path() const;
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    std::int64_t samples() const { return frames_; }  // sample frames per channel
    // Length in seconds at pitch 1, known whatever the sound output.
    double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
    // The file as read, for outputs that decode it themselves.
    const std::string& wavBytes() const { return bytes_; }

    // A sound output may keep its decoded form here (one per clip, freed with it).
    std::shared_ptr<void>& outputCache() const { return outputCache_; }

private:
    AudioClip() = default;

    std::string name_;
    std::string bytes_;
    int frequency_ = 0;
    int channels_ = 0;
    int bitsPerSample_ = 0;
    std::int64_t frames_ = 0;
    mutable std::shared_ptr<void> outputCache_;
};

}  // namespace platform
