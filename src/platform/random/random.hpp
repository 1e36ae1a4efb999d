// The game's one random generator. Seeded, and the same on every platform (no std::
// distributions, whose results differ between standard libraries), so a seed and a script
// always give the same run.
#pragma once
#include <cassert>
#include <cstdint>

namespace st {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) {
        state_ = seed;
        for (int i = 0; i < 4; ++i) s_[i] = splitmix();
    }

    /// A whole number in [min, max): max itself never comes. Answers min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        // Rejection keeps every value equally likely.
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t r;
        do r = next(); while (r >= limit);
        return static_cast<int>(min + static_cast<int64_t>(r % span));
    }

    /// A number in [min, max]: both ends can come.
    float range(float min, float max) { return in_closed_range(static_cast<uint32_t>(next() >> 40), min, max); }

    /// The float range's mapping: 24 random bits onto 2^24 evenly spaced values from min to max,
    /// both ends included (0 gives min, all ones gives max).
    static float in_closed_range(uint32_t bits24, float min, float max) {
        constexpr uint32_t steps = (1u << 24) - 1;
        const double unit = static_cast<double>(bits24 & steps) / steps;
        return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
    }

    uint64_t next() {  // xoshiro256**
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t splitmix() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_ = 0;
    uint64_t s_[4] = {};
};

}  // namespace st
