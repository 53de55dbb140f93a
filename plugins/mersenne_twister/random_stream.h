// One plug-in generator: an MT19937-64 engine and the three draws made from it.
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

#include "plugins/mersenne_twister/mt19937_64.h"

namespace mersenne_twister {

// A new stream starts from the default seed 5489. Seeding an MT19937-64 costs as
// much as many draws, and callers reseed right after adding a generator and often
// seed generators they never draw from, so a seed takes effect at the next draw;
// there the engine starts through the thread's memo of recently twisted seeds.
class RandomStream {
public:
    void Seed(std::uint64_t seed) {
        seed_ = seed;
        seeded_ = false;
    }

    /// Makes the stream behave as a new one: the default seed applies at the next
    /// draw unless Seed comes first. The engine's words are left as they are;
    /// every seeding rewrites all of them.
    void Restart() { Seed(Mt19937_64::DEFAULT_SEED); }

    /// Linear from `min` to `max`; never returns `max` itself when min < max.
    /// With min above max it runs from min down towards max.
    double Uniform(double min, double max) {
        EnsureSeeded();
        return min + (max - min) * engine_.NextUnit();
    }

    double Normal(double mean, double deviation) {
        EnsureSeeded();
        const double radius = std::sqrt(-2.0 * std::log1p(-engine_.NextUnit()));
        const double angle = 2.0 * std::numbers::pi * engine_.NextUnit();
        return mean + deviation * radius * std::cos(angle);
    }

    /// Exponential with mean `mean` (rate 1/mean).
    double Exponencial(double mean) {
        EnsureSeeded();
        return -mean * std::log1p(-engine_.NextUnit());
    }

private:
    void EnsureSeeded() {
        if (!seeded_) {
            engine_.SeedTwisted(seed_, ThreadMemo());
            seeded_ = true;
        }
    }

    // Out of line, so that a start reaches the thread's storage once.
    [[gnu::noinline]] static TwistedSeeds& ThreadMemo() {
        thread_local TwistedSeeds memo;
        return memo;
    }

    Mt19937_64 engine_{Mt19937_64::DeferredSeed{}};
    std::uint64_t seed_ = Mt19937_64::DEFAULT_SEED;
    bool seeded_ = false;
};

}  // namespace mersenne_twister
