// PerlinNoise: the settings of a Perlin noise as parameters.
#pragma once

#include "noise/procedural_noise.h"

namespace Pavix {

class ProceduralFloat;
class ProceduralInteger;
class UnsignedInteger;
class Integer;

/// Perlin noise settings as parameters (each created with its alias as its name):
///   "frequency"   ProceduralFloat    4.0 in 3.5..4.5, mean 4.0, deviation 0.5, NORMAL
///   "lacunarity"  ProceduralFloat    2.0 in 2.0..2.5, mean 2.0, deviation 0.5, NORMAL
///   "quality"     UnsignedInteger    1 (libnoise's noise quality: 0 fast, 1 standard, 2 best)
///   "octaves"     Integer            10
///   "persistance" ProceduralFloat    0.5 in 0.3..0.7, mean 0.5, deviation 0.2, NORMAL
///   "seed"        ProceduralInteger  666 in 0..2147483647, mean 0, deviation 0, UNIFORM
/// "seed" is the noise's own 32-bit seed, not the artifact's 64-bit seed, from
/// which the generator derives the parameters' seeds.
class PerlinNoise : public ProceduralNoise {
public:
    using ProceduralNoise::ProceduralNoise;

protected:
    void Setup() override;

    /// The parameters SetUpNoise made, owned by the parameter map.
    struct NoiseParameters {
        ProceduralFloat* frequency;
        ProceduralFloat* lacunarity;
        UnsignedInteger* quality;
        Integer* octaves;
        ProceduralFloat* persistance;
        ProceduralInteger* seed;
    };
    /// What Setup does (the base's Setup, then the six parameters in the order
    /// above), answering the parameters it made, so that the Setup of a subclass can
    /// change them without looking them up again.
    NoiseParameters SetUpNoise();
};

}  // namespace Pavix
