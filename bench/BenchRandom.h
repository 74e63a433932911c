// The data generators' random numbers: a fixed generator (splitmix64), so that every build and every run
// produces the same files.
#pragma once

#include <cstddef>

struct Random
{
    unsigned long long state;
    explicit Random(unsigned long long seed) : state(seed) {}
    unsigned long long Next()
    {
        state += 0x9E3779B97F4A7C15ull;
        unsigned long long z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    // Uniform in [0, 1).
    double Unit() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
};
