#include "noise/distortion_generator.h"

#include <string>
#include <typeinfo>
#include <utility>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/vp_object.h"
#include "noise/curvature.h"
#include "noise/distortion.h"
#include "noise/inclination.h"
#include "noise/lib_noise_plugin.h"
#include "noise/parameter_ref.h"
#include "noise/tilt.h"

namespace Pavix {

namespace {

// `resource` as a Distortion, or null. The track piece's three kinds make up nearly
// every run; comparing the exact type answers them without the cast's walk through
// the class hierarchy.
Distortion* AsDistortion(vexaPLY::vPResource* resource) {
    if (resource == nullptr) {
        return nullptr;
    }
    const std::type_info& type = typeid(*resource);
    if (type == typeid(Curvature)) {
        return static_cast<Curvature*>(resource);
    }
    if (type == typeid(Inclination)) {
        return static_cast<Inclination*>(resource);
    }
    if (type == typeid(Tilt)) {
        return static_cast<Tilt*>(resource);
    }
    return dynamic_cast<Distortion*>(resource);
}

}  // namespace

void DistortionGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) {
    auto* distortion = AsDistortion(resource.get());
    std::shared_ptr<PXPoints> points;  // the new point set, made with the noise list
    if (distortion != nullptr) {
        GenerateNoise(*distortion, &points);
    } else {
        // Not a Distortion: a PerlinNoise gets its noise list before the kind test
        // below fails, anything else fails in the Perlin part already.
        PerlinNoiseGenerator::Generate(resource);
        distortion = vexaPLY::CastObject<Distortion>(resource,
                                                     "DistortionGenerator.Generate(): the resource")
                         .get();
    }

    // Held by the artifact throughout: looked up without taking shares of them.
    const Float& point_x = detail::ParameterRef<Float>(*distortion, "point_x");
    const Float& point_y = detail::ParameterRef<Float>(*distortion, "point_y");
    const Float& point_z = detail::ParameterRef<Float>(*distortion, "point_z");
    const Float& start_angle = detail::ParameterRef<Float>(*distortion, "start_angle");
    const Float& end_angle = detail::ParameterRef<Float>(*distortion, "end_angle");
    Float& distortion_angle = detail::ParameterRef<Float>(*distortion, "distortion_angle");

    distortion->points = points ? std::move(points) : std::make_shared<PXPoints>();
    distortion->points->points.emplace(1,
                                       Ovra::Point{static_cast<double>(point_x.GetValue()),
                                                   static_cast<double>(point_y.GetValue()),
                                                   static_cast<double>(point_z.GetValue()), 0.0});

    // The noise list's own handlers, in list order: the same array a copy would be.
    if (!Ovra::LibNoisePlugin::GeneratePointsHeight(distortion->noise->GetModuleHandlers(),
                                                    distortion->points, 1.0f)) {
        throw vexaPLY::Error(
            "DistortionGenerator.Generate(): Não foi possível gerar os pontos solicitados.");
    }
    const float start = start_angle.GetValue();
    const float end = end_angle.GetValue();
    if (start > end) {
        throw vexaPLY::Error(
            "DistortionGenerator.Generate(): Ângulo inicial(start_angle) não pode ser maior que "
            "ângulo final(end_angle).");
    }
    distortion_angle.SetValue(AngleFor(start, end, distortion->points->points->front().height));
}

float DistortionGenerator::AngleFor(float start, float end, double noise_value) {
    const float h = static_cast<float>(noise_value);
    const float half_range = (end - start) * 0.5f;
    return start + half_range * (h + 1.0f);
}

}  // namespace Pavix
