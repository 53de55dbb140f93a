#include "noise/perlin_noise.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/procedural_integer.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"
#include "random/prn_generator.h"

namespace Pavix {

namespace {

// Builds a parameter whose value can be drawn later from the given range and distribution. The
// starting value is also stored as the default.
template <class Kind>
std::shared_ptr<Kind> Procedural(std::string_view alias, typename Kind::ValueType value,
                                 typename Kind::ValueType min, typename Kind::ValueType max,
                                 typename Kind::ValueType mean, typename Kind::ValueType deviation,
                                 PRNGenerator::Distribution distribution) {
    auto parameter = vexaPLY::Create<Kind>(alias);
    parameter->SetValue(value);
    parameter->SetDefaultValue(value);
    parameter->SetMinValue(min);
    parameter->SetMaxValue(max);
    parameter->SetMeanValue(mean);
    parameter->SetDeviationValue(deviation);
    parameter->SetDistribution(distribution);
    return parameter;
}

// For settings that are not drawn: no range and no distribution, so the generator copies the value
// as it stands.
template <class Kind>
std::shared_ptr<Kind> Plain(std::string_view alias, typename Kind::ValueType value) {
    auto parameter = vexaPLY::Create<Kind>(alias);
    parameter->SetValue(value);
    parameter->SetDefaultValue(value);
    return parameter;
}

// Adds `parameter` under `alias` and answers it, now held by the artifact's map
// (null if the map refused it, which a Setup adding to an empty map never sees).
template <class Kind>
Kind* Keep(vexaPLY::vPArtifact& artifact, std::string_view alias, std::shared_ptr<Kind> parameter) {
    // Taken before the move below, which may leave `parameter` empty.
    Kind* const made = parameter.get();
    return artifact.AddParameter(alias, std::move(parameter)) ? made : nullptr;
}

}  // namespace

void PerlinNoise::Setup() {
    SetUpNoise();
}

PerlinNoise::NoiseParameters PerlinNoise::SetUpNoise() {
    ProceduralNoise::Setup();
    NoiseParameters made{};
    made.frequency = Keep(*this, "frequency",
                          Procedural<ProceduralFloat>("frequency", 4.0f, 3.5f, 4.5f, 4.0f, 0.5f,
                                                      PRNGenerator::NORMAL));
    made.lacunarity = Keep(*this, "lacunarity",
                           Procedural<ProceduralFloat>("lacunarity", 2.0f, 2.0f, 2.5f, 2.0f, 0.5f,
                                                       PRNGenerator::NORMAL));
    made.quality = Keep(*this, "quality", Plain<UnsignedInteger>("quality", 1));
    made.octaves = Keep(*this, "octaves", Plain<Integer>("octaves", 10));
    made.persistance = Keep(*this, "persistance",
                            Procedural<ProceduralFloat>("persistance", 0.5f, 0.3f, 0.7f, 0.5f, 0.2f,
                                                        PRNGenerator::NORMAL));
    made.seed = Keep(
        *this, "seed",
        Procedural<ProceduralInteger>("seed", 666, 0, 2147483647, 0, 0, PRNGenerator::UNIFORM));
    return made;
}

}  // namespace Pavix
