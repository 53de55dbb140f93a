// PerlinNoiseGenerator: builds the Perlin noise graph of an artifact from its seed
// and settings.
#pragma once

#include <memory>

#include "noise/procedural_noise_generator.h"

namespace Pavix {

class PerlinNoise;
class PXPoints;

/// The graph it builds, as the artifact's new noise list: a Perlin module, then a
/// TranslatePoint module fed by it (the output) that shifts the position by
/// (1.12315243634, 6.09834589034, 9.80294564474).
class PerlinNoiseGenerator : public ProceduralNoiseGenerator {
public:
    using ProceduralNoiseGenerator::ProceduralNoiseGenerator;

    static constexpr double X_TRANSLATION = 1.12315243634;
    static constexpr double Y_TRANSLATION = 6.09834589034;
    static constexpr double Z_TRANSLATION = 9.80294564474;

    /// For a PerlinNoise (or subclass): a new noise list; new seeds for
    /// "frequency", "lacunarity", "persistance" and "seed", the next four of a seed
    /// generator seeded with the artifact's seed; new values drawn for them by their
    /// distributions; and the Perlin module set from the parameters ("octaves" and
    /// "quality" as they are). Fails with vexaPLY::InvalidCastError, before any
    /// change, for another resource (vexaPLY::MissingObjectError for none), and with
    /// InvalidCastError when a parameter is of another class.
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override;

    void Terminate() override {}

protected:
    void Setup() override {}

    /// Generate on an artifact known to be a PerlinNoise. With `points`, also makes
    /// a new, empty point set there, in one allocation with the new noise list,
    /// for the caller to hand to the artifact.
    static void GenerateNoise(PerlinNoise& artifact, std::shared_ptr<PXPoints>* points = nullptr);
};

}  // namespace Pavix
