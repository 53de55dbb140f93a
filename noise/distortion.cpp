/*
 * Gives a distortion its parameters in layers: the noise settings come first, then a point and
 * three angles, then optionally the values for track pieces. SetUpDistortion returns raw pointers
 * to what it added, so SetUpTrackDistortion can retune those parameters without looking them up by
 * name.
 */
#include "noise/distortion.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"
#include "random/prn_generator.h"

namespace Pavix {

namespace {

// Keeps the current and default values equal.
void SetBoth(Float& parameter, float value) {
    parameter.SetValue(value);
    parameter.SetDefaultValue(value);
}

}  // namespace

void Distortion::Setup() {
    SetUpDistortion();
}

Distortion::DistortionParameters Distortion::SetUpDistortion() {
    DistortionParameters made{};
    made.noise = SetUpNoise();  // PerlinNoise's Setup
    // Pairs an alias and a starting value with the struct member that receives the pointer, so one
    // loop can create, register and record the parameters.
    const struct {
        std::string_view alias;
        float value;
        Float* DistortionParameters::*kept;
    } floats[] = {{"point_x", 0.0f, &DistortionParameters::point_x},
                  {"point_y", 0.0f, &DistortionParameters::point_y},
                  {"point_z", 0.0f, &DistortionParameters::point_z},
                  {"start_angle", 45.0f, &DistortionParameters::start_angle},
                  {"end_angle", 135.0f, &DistortionParameters::end_angle},
                  {"distortion_angle", 0.0f, &DistortionParameters::distortion_angle}};
    for (const auto& entry : floats) {
        auto parameter = vexaPLY::Create<Float>(entry.alias);
        SetBoth(*parameter, entry.value);
        // Taken before the move below, which gives `parameter` away.
        Float* const kept = parameter.get();
        // A Setup adds to an empty map; were it ever refused, nothing is kept.
        made.*entry.kept = AddParameter(entry.alias, std::move(parameter)) ? kept : nullptr;
    }
    return made;
}

// Runs the general setup, then overrides it. Curvature, for example, passes 88 and 92, which
// replace the 45 and 135 set there.
void Distortion::SetUpTrackDistortion(float start_angle, float end_angle) {
    const DistortionParameters made = SetUpDistortion();  // this class's Setup
    for (ProceduralFloat* setting :
         {made.noise.frequency, made.noise.lacunarity, made.noise.persistance}) {
        setting->SetDistribution(PRNGenerator::NONE);
    }
    // The noise settings change through SetValue alone, whereas the positions and angles below
    // also get new defaults.
    made.noise.frequency->SetValue(0.007f);
    made.noise.lacunarity->SetValue(0.13f);
    made.noise.persistance->SetValue(0.8f);
    made.noise.quality->SetValue(1);
    made.noise.octaves->SetValue(5);
    for (Float* position : {made.point_x, made.point_y, made.point_z}) {
        SetBoth(*position, 0.0f);
    }
    SetBoth(*made.start_angle, start_angle);
    SetBoth(*made.end_angle, end_angle);
}

}  // namespace Pavix
