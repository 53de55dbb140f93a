#include "noise/distortion.h"

#include <string>

#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"

namespace Pavix {

namespace {

void SetBoth(Float& parameter, float value) {
    parameter.SetValue(value);
    parameter.SetDefaultValue(value);
}

}  // namespace

void Distortion::SetUpTrackDistortion(float start_angle, float end_angle) {
    for (const char* alias : {"frequency", "lacunarity", "persistance"}) {
        vexaPLY::ParameterAs<ProceduralFloat>(*this, alias)->SetDistribution(PRNGenerator::NONE);
    }
    vexaPLY::ParameterAs<ProceduralFloat>(*this, "frequency")->SetValue(0.007f);
    vexaPLY::ParameterAs<ProceduralFloat>(*this, "lacunarity")->SetValue(0.13f);
    vexaPLY::ParameterAs<ProceduralFloat>(*this, "persistance")->SetValue(0.8f);
    vexaPLY::ParameterAs<UnsignedInteger>(*this, "quality")->SetValue(1);
    vexaPLY::ParameterAs<Integer>(*this, "octaves")->SetValue(5);
    for (const char* alias : {"point_x", "point_y", "point_z"}) {
        SetBoth(*vexaPLY::ParameterAs<Float>(*this, alias), 0.0f);
    }
    SetBoth(*vexaPLY::ParameterAs<Float>(*this, "start_angle"), start_angle);
    SetBoth(*vexaPLY::ParameterAs<Float>(*this, "end_angle"), end_angle);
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
