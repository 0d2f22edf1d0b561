// Synthesizes the game's sound clips as small 16-bit mono WAV files. Deterministic: the same program
// always writes the same bytes, so the committed clips can be regenerated and compared.
//
//   citydrive_sfxgen assets/audio
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<double>;

// State shared by all noise in the program. Every sample drawn moves it on, so the bytes of a
// noisy clip depend on all noise made before it: inserting, removing or reordering such clips in
// main changes the later ones as well.
std::uint32_t g_seed = 12345;
// A linear congruential generator that relies on unsigned wrap-around. The low 8 bits, the least
// random ones in such a generator, are dropped, and the other 24 are scaled to -1 up to just below
// 1.
double Noise() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return (g_seed >> 8) / double(1 << 24) * 2 - 1;
}

// The sample count is rounded down: 0.05 s gives 1102 samples, not 1102.5.
Buffer Silence(double seconds) {
    return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0);
}
std::size_t N(const Buffer& b) {
    return b.size();
}
double T(std::size_t i) {
    return double(i) / kRate;
}

// Oscillator with a frequency that may change over time; `shape` maps phase (0..1) to -1..1.
Buffer Tone(double seconds, const std::function<double(double)>& freqAt,
            const std::function<double(double)>& shape) {
    Buffer b = Silence(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < N(b); ++i) {
        b[i] = shape(phase);
        // The phase is summed step by step instead of being computed as frequency times time, so a
        // changing frequency bends the wave without jumps. Wrapping it keeps it in the 0..1 range
        // that the shapes expect.
        phase += freqAt(T(i)) / kRate;
        phase -= std::floor(phase);
    }
    return b;
}
double Sine(double p) {
    return std::sin(2 * kPi * p);
}
double Square(double p) {
    return p < 0.5 ? 1 : -1;
}
double Saw(double p) {
    return 2 * p - 1;
}
double Tri(double p) {
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}
std::function<double(double)> Fixed(double f) {
    return [f](double) { return f; };
}
std::function<double(double)> Sweep(double f0, double f1, double seconds) {
    return [=](double t) { return f0 + (f1 - f0) * std::min(1.0, t / seconds); };
}

Buffer WhiteNoise(double seconds) {
    Buffer b = Silence(seconds);
    for (double& s : b) s = Noise();
    return b;
}

// One-pole low-pass; the cut-off may change over time.
Buffer LowPass(Buffer b, const std::function<double(double)>& cutoffAt) {
    double y = 0;
    for (std::size_t i = 0; i < N(b); ++i) {
        // The share of the distance to the input that the output covers in one sample. A cut-off
        // of 180 Hz gives about 0.05, so fast changes are mostly lost; a higher cut-off brings it
        // closer to 1.
        const double a = 1 - std::exp(-2 * kPi * cutoffAt(T(i)) / kRate);
        y += a * (b[i] - y);
        b[i] = y;
    }
    return b;
}

// Attack, then exponential decay with the given time constant.
Buffer Env(Buffer b, double attack, double decay) {
    for (std::size_t i = 0; i < N(b); ++i) {
        const double t = T(i);
        // An attack or a decay of 0 switches that part off. The decay runs from the start of the
        // clip, not from the end of the attack, and leaves about 37% after one time constant.
        const double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        b[i] *= a * (decay > 0 ? std::exp(-t / decay) : 1.0);
    }
    return b;
}

// Short fades at both ends so that nothing clicks.
Buffer Fade(Buffer b, double seconds = 0.005) {
    // At most half the buffer, so the two ramps never overlap. For an empty or one-sample buffer n
    // is 0 and the loop, with its division by n, does not run. The default of 0.005 s is 110
    // samples.
    const auto n = std::min(N(b) / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = double(i) / n;
        b[i] *= g;
        b[N(b) - 1 - i] *= g;
    }
    return b;
}

Buffer Gain(Buffer b, double g) {
    for (double& s : b) s *= g;
    return b;
}

// The result is as long as the longest part. Sums may go beyond 1, as Write scales the finished
// clip. The parts stand in a braced list, which is evaluated from left to right, so noise in
// several parts is drawn in a fixed order.
Buffer Mix(std::initializer_list<Buffer> parts) {
    Buffer out;
    for (const Buffer& p : parts) {
        if (N(p) > N(out)) out.resize(N(p), 0.0);
        for (std::size_t i = 0; i < N(p); ++i) out[i] += p[i];
    }
    return out;
}

// Places `part` into `into` at `at` seconds, growing it if needed.
void Put(Buffer& into, const Buffer& part, double at) {
    // Adds to what is already there, so overlapping sounds mix. at must not be negative.
    const auto start = static_cast<std::size_t>(at * kRate);
    if (start + N(part) > N(into)) into.resize(start + N(part), 0.0);
    for (std::size_t i = 0; i < N(part); ++i) into[start + i] += part[i];
}

// Joins the parts without any cross-fade, so callers shape the ends of the parts themselves where
// a click would be heard.
Buffer Concat(std::initializer_list<Buffer> parts) {
    Buffer out;
    for (const Buffer& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Makes a buffer loop seamlessly: its tail is cross-faded into its head.
Buffer Loopable(Buffer b, double crossfade) {
    // The result is shorter by the cross-fade: 8.5 s with 0.5 s gives 8.0 s. The buffer must be at
    // least twice as long as the cross-fade.
    const auto n = static_cast<std::size_t>(crossfade * kRate);
    Buffer out(b.begin(), b.end() - static_cast<long>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = double(i) / n;
        // At i = 0 the output is entirely the first sample of the removed tail, which in the
        // source follows the last sample kept. The jump from the end back to the start is
        // therefore as smooth as the original. Over n samples the head then takes over.
        out[i] = out[i] * g + b[N(b) - n + i] * (1 - g);
    }
    return out;
}

// Equal temperament: 0 gives 440 Hz, 12 gives 880 Hz and 3 gives about 523 Hz, a C.
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Buffer Pluck(double freq, double seconds, double decay, double (*shape)(double) = Tri) {
    return Fade(Env(Tone(seconds, Fixed(freq), shape), 0.004, decay));
}

// A voice-like sound: a buzzy source through two resonant bands, with a falling pitch.
Buffer Voice(double f0, double f1, double seconds, double formant1, double formant2) {
    Buffer src = Tone(seconds, Sweep(f0, f1, seconds), Saw);
    // The difference of the two low-passed copies is the band between the formants, so formant2
    // should be the higher one.
    Buffer a = LowPass(src, Fixed(formant1));
    Buffer b = LowPass(src, Fixed(formant2));
    Buffer out = Silence(seconds);
    for (std::size_t i = 0; i < N(out); ++i) {
        const double t = T(i) / seconds;
        // The loudness follows half a sine that is over after five sixths of the clip. A 0.6 s
        // voice peaks at 0.25 s and is silent from 0.5 s on.
        out[i] = (a[i] * 0.7 + (b[i] - a[i]) * 0.5) * std::sin(kPi * std::min(1.0, t * 1.2));
    }
    return Fade(out, 0.01);
}

// Scales the clip so that its loudest sample reaches peak, by default 26214 of 32767. A Gain
// around a whole clip therefore does not change its loudness in the file; gains matter only
// between parts that are mixed. peak must not exceed 1, or samples would not fit in 16 bits.
bool Write(const std::string& dir, const std::string& name, Buffer b, double peak = 0.8) {
    // Not 0, so that a silent or empty buffer does not lead to a division by zero.
    double max = 1e-9;
    for (double s : b) max = std::max(max, std::abs(s));
    std::vector<std::int16_t> pcm(N(b));
    for (std::size_t i = 0; i < N(b); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(b[i] / max * peak * 32767));
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
        return false;
    }
    // Writes the bytes lowest first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 0xff, f);
    };
    auto u16 = [&](std::uint16_t v) {
        std::fputc(v & 0xff, f);
        std::fputc(v >> 8, f);
    };
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::fputs("RIFF", f);
    // The RIFF size counts everything after its own field: 36 bytes of header plus the samples.
    // One second is 22050 samples or 44100 bytes, so 44136 is written here.
    u32(36 + bytes);
    std::fputs("WAVEfmt ", f);
    // The format block: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample. The values depend on each other, so stereo or another sample
    // size means changing several of them.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fputs("data", f);
    u32(bytes);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    const bool ok = std::fclose(f) == 0;
    std::printf("%-28s %6.2f s\n", name.c_str(), double(N(b)) / kRate);
    return ok;
}

// ----- the clips -----

Buffer MenuLoop() {
    // Four bars at 112 bpm: C, Am, F, G, arpeggiated, with a bass line; exactly four bars long.
    const double beat = 60.0 / 112;
    // Semitones from A4, as Note takes them: {3, 7, 10} is C, E, G. The bass values are the roots
    // of the same chords in a lower register.
    const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    const int bass[4] = {-21, -24, -28, -26};
    Buffer out = Silence(16 * beat);
    for (int bar = 0; bar < 4; ++bar) {
        for (int step = 0; step < 8; ++step) {
            // Eight half-beat steps run through the three chord notes, and the last two are an
            // octave higher. Bar 0 plays 3, 7, 10, 3, 7, 10, 15, 19.
            const int n = chords[bar][step % 3] + (step >= 6 ? 12 : 0);
            Put(out, Gain(Pluck(Note(n), beat * 0.6, 0.18), 0.35), (bar * 4 + step * 0.5) * beat);
        }
        for (int b = 0; b < 2; ++b) {
            Put(out, Gain(Pluck(Note(bass[bar]), beat * 1.9, 0.6, Sine), 0.6), (bar * 4 + b * 2) * beat);
        }
        // A short noise tick on the second and fourth beat of each bar.
        Put(out, Gain(Env(LowPass(WhiteNoise(0.05), Fixed(6000)), 0.001, 0.01), 0.2), (bar * 4 + 1) * beat);
        Put(out, Gain(Env(LowPass(WhiteNoise(0.05), Fixed(6000)), 0.001, 0.01), 0.2), (bar * 4 + 3) * beat);
    }
    // The last note starts at beat 15.5 and lasts 0.6 beats, so Put has grown the buffer past beat
    // 16. Cutting it back keeps the loop in time.
    out.resize(static_cast<std::size_t>(16 * beat * kRate));
    return out;
}

Buffer CityAmbience() {
    // A low cut-off removes most of the energy of white noise, hence the gain above 1 for the
    // rumble.
    Buffer rumble = Gain(LowPass(WhiteNoise(8.5), Fixed(180)), 3.0);
    Buffer hiss = Gain(LowPass(WhiteNoise(8.5), Fixed(1500)), 0.15);
    Buffer out = Mix({rumble, hiss});
    // The two horns and the voice lie between 0.5 s and 8.0 s, clear of the parts that Loopable
    // blends, so none is heard twice or cut.
    Put(out, Gain(Fade(Env(Tone(0.35, Fixed(420), Square), 0.02, 0.3), 0.02), 0.04), 2.1);
    Put(out, Gain(Fade(Env(Tone(0.2, Fixed(520), Square), 0.02, 0.2), 0.02), 0.03), 5.6);
    Put(out, Gain(Voice(180, 160, 0.3, 500, 1500), 0.05), 4.0);
    return Loopable(out, 0.5);
}

// The pitch starts at its lowest, 550 Hz, and rises to 1250 Hz, once every 1.25 s. Of the 2.6 s,
// 0.1 s goes into the cross-fade, leaving 2.5 s or exactly two wails. Keep that relation when
// changing the period or the length.
Buffer Siren() {
    // Two slow wails up and down, ending where it began so that it can loop.
    return Loopable(
        Mix({Tone(
            2.6, [](double t) { return 900 + 350 * std::sin(2 * kPi * t / 1.25 - kPi / 2); }, Tri)}),
        0.1);
}

Buffer EngineLoop() {
    // A firing pulse train at 36 Hz with a rough edge, exactly a whole number of cycles long.
    const double f = 36.75;
    // Each cycle is a sharp peak that dies away. Subtracting 0.25 brings its average close to
    // zero, so the pulses carry no constant offset.
    Buffer pulses = Tone(1.0, Fixed(f), [](double p) { return std::exp(-p * 8) * 2 - 0.25; });
    Buffer grit = Gain(LowPass(WhiteNoise(1.0), Fixed(400)), 0.6);
    Buffer out = Mix({LowPass(pulses, Fixed(700)), grit});
    // Swings the loudness between 0.6 and 1.0 twice per firing cycle.
    for (std::size_t i = 0; i < N(out); ++i) out[i] *= 0.8 + 0.2 * std::sin(2 * kPi * f * 2 * T(i));
    return Loopable(out, 0.05);
}

// The cut-off falls as the sound fades, so the boom gets duller: with 3000 it starts at 3060 Hz
// and is near 466 Hz after one second. The added 60 keeps it from reaching zero.
Buffer Explosion(double seconds, double cutoff) {
    Buffer boom = LowPass(Env(WhiteNoise(seconds), 0.005, seconds / 4),
                          [=](double t) { return cutoff * std::exp(-t * 2) + 60; });
    Buffer thump = Env(Tone(seconds, Sweep(90, 30, 0.4), Sine), 0.002, 0.25);
    return Fade(Mix({Gain(boom, 2.5), thump}), 0.02);
}

// The three square tones are not multiples of one another, which gives a clang rather than a
// musical note. The decay times do not depend on seconds, so a longer crash mainly has a longer
// quiet tail.
Buffer Crash(double seconds) {
    Buffer metal = Env(Mix({Tone(seconds, Fixed(1730), Square), Tone(seconds, Fixed(2310), Square),
                            Tone(seconds, Fixed(3170), Square)}),
                       0.001, 0.12);
    Buffer noise = LowPass(Env(WhiteNoise(seconds), 0.001, 0.15), Fixed(3000));
    Buffer thud = Env(Tone(seconds, Sweep(120, 50, 0.2), Sine), 0.001, 0.1);
    return Fade(Mix({Gain(metal, 0.15), Gain(noise, 1.5), thud}), 0.01);
}

// Each note rings on for tail seconds under the following ones, with a softer sine an octave above
// it. The length is the number of notes times step, plus tail: six notes at 0.12 with a tail of
// 0.5 give 1.22 s.
Buffer Arpeggio(std::initializer_list<int> notes, double step, double decay, double tail) {
    Buffer out;
    double at = 0;
    for (int n : notes) {
        Put(out, Pluck(Note(n), step + tail, decay, Square), at);
        Put(out, Gain(Pluck(Note(n + 12), step + tail, decay, Sine), 0.5), at);
        at += step;
    }
    return Fade(out, 0.02);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: citydrive_sfxgen <output folder>\n");
        return 2;
    }
    const std::string d = argv[1];
    bool ok = true;
    // Write stands before "&& ok" so that it still runs after an earlier failure: one unwritable
    // file does not stop the others, but the exit code becomes 1.
    auto w = [&](const char* name, Buffer b) { ok = Write(d, name, std::move(b)) && ok; };

    w("ui_touch.wav", Pluck(1400, 0.06, 0.015, Sine));
    w("menu_loop.wav", MenuLoop());
    w("city_ambience.wav", CityAmbience());
    w("cash.wav", Concat({Pluck(Note(14), 0.07, 0.05, Square), Pluck(Note(19), 0.35, 0.12, Square)}));
    w("level_complete.wav", Arpeggio({3, 7, 10, 15, 10, 15}, 0.12, 0.2, 0.5));
    w("stunt_accept.wav", Fade(Env(Tone(0.5, Sweep(300, 1200, 0.45), Tri), 0.01, 0.3), 0.02));
    w("mission_failed.wav", Arpeggio({5, 1, -3, -8}, 0.22, 0.25, 0.4));
    // Each part starts at the pitch where the one before ended, 330 to 300 to 270 to 200 Hz, so
    // the line sinks in one movement despite the fades.
    w("match_lose.wav", Concat({Fade(Tone(0.35, Sweep(330, 300, 0.35), Square), 0.03),
                                Fade(Tone(0.35, Sweep(300, 270, 0.35), Square), 0.03),
                                Fade(Env(Tone(0.9, Sweep(270, 200, 0.9), Square), 0.01, 0.5), 0.05)}));
    {
        // Beeps at 0, 1 and 2 s, then one an octave higher at 3 s that lasts 0.6 s and so fills
        // the buffer exactly.
        Buffer c = Silence(3.6);
        for (int i = 0; i < 3; ++i) Put(c, Pluck(660, 0.25, 0.08, Square), i * 1.0);
        Put(c, Pluck(1320, 0.6, 0.2, Square), 3.0);
        w("countdown.wav", c);
    }
    w("checkpoint.wav", Concat({Pluck(Note(15), 0.1, 0.08, Sine), Pluck(Note(22), 0.4, 0.15, Sine)}));
    w("cheat_enabled.wav", Arpeggio({0, 4, 7, 12, 16, 19}, 0.06, 0.08, 0.2));
    w("cheat_incorrect.wav", Concat({Fade(Tone(0.15, Fixed(140), Square), 0.01), Silence(0.06),
                                     Fade(Tone(0.3, Fixed(120), Square), 0.01)}));
    w("dial.wav", Fade(Mix({Tone(0.12, Fixed(770), Sine), Tone(0.12, Fixed(1336), Sine)})));
    {
        Buffer ring = Silence(2.2);
        Buffer burst = Fade(Mix({Tone(0.4, Fixed(440), Sine), Tone(0.4, Fixed(480), Sine)}), 0.01);
        // Switches the loudness between 1.0 and 0.2 twenty times a second for the rattle of a
        // bell. The two bursts end at 1.0 s, and the rest of the 2.2 s stays silent as the pause
        // between rings.
        for (std::size_t i = 0; i < N(burst); ++i) burst[i] *= 0.6 + 0.4 * Square(std::fmod(T(i) * 20, 1.0));
        Put(ring, burst, 0.0);
        Put(ring, burst, 0.6);
        w("ring.wav", ring);
    }
    w("door_open.wav",
      Concat({Fade(Env(LowPass(WhiteNoise(0.04), Fixed(4000)), 0.001, 0.01)),
              Fade(Gain(LowPass(Env(WhiteNoise(0.3), 0.05, 0.15), Sweep(300, 1200, 0.3)), 2), 0.02)}));
    w("door_close.wav", Fade(Mix({Env(Tone(0.35, Sweep(110, 60, 0.2), Sine), 0.001, 0.08),
                                  Gain(LowPass(Env(WhiteNoise(0.35), 0.001, 0.04), Fixed(2500)), 0.8)}),
                             0.01));
    w("car_explosion.wav", Explosion(2.4, 3000));
    w("grenade_explosion.wav", Explosion(1.6, 4500));
    w("bike_hit.wav", Crash(0.6));
    w("car_crash.wav", Crash(0.9));
    w("player_dead.wav", Voice(160, 70, 1.0, 600, 1100));
    w("npc_dead_male.wav", Voice(140, 90, 0.6, 700, 1200));
    w("npc_dead_female.wav", Voice(300, 190, 0.55, 900, 2000));
    w("zombie_vocal.wav", Voice(90, 75, 1.1, 400, 900));
    w("police_siren.wav", Siren());
    // After the cross-fade 2.0 s remain, which is 196 whole cycles of the 98 Hz tone, so the
    // blended ends are in phase.
    w("suspension_lift.wav",
      Loopable(Mix({Gain(Tone(2.05, Fixed(98), Saw), 0.4), Gain(LowPass(WhiteNoise(2.05), Fixed(600)), 1.0)}),
               0.05));
    {
        Buffer breath = Silence(1.4);
        for (int i = 0; i < 2; ++i) {
            Buffer b = LowPass(WhiteNoise(0.5), Fixed(1800));
            // Half a sine over the 0.5 s of noise, so each breath swells and dies away to silence.
            // A pause of 0.2 s follows each of the two.
            for (std::size_t k = 0; k < N(b); ++k) b[k] *= std::sin(kPi * T(k) / 0.5);
            Put(breath, b, i * 0.7);
        }
        w("stamina_drain.wav", breath);
    }
    w("wall_hit_1.wav", Fade(Mix({Env(Tone(0.4, Sweep(180, 80, 0.3), Sine), 0.001, 0.1),
                                  Gain(LowPass(Env(WhiteNoise(0.4), 0.001, 0.05), Fixed(1800)), 1.2)}),
                             0.01));
    w("wall_hit_2.wav", Fade(Mix({Env(Tone(0.5, Sweep(140, 60, 0.3), Sine), 0.001, 0.14),
                                  Gain(LowPass(Env(WhiteNoise(0.5), 0.001, 0.07), Fixed(1200)), 1.2)}),
                             0.01));
    // The pitch rises when a passenger enters and falls when one leaves, for both voices.
    w("passenger_male_enter.wav", Voice(130, 170, 0.35, 700, 1300));
    w("passenger_male_leave.wav", Voice(160, 110, 0.4, 650, 1200));
    w("passenger_female_enter.wav", Voice(250, 320, 0.35, 950, 2100));
    w("passenger_female_leave.wav", Voice(300, 220, 0.4, 900, 2000));
    w("horn.wav",
      Fade(Gain(LowPass(Mix({Tone(0.6, Fixed(405), Square), Tone(0.6, Fixed(510), Square)}), Fixed(2500)), 1),
           0.02));
    w("train_horn.wav",
      Fade(LowPass(Mix({Tone(1.5, Fixed(311), Saw), Tone(1.5, Fixed(370), Saw), Tone(1.5, Fixed(466), Saw)}),
                   Fixed(1500)),
           0.08));
    w("engine_loop.wav", EngineLoop());
    // The sine inside the frequency makes the pitch waver by 60 Hz around 900 Hz, about six times
    // a second.
    w("tyre_skid.wav", Fade(Gain(LowPass(Tone(
                                             0.8, [](double t) { return 900 + 60 * std::sin(t * 40); }, Saw),
                                         Fixed(2500)),
                                 1),
                            0.05));
    // The cut-off drops from 8000 to 800 Hz within 0.1 s, so a bright crack turns into a dull tail
    // over the low thump.
    w("gunshot.wav", Fade(Mix({Gain(LowPass(Env(WhiteNoise(0.4), 0.0005, 0.05), Sweep(8000, 800, 0.1)), 2),
                               Env(Tone(0.4, Sweep(150, 50, 0.1), Sine), 0.0005, 0.05)}),
                          0.005));
    w("bullet_impact.wav", Fade(Gain(LowPass(Env(WhiteNoise(0.15), 0.0005, 0.025), Fixed(5000)), 1), 0.003));
    w("footstep.wav", Fade(Mix({Env(Tone(0.12, Sweep(120, 70, 0.05), Sine), 0.001, 0.02),
                                Gain(LowPass(Env(WhiteNoise(0.12), 0.001, 0.015), Fixed(2500)), 0.6)}),
                           0.003));
    // A tyre bursting: a pop, then the air rushing out.
    w("tyre_deflate.wav", Fade(Concat({Gain(LowPass(Env(WhiteNoise(0.08), 0.0005, 0.02), Fixed(6000)), 2),
                                       LowPass(Env(WhiteNoise(1.2), 0.01, 0.5), Sweep(5000, 900, 1.2))}),
                               0.01));
    {
        // A flat tyre's rim thumping on the road, eight slaps a second; loops.
        Buffer flat = Silence(1.0);
        // A slap lasts 0.09 s and the next comes after 0.125 s, so they do not overlap. The last
        // one ends at 0.965 s, inside the buffer, and Put does not lengthen it.
        for (int i = 0; i < 8; ++i)
            Put(flat,
                Mix({Env(Tone(0.09, Sweep(95, 60, 0.09), Sine), 0.001, 0.03),
                     Gain(LowPass(Env(WhiteNoise(0.09), 0.001, 0.02), Fixed(1400)), 0.7)}),
                i * 0.125);
        w("tyre_flat.wav", Loopable(flat, 0.01));
    }
    return ok ? 0 : 1;
}
