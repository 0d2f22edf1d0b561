/*
 * Turns WAV bytes, read from disk or built in memory, into a checked clip. LoadAsset and
 * FromSamples both end in FromWavBytes, which walks the chunks, records the format and frame
 * count, and throws DataError for what it does not support. No sample is decoded here: the clip
 * keeps the whole byte string, header included, for a sound output to decode later. The clip is
 * returned only after the last check, so a caller does not receive a half-filled one.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/data/Fields.h"

namespace platform {

namespace {

// Little-endian read, built from the top byte down: 44 AC 00 00 gives 0xAC44, or 44100. The
// unsigned char cast stops bytes of 0x80 and up from sign-extending over the rest. There is no
// bounds check, so callers must know that at + 3 is inside the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}
void Put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw DataError("cannot read the sound file " + fullPath);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return FromWavBytes(ss.str(), fullPath);
    } catch (const DataError& e) {
        throw DataError(fullPath + ": " + e.what());
    }
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string bytes, std::string name) {
    const std::string& b = bytes;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        throw DataError("not a WAV file (no RIFF/WAVE header)");
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    std::uint16_t format = 0;
    int blockAlign = 0;
    bool haveFmt = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // body cannot exceed b.size() here, so the subtraction does not wrap, whereas body + size
        // could overflow where size_t is 32 bits.
        if (size > b.size() - body) throw DataError("chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) throw DataError("format chunk too short");
            format = U16(b, body);
            clip->channels_ = U16(b, body + 2);
            clip->frequency_ = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            clip->bitsPerSample_ = U16(b, body + 14);
            if (format == kExtensible) {
                if (size < 40) throw DataError("extensible format chunk too short");
                format = U16(b, body + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) throw DataError("data before the format chunk");
            if (blockAlign <= 0) throw DataError("bad block size");
            // Counts whole frames: 10 bytes at 4 bytes a frame give 2.
            clip->frames_ = size / static_cast<std::uint32_t>(blockAlign);
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. If the last pad byte is
        // missing, at lands one past the end and the loop stops.
        at = body + size + (size & 1u);
    }
    if (!haveFmt) throw DataError("no format chunk");
    if (!haveData) throw DataError("no data chunk");
    const int bits = clip->bitsPerSample_;
    const bool pcmOk = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFloat && bits == 32;
    if (!pcmOk && !floatOk) {
        throw DataError("unsupported sample format " + std::to_string(format) + " with " +
                        std::to_string(bits) + " bits");
    }
    if (clip->channels_ < 1 || clip->channels_ > 8) throw DataError("unsupported channel count");
    if (clip->frequency_ < 1000 || clip->frequency_ > 384000) throw DataError("unsupported sample rate");
    // Sixteen-bit stereo must give 2 * 16 / 8 = 4 bytes; another value would make frames_, and so
    // length(), wrong.
    if (blockAlign != clip->channels_ * bits / 8) throw DataError("block size does not match the format");
    clip->name_ = std::move(name);
    // b refers to bytes, so nothing may read b after this move.
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::string AudioClip::path() const {
    std::string asset = AssetPathOf(this);
    return asset.empty() ? name_ : asset;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<std::int16_t>& mono, int frequency,
                                                  std::string name) {
    std::string b = "RIFF";
    const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. 100 samples give 36 + 200 = 236.
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, kPcm);
    Put16(b, 1);
    Put32(b, static_cast<std::uint32_t>(frequency));
    Put32(b, static_cast<std::uint32_t>(frequency * 2));
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (std::int16_t s : mono) Put16(b, static_cast<std::uint16_t>(s));
    return FromWavBytes(std::move(b), std::move(name));
}

}  // namespace platform
