#pragma once
// The game's seeded random source. One generator per run, so a seed and a fixed step reproduce a run.
#include <cstdint>
#include <random>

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
};

}  // namespace platform
