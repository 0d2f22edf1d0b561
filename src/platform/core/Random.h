#pragma once
// The game's seeded random source. One generator per run, so a seed and a fixed step reproduce a run.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace platform {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Integer in [0, n); 0 when n <= 0.
    static int Index(int n);
    // Integer in [min, maxExclusive), like an integer range draw; min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Integer in [1, n] inclusive; 1 when n < 1.
    static int OneTo(int n);
    // Float in [a, b] inclusive.
    static float Range(float a, float b);
    // Float in [0, 1].
    static float value();
    static bool Coin();
    static std::mt19937_64& Engine();
    // The seed given last (12345 until one is given), and how many times one was given.
    static std::uint64_t CurrentSeed();
    static std::uint64_t SeedCount();
};

// A sequence of its own for one subsystem, started from the run's seed and the stream's name: what the
// subsystem draws does not shift the shared sequence (and with it every other system's draws), and a seed
// still reproduces the run. It starts again whenever Random::Seed is called.
class RandomStream {
public:
    explicit RandomStream(std::string_view name) : name_(name) {}
    // Integer in [0, n); 0 when n <= 0.
    int Index(int n);
    // Integer in [1, n] inclusive; 1 when n < 1.
    int OneTo(int n) { return n < 1 ? 1 : 1 + Index(n); }

private:
    std::string name_;
    std::mt19937_64 gen_;
    std::uint64_t seedCount_ = ~0ull;
};

}  // namespace platform
