/*
 * Checks clip loading, source playback and the SDL mixer backend without needing a real sound
 * device. The source tests use the recording backend, which logs voice events, and move playback
 * on by ticking the engine, so a clip ends on a frame and time checks allow for about one 0.02 s
 * frame. The mixer tests call the resampler directly and play through SDL's dummy driver. The
 * backend is shared by the whole process, so a test that installs one leaves the Null backend
 * behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/data/Fields.h"

using namespace platform;
using Kind = RecordingAudioBackend::Kind;

namespace {

// Makes a quiet sine of the wanted length; 0.5 s at the default rate gives 11025 samples. The peak
// of 8000 stays well inside the 16-bit range.
std::shared_ptr<AudioClip> ClipOf(double seconds, const std::string& name, int rate = 22050) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
    return AudioClip::FromSamples(s, rate, name);
}

// A WAV header in front of `dataBytes` bytes of samples, with the given format fields.
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                std::uint32_t dataBytes, std::uint32_t claimedData) {
    std::string b;
    // Both writers put the low byte first by shifting, so the header is little-endian, as RIFF
    // needs, on a host of either byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of header plus the samples.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    b += "data";
    // The claimed size is separate from the bytes really appended, so a caller can build a
    // truncated file, such as 10000 claimed with 100 present.
    u32(claimedData);
    b.append(dataBytes, '\0');
    return b;
}

TEST(AudioClip, ReadsLengthFromTheHeader) {
    // 24-bit stereo at 48 kHz, half a second.
    auto clip = AudioClip::FromWavBytes(Wav(1, 2, 48000, 24, 48000 * 6 / 2, 48000 * 6 / 2), "x");
    EXPECT_EQ(clip->channels(), 2);
    // A frame is 2 channels of 3 bytes, so 144000 bytes make 24000 frames, and at 48000 a second
    // that lasts 0.5 s. The count is per channel, not 48000 for both.
    EXPECT_EQ(clip->samples(), 24000);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_DOUBLE_EQ(AudioClip::FromWavBytes(Wav(3, 1, 8000, 32, 8000 * 4, 8000 * 4), "f")->length(), 1.0);
}

TEST(AudioClip, BadFilesAreDataErrors) {
    // Each entry breaks one thing. "header only" is cut at byte 36, just before the "data" tag, so
    // it has a complete format chunk but no data chunk.
    const std::pair<const char*, std::string> bad[] = {
        {"empty", ""},
        {"not riff", "OggS" + std::string(60, '\0')},
        {"truncated data", Wav(1, 1, 22050, 16, 100, 10000)},
        {"compressed", Wav(2, 1, 22050, 4, 100, 100)},
        {"odd bits", Wav(1, 1, 22050, 12, 100, 100)},
        {"no channels", Wav(1, 0, 22050, 16, 100, 100)},
        {"header only", Wav(1, 1, 22050, 16, 0, 0).substr(0, 36)},
    };
    for (const auto& [what, bytes] : bad) {
        EXPECT_THROW(AudioClip::FromWavBytes(bytes, what), DataError) << what;
    }
    EXPECT_THROW(AudioClip::LoadAsset("/nonexistent/clip.wav"), DataError);
}

TEST(AudioClip, EveryCommittedClipLoadsAsAnAsset) {
    Engine engine;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(engine.assetRoot() + "/audio")) {
        if (e.path().extension() != ".wav") continue;
        const std::string rel = "audio/" + e.path().filename().string();
        auto clip = LoadAsset<AudioClip>(rel);
        EXPECT_GT(clip->length(), 0.05) << rel;
        EXPECT_EQ(clip->path(), rel);
        ++count;
    }
    // Without a lower bound, a folder with no .wav files would pass, since the loop would check
    // nothing.
    EXPECT_GE(count, 30);
}

// Fixture with one source on a "Speaker" object, heard by the recording backend. The backend is
// installed before the source is created. The destructor body runs before the members are
// destroyed, so the engine and its source are torn down with the Null backend already in place,
// and rec must not be used after that.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        Log::SetConsole(false);
        Audio::Init(AudioBackendKind::Recording);
        rec = Audio::Recorder();
        go = engine.CreateGameObject("Speaker");
        src = go->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override { Audio::Init(AudioBackendKind::Null); }
    void Run(double seconds, float dt = 0.02f) {
        // The small margin absorbs rounding: 0.02f is slightly below 0.02, so without it Run(0.02)
        // would tick twice instead of once.
        for (double t = 0; t < seconds - 1e-6; t += dt) engine.Tick(dt);
    }
    // Counts over the whole log since the fixture was built, so a test that plays several times
    // sees the sum.
    int Count(Kind k) const {
        int n = 0;
        for (const auto& e : rec->entries()) n += e.kind == k;
        return n;
    }

    Engine engine;
    RecordingAudioBackend* rec = nullptr;
    GameObject* go = nullptr;
    AudioSource* src = nullptr;
};

TEST_F(AudioSourceTest, NonLoopingClipEndsOnTheGameClock) {
    src->clip = ClipOf(0.5, "beep");
    src->volume = 0.7f;
    src->pitch = 1.0f;
    src->Play();
    ASSERT_EQ(rec->entries().size(), 1u);
    const auto& e = rec->entries()[0];
    EXPECT_EQ(e.kind, Kind::Play);
    EXPECT_EQ(e.clip, "beep");
    EXPECT_EQ(e.source, "Speaker");
    EXPECT_FLOAT_EQ(e.volume, 0.7f);
    EXPECT_FLOAT_EQ(e.pitch, 1.0f);
    Run(0.4);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.4, 0.021);
    Run(0.12);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Count(Kind::End), 1);
    EXPECT_EQ(rec->liveVoices(), 0u);
}

TEST_F(AudioSourceTest, PitchShortensAndLoopKeepsPlaying) {
    src->clip = ClipOf(1.0, "tone");
    src->pitch = 2.0f;
    src->Play();
    // At pitch 2 the 1 s clip lasts 0.5 s: still playing at 0.44 s, over by 0.54 s.
    Run(0.44);
    EXPECT_TRUE(src->isPlaying());
    Run(0.1);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->pitch = 1.0f;
    src->Play();
    Run(3.0);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(rec->liveVoices(), 1u);
    // After 3 s of looping the time has wrapped, so it stays within the clip instead of growing to
    // 3.
    EXPECT_LT(src->time(), 1.0);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(rec->liveVoices(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsAndPauseHoldsThePosition) {
    src->clip = ClipOf(1.0, "music");
    src->Play();
    Run(0.5);
    src->Play();
    // Playing again while playing stops the old voice first, hence one Stop beside two Plays.
    EXPECT_EQ(Count(Kind::Stop), 1);
    EXPECT_EQ(Count(Kind::Play), 2);
    EXPECT_NEAR(src->time(), 0.0, 1e-9);
    Run(0.3);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // The pause outlasts the 0.7 s left in the clip, so a position that kept moving would have
    // ended it.
    Run(2.0);
    EXPECT_NEAR(src->time(), 0.3, 0.021);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    // From 0.3 s, 0.6 s more reaches 0.9 of 1.0 s, and the next 0.2 s passes the end.
    Run(0.6);
    EXPECT_TRUE(src->isPlaying());
    Run(0.2);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Count(Kind::Pause), 1);
    EXPECT_EQ(Count(Kind::Resume), 1);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAreTraced) {
    Trace::CaptureInMemory(true);
    src->clip = ClipOf(2.0, "music");
    src->loop = true;
    src->volume = 0.5f;
    src->Play();
    src->PlayOneShot(ClipOf(0.3, "coin"), 1.0f);
    src->PlayOneShot(ClipOf(0.6, "horn"), 0.3f);
    EXPECT_EQ(rec->liveVoices(), 3u);
    EXPECT_EQ(src->oneShotCount(), 2u);
    // A one-shot's own scale multiplies the source volume: 0.5 * 0.3 = 0.15.
    EXPECT_FLOAT_EQ(rec->entries().back().volume, 0.15f);
    // After 0.4 s the 0.3 s coin is over, while the 0.6 s horn and the looping music go on.
    Run(0.4);
    EXPECT_EQ(src->oneShotCount(), 1u);
    EXPECT_EQ(rec->liveVoices(), 2u);
    const auto lines = Trace::Captured();
    // Capture is switched off before the ASSERT below, which would leave the test early and keep
    // it on for later tests.
    Trace::CaptureInMemory(false);
    // One line for each of the three starts; the coin's end, which came before the capture was
    // read, adds none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["kind"], "sound");
    EXPECT_EQ(lines[2]["clip"], "horn");
    EXPECT_EQ(lines[2]["source"], "Speaker");
    EXPECT_FLOAT_EQ(lines[2]["volume"].get<float>(), 0.15f);
}

TEST_F(AudioSourceTest, DisablingTheObjectSilencesIt) {
    src->clip = ClipOf(2.0, "music");
    src->Play();
    src->PlayOneShot(ClipOf(1.0, "coin"));
    go->SetActive(false);
    EXPECT_EQ(rec->liveVoices(), 0u);
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // refused with a warning
    EXPECT_EQ(rec->liveVoices(), 0u);
    EXPECT_TRUE(Log::Contains("disabled audio source", LogLevel::Warning));
    // Play on awake starts the clip again once the object is back.
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, SpatialVolumeFollowsTheListener) {
    GameObject* ears = engine.CreateGameObject("Camera");
    ears->AddComponent<AudioListener>();
    src->clip = ClipOf(5.0, "engine");
    src->loop = true;
    src->spatialBlend = 1;
    src->minDistance = 2;
    src->maxDistance = 50;
    go->transform()->SetPosition(Vec3(10, 0, 0));
    src->Play();
    // Volume falls off as minDistance / distance: 2 / 10 = 0.2, with the listener at the origin.
    EXPECT_NEAR(rec->entries().back().volume, 0.2f, 1e-5);
    EXPECT_GT(rec->entries().back().volume, 0);
    const VoiceId voice = rec->entries().back().voice;
    EXPECT_GT(rec->ParamsOf(voice)->pan, 0.99f);  // off to the right

    // The same voice is followed from here on, as its parameters are updated by the tick after a
    // move. At 1 m it is inside minDistance and at full volume; at 60 m it is past maxDistance and
    // silent.
    go->transform()->SetPosition(Vec3(0, 0, 1));
    Run(0.02);
    EXPECT_FLOAT_EQ(rec->ParamsOf(voice)->volume, 1.0f);
    go->transform()->SetPosition(Vec3(-60, 0, 0));
    Run(0.02);
    EXPECT_FLOAT_EQ(rec->ParamsOf(voice)->volume, 0.0f);
    src->spatialBlend = 0.5f;
    Run(0.02);
    // Half blend mixes the flat volume 1 with the spatial volume 0, giving 0.5.
    EXPECT_FLOAT_EQ(rec->ParamsOf(voice)->volume, 0.5f);
}

TEST(SdlMixerAudio, ResampleFollowsPitchAndLoop) {
    const std::int16_t in[] = {0, 0, 100, -100, 200, -200, 300, -300};  // four stereo frames
    std::int16_t out[8];
    double pos = 0;
    // pos is carried between calls: a step of 2 reads frames 0 and 2 and leaves it at 4, the
    // clip's end, so the next call finds nothing left. Output is interleaved, so out[2] and out[3]
    // are the second frame.
    EXPECT_TRUE(SdlMixerAudioBackend::Resample(in, 4, out, 2, pos, 2.0f, false));
    EXPECT_EQ(out[2], 200);
    EXPECT_EQ(out[3], -200);
    // Past the end of a non-looping clip the rest is silence.
    EXPECT_FALSE(SdlMixerAudioBackend::Resample(in, 4, out, 4, pos, 2.0f, false));
    EXPECT_EQ(out[4], 0);
    // From frame 3 in half steps the loop reads 3, 3.5 and then 0 again, so the left channel gives
    // 300, 150, 0.
    pos = 3;
    EXPECT_TRUE(SdlMixerAudioBackend::Resample(in, 4, out, 4, pos, 0.5f, true));
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(out[2], 150);  // halfway between the last frame and the first
    EXPECT_EQ(out[4], 0);
}

TEST(SdlMixerAudio, PlaysAndStopsOnTheDummyDevice) {
    Log::SetConsole(false);
    // Must be set before Init, because SDL picks its driver when audio is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine;
    ASSERT_TRUE(Audio::Init(AudioBackendKind::SdlMixer));
    auto* device = static_cast<SdlMixerAudioBackend*>(&Audio::Backend());
    auto* src = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    src->clip = ClipOf(0.2, "beep");
    src->Play();
    src->PlayOneShot(ClipOf(0.1, "coin"));
    EXPECT_EQ(device->liveVoices(), 2u);
    // 15 ticks are 0.3 s, past the end of both the 0.2 s clip and the 0.1 s one-shot.
    for (int i = 0; i < 15; ++i) engine.Tick(0.02f);
    EXPECT_EQ(device->liveVoices(), 0u);
    Audio::Shutdown();
    EXPECT_EQ(Audio::kind(), AudioBackendKind::Null);
}

}  // namespace
