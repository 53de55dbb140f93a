#include "noise/perlin_noise.h"

#include <cstdint>
#include <string>

#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/procedural_integer.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"

namespace Pavix {

namespace {

template <class Kind>
std::shared_ptr<Kind> Procedural(const std::string& alias, typename Kind::ValueType value,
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

template <class Kind>
std::shared_ptr<Kind> Plain(const std::string& alias, typename Kind::ValueType value) {
    auto parameter = vexaPLY::Create<Kind>(alias);
    parameter->SetValue(value);
    parameter->SetDefaultValue(value);
    return parameter;
}

}  // namespace

void PerlinNoise::Setup() {
    ProceduralNoise::Setup();
    AddParameter("frequency", Procedural<ProceduralFloat>("frequency", 4.0f, 3.5f, 4.5f, 4.0f, 0.5f,
                                                          PRNGenerator::NORMAL));
    AddParameter("lacunarity", Procedural<ProceduralFloat>("lacunarity", 2.0f, 2.0f, 2.5f, 2.0f,
                                                           0.5f, PRNGenerator::NORMAL));
    AddParameter("quality", Plain<UnsignedInteger>("quality", 1));
    AddParameter("octaves", Plain<Integer>("octaves", 10));
    AddParameter("persistance", Procedural<ProceduralFloat>("persistance", 0.5f, 0.3f, 0.7f, 0.5f,
                                                            0.2f, PRNGenerator::NORMAL));
    AddParameter("seed", Procedural<ProceduralInteger>("seed", 666, 0, 2147483647, 0, 0,
                                                       PRNGenerator::UNIFORM));
}

}  // namespace Pavix
