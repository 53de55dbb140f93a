#include "noise/distortion.h"

#include <string>

#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"

namespace Pavix {

namespace {

// The failure message is only put together when the lookup fails: a distortion's
// set-up makes a dozen lookups, and building their texts up front costs more
// than the lookups themselves.
template <class Kind>
Kind& ParameterOf(vexaPLY::vPArtifact& artifact, const char* alias) {
    const std::shared_ptr<vexaPLY::vPParameter> found = artifact.SelectParameter(alias);
    if (auto* cast = dynamic_cast<Kind*>(found.get())) {
        return *cast;
    }
    return *vexaPLY::CastObject<Kind>(found, std::string("parameter \"") + alias + "\"");
}

void SetBoth(Float& parameter, float value) {
    parameter.SetValue(value);
    parameter.SetDefaultValue(value);
}

}  // namespace

void Distortion::SetUpTrackDistortion(float start_angle, float end_angle) {
    for (const char* alias : {"frequency", "lacunarity", "persistance"}) {
        ParameterOf<ProceduralFloat>(*this, alias).SetDistribution(PRNGenerator::NONE);
    }
    ParameterOf<ProceduralFloat>(*this, "frequency").SetValue(0.007f);
    ParameterOf<ProceduralFloat>(*this, "lacunarity").SetValue(0.13f);
    ParameterOf<ProceduralFloat>(*this, "persistance").SetValue(0.8f);
    ParameterOf<UnsignedInteger>(*this, "quality").SetValue(1);
    ParameterOf<Integer>(*this, "octaves").SetValue(5);
    for (const char* alias : {"point_x", "point_y", "point_z"}) {
        SetBoth(ParameterOf<Float>(*this, alias), 0.0f);
    }
    SetBoth(ParameterOf<Float>(*this, "start_angle"), start_angle);
    SetBoth(ParameterOf<Float>(*this, "end_angle"), end_angle);
}

void Distortion::Setup() {
    PerlinNoise::Setup();
    const struct {
        const char* alias;
        float value;
    } floats[] = {{"point_x", 0.0f},      {"point_y", 0.0f},     {"point_z", 0.0f},
                  {"start_angle", 45.0f}, {"end_angle", 135.0f}, {"distortion_angle", 0.0f}};
    for (const auto& entry : floats) {
        auto parameter = vexaPLY::Create<Float>(std::string(entry.alias));
        SetBoth(*parameter, entry.value);
        AddParameter(entry.alias, parameter);
    }
}

}  // namespace Pavix
