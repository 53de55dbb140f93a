#include "noise/perlin_noise_generator.h"

#include <string>
#include <utility>

#include "framework/errors.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/procedural_integer.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"
#include "noise/module_handler.h"
#include "noise/module_kinds.h"
#include "noise/parameter_ref.h"
#include "noise/perlin_noise.h"
#include "noise/px_noise.h"
#include "noise/px_points.h"
#include "random/procedural_float_generator.h"
#include "random/procedural_integer_generator.h"
#include "random/seed_generator.h"

namespace Pavix {

namespace {

using Ovra::LibNoiseModules::ModuleHandler;

}  // namespace

void PerlinNoiseGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) {
    auto* artifact = dynamic_cast<PerlinNoise*>(resource.get());
    if (artifact == nullptr) {
        // Fails with the error that names what is wrong with the resource.
        artifact = vexaPLY::CastObject<PerlinNoise>(resource,
                                                    "PerlinNoiseGenerator.Generate(): the resource")
                       .get();
    }
    GenerateNoise(*artifact);
}

namespace {

// A distortion's new noise list and point set, made together.
struct NoiseAndPoints {
    PXNoise noise;
    PXPoints points;
};

}  // namespace

// With `points` given, the noise list and an empty point set are made in one allocation and the
// set is handed back through it; with null, only the noise list is made. Either way the artifact's
// previous noise is replaced.
void PerlinNoiseGenerator::GenerateNoise(PerlinNoise& artifact, std::shared_ptr<PXPoints>* points) {
    if (points != nullptr) {
        auto both = std::make_shared<NoiseAndPoints>();
        PXPoints* const made = &both->points;
        // Points at the member but shares ownership of the whole pair, so the block lives until
        // both the noise and the points are released.
        artifact.noise = std::shared_ptr<PXNoise>(both, &both->noise);
        *points = std::shared_ptr<PXPoints>(std::move(both), made);
    } else {
        artifact.noise = std::make_shared<PXNoise>();
    }
    artifact.noise->module_handlers.reserve(2);
    // The Perlin handler and then the translate handler, in one allocation; the
    // noise list holds them from here on.
    auto [perlin_handler, translate_handler] =
        ModuleHandler::InstantiatePair<Ovra::LibNoiseModules::Perlin,
                                       Ovra::LibNoiseModules::TranslatePoint>();
    // These references are taken before the handlers are moved into the list. The move passes on
    // ownership and leaves the modules where they are, so the references stay valid for the writes
    // further down.
    auto& perlin = *perlin_handler->PeekModule<Ovra::LibNoiseModules::Perlin>();
    auto& translate = *translate_handler->PeekModule<Ovra::LibNoiseModules::TranslatePoint>();
    ModuleHandler& output = *translate_handler;
    artifact.noise->AddModuleHandler(std::move(perlin_handler));
    translate.x_translation = X_TRANSLATION;
    translate.y_translation = Y_TRANSLATION;
    translate.z_translation = Z_TRANSLATION;
    artifact.noise->AddModuleHandler(std::move(translate_handler));
    // Slot 0 is the translate module's only source.
    output.SetSourceModule(0, perlin);

    // Each setting once as the resource the value tools take (no converted copy
    // per call) and once as its own class.
    std::shared_ptr<vexaPLY::vPResource> frequency_resource =
        vexaPLY::ParameterAs<ProceduralFloat>(artifact, "frequency");
    std::shared_ptr<vexaPLY::vPResource> lacunarity_resource =
        vexaPLY::ParameterAs<ProceduralFloat>(artifact, "lacunarity");
    std::shared_ptr<vexaPLY::vPResource> persistance_resource =
        vexaPLY::ParameterAs<ProceduralFloat>(artifact, "persistance");
    std::shared_ptr<vexaPLY::vPResource> seed_resource =
        vexaPLY::ParameterAs<ProceduralInteger>(artifact, "seed");
    // The casts need no check, because ParameterAs has just found each parameter as that class.
    auto& frequency = static_cast<ProceduralFloat&>(*frequency_resource);
    auto& lacunarity = static_cast<ProceduralFloat&>(*lacunarity_resource);
    auto& persistance = static_cast<ProceduralFloat&>(*persistance_resource);
    auto& seed = static_cast<ProceduralInteger&>(*seed_resource);

    // The seed chain: every drawn setting depends on the artifact's seed alone.
    const auto seeds = vexaPLY::Create<SeedGenerator>();
    seeds->SetSeed(artifact.GetSeed());
    // The order of these four draws is part of the result: swapping two of them would give other
    // settings for the same artifact seed.
    frequency.SetSeed(seeds->Generate()->GetValue());
    lacunarity.SetSeed(seeds->Generate()->GetValue());
    persistance.SetSeed(seeds->Generate()->GetValue());
    // Seeds the draw of the "seed" parameter; the noise's own seed is the value drawn from it
    // below.
    seed.SetSeed(seeds->Generate()->GetValue());

    const auto floats = vexaPLY::Create<ProceduralFloatGenerator>();
    floats->Generate(frequency_resource);
    floats->Generate(lacunarity_resource);
    floats->Generate(persistance_resource);
    vexaPLY::Create<ProceduralIntegerGenerator>()->Generate(seed_resource);

    // Read only after the draws above, which change the same parameter objects these references
    // name.
    perlin.frequency = static_cast<double>(frequency.GetValue());
    perlin.lacunarity = static_cast<double>(lacunarity.GetValue());
    perlin.persistance = static_cast<double>(persistance.GetValue());
    perlin.seed = seed.GetValue();
    // Octaves and quality are taken as set, without a draw; an untouched artifact gives 10 octaves
    // here, replacing the record's default of 6.
    perlin.octaves = detail::ParameterRef<Integer>(artifact, "octaves").GetValue();
    perlin.noise_quality = detail::ParameterRef<UnsignedInteger>(artifact, "quality").GetValue();
}

}  // namespace Pavix
