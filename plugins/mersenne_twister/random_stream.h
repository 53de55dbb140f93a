// One plug-in generator: a std::mt19937_64 engine and the three draws made from it.
//
// Every draw is a fixed function of the engine's 53-bit uniforms u in [0, 1)
// (the top 53 bits of an output times 2^-53), so after a reseed the values
// depend only on the seed and on the sequence of draws and their arguments:
//   Uniform(min, max)  = min + (max - min) * u          one output
//   Normal(mean, dev)  = mean + dev * sqrt(-2 ln(1 - u1)) * cos(2 pi u2)
//                        (Box-Muller, cosine branch only)  two outputs
//   Exponencial(mean)  = -mean * ln(1 - u)              one output (inverse transform)
// 1 - u lies in (0, 1], so the logarithms stay finite. No standard-library
// distribution is used: their results differ between library versions.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace mersenne_twister {

// A new stream starts from the default seed 5489. Seeding an MT19937-64 costs as
// much as many draws, and callers reseed right after adding a generator and often
// seed generators they never draw from, so a seed takes effect at the next draw.
class RandomStream {
public:
    static constexpr std::uint64_t DEFAULT_SEED = std::mt19937_64::default_seed;

    void Seed(std::uint64_t seed) {
        seed_ = seed;
        seeded_ = false;
    }

    /// Makes the stream behave as a new one: the default seed applies at the next
    /// draw unless Seed comes first.
    void Restart() { Seed(DEFAULT_SEED); }

    /// Linear from `min` to `max`; never returns `max` itself when min < max.
    /// With min above max it runs from min down towards max.
    double Uniform(double min, double max) { return min + (max - min) * NextUnit(); }

    double Normal(double mean, double deviation) {
        const double radius = std::sqrt(-2.0 * std::log1p(-NextUnit()));
        const double angle = 2.0 * std::numbers::pi * NextUnit();
        return mean + deviation * radius * std::cos(angle);
    }

    /// Exponential with mean `mean` (rate 1/mean).
    double Exponencial(double mean) { return -mean * std::log1p(-NextUnit()); }

private:
    // A uniform double in [0, 1): the top 53 bits of the next output times 2^-53.
    double NextUnit() {
        if (!seeded_) {
            engine_.seed(seed_);
            seeded_ = true;
        }
        return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }

    std::mt19937_64 engine_;
    std::uint64_t seed_ = DEFAULT_SEED;
    bool seeded_ = false;
};

}  // namespace mersenne_twister
