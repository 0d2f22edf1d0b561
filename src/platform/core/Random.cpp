#include "platform/core/Random.h"

namespace platform {

namespace {
std::uint64_t g_seed = 12345;
std::uint64_t g_seedCount = 0;
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(12345);
    return gen;
}
// Our own mapping instead of std::uniform_*_distribution, whose results differ between libraries.
std::uint64_t Below(std::mt19937_64& gen, std::uint64_t n) {
    // Rejection sampling for an unbiased draw.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do {
        x = gen();
    } while (x >= limit);
    return x % n;
}
std::uint64_t Below(std::uint64_t n) {
    return Below(Gen(), n);
}
// FNV-1a: the same number for a name on every platform.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Gen().seed(seed);
    g_seed = seed;
    ++g_seedCount;
}

std::uint64_t Random::CurrentSeed() {
    return g_seed;
}

std::uint64_t Random::SeedCount() {
    return g_seedCount;
}

int RandomStream::Index(int n) {
    if (seedCount_ != g_seedCount) {
        gen_.seed(g_seed ^ HashName(name_));
        seedCount_ = g_seedCount;
    }
    return n <= 0 ? 0 : static_cast<int>(Below(gen_, static_cast<std::uint64_t>(n)));
}

int Random::Index(int n) {
    return n <= 0 ? 0 : static_cast<int>(Below(static_cast<std::uint64_t>(n)));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(Below(static_cast<std::uint64_t>(maxExclusive - min)));
}

int Random::OneTo(int n) {
    return n < 1 ? 1 : 1 + Index(n);
}

float Random::value() {
    // 24 random bits over [0, 2^24] so that both ends are reachable.
    return static_cast<float>(Below((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

bool Random::Coin() {
    return (Gen()() >> 63) != 0;
}

std::mt19937_64& Random::Engine() {
    return Gen();
}

}  // namespace platform
