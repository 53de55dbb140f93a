// The noise and distortion artifacts and their generators: parameters, the graph
// built from the seed chain, the angle mapping and the two failures.
#include <gtest/gtest.h>
#include <libnoise/noise.h>

#include <memory>
#include <string>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/procedural_integer.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"
#include "noise/curvature.h"
#include "noise/distortion_generator.h"
#include "noise/inclination.h"
#include "noise/module_kinds.h"
#include "noise/tilt.h"
#include "random/prn_generator.h"

namespace {

using namespace Pavix;
using Ovra::LibNoiseModules::Perlin;
using Ovra::LibNoiseModules::TranslatePoint;
using vexaPLY::Create;

// Finds a parameter by alias and casts it to the kind the caller names. The pointer refers to the
// artifact's own parameter, so SetValue through it changes what the next Generate uses.
template <class Kind>
std::shared_ptr<Kind> Parameter(const vexaPLY::vPArtifact& artifact, const std::string& alias) {
    return vexaPLY::CastObject<Kind>(artifact.SelectParameter(alias), alias);
}

float Angle(const Distortion& distortion) {
    return Parameter<Float>(distortion, "distortion_angle")->GetValue();
}

// The noise the generated graph of `distortion` gives at its sample position,
// computed with libnoise directly from the artifact's current settings.
double DirectNoise(const Distortion& distortion) {
    // The settings are read at the moment of the call. Generate draws the seed, so a comparison is
    // meaningful only after the run and before a setting is changed again.
    noise::module::Perlin perlin;
    perlin.SetFrequency(Parameter<ProceduralFloat>(distortion, "frequency")->GetValue());
    perlin.SetLacunarity(Parameter<ProceduralFloat>(distortion, "lacunarity")->GetValue());
    perlin.SetPersistence(Parameter<ProceduralFloat>(distortion, "persistance")->GetValue());
    perlin.SetOctaveCount(Parameter<Integer>(distortion, "octaves")->GetValue());
    // The parameter holds a plain number, which is cast to libnoise's enumeration; 1 is its
    // standard quality.
    perlin.SetNoiseQuality(static_cast<noise::NoiseQuality>(
        Parameter<UnsignedInteger>(distortion, "quality")->GetValue()));
    perlin.SetSeed(Parameter<ProceduralInteger>(distortion, "seed")->GetValue());
    noise::module::TranslatePoint translate;
    // These offsets must be the ones the generator puts into its graph, otherwise each comparison
    // with this function fails.
    translate.SetTranslation(1.12315243634, 6.09834589034, 9.80294564474);
    // libnoise keeps a pointer to the source module and does not copy it, so perlin has to live as
    // long as translate is evaluated.
    translate.SetSourceModule(0, perlin);
    return translate.GetValue(Parameter<Float>(distortion, "point_x")->GetValue(),
                              Parameter<Float>(distortion, "point_y")->GetValue(),
                              Parameter<Float>(distortion, "point_z")->GetValue());
}

TEST(DistortionArtifacts, TrackDistortionsHoldTheirSettings) {
    const auto curvature = Create<Curvature>();
    const auto frequency = Parameter<ProceduralFloat>(*curvature, "frequency");
    EXPECT_EQ(frequency->GetValue(), 0.007f);
    // With distribution NONE a run leaves the value alone, which keeps the frequency at 0.007 for
    // each seed.
    EXPECT_EQ(frequency->GetDistribution(), PRNGenerator::NONE);
    EXPECT_EQ(*frequency->GetName(), "frequency");
    EXPECT_EQ(Parameter<ProceduralFloat>(*curvature, "lacunarity")->GetValue(), 0.13f);
    EXPECT_EQ(Parameter<ProceduralFloat>(*curvature, "persistance")->GetValue(), 0.8f);
    EXPECT_EQ(Parameter<ProceduralFloat>(*curvature, "persistance")->GetDistribution(),
              PRNGenerator::NONE);
    EXPECT_EQ(Parameter<UnsignedInteger>(*curvature, "quality")->GetValue(), 1u);
    EXPECT_EQ(Parameter<Integer>(*curvature, "octaves")->GetValue(), 5);
    // The current value and the default are separate: curvature works with 5 octaves, but
    // resetting the parameter would give 10.
    EXPECT_EQ(Parameter<Integer>(*curvature, "octaves")->GetDefaultValue(), 10);
    const auto seed = Parameter<ProceduralInteger>(*curvature, "seed");
    EXPECT_EQ(seed->GetValue(), 666);
    // The seed is the setting that a run draws anew, uniformly from 0 up to the largest 32-bit
    // signed integer. The 666 is just the value before the first run.
    EXPECT_EQ(seed->GetDistribution(), PRNGenerator::UNIFORM);
    EXPECT_EQ(seed->GetMinValue(), 0);
    EXPECT_EQ(seed->GetMaxValue(), 2147483647);
    for (const char* alias : {"point_x", "point_y", "point_z", "distortion_angle"}) {
        EXPECT_EQ(Parameter<Float>(*curvature, alias)->GetValue(), 0.0f) << alias;
    }
    EXPECT_EQ(Parameter<Float>(*curvature, "start_angle")->GetValue(), 88.0f);
    EXPECT_EQ(Parameter<Float>(*curvature, "end_angle")->GetDefaultValue(), 92.0f);
    // Creating the artifact builds neither graph nor samples; both pointers stay null until a
    // generator runs.
    EXPECT_EQ(curvature->noise, nullptr);
    EXPECT_EQ(curvature->points, nullptr);

    // The reset goes to the default of 4 and not to the 0.007 that the curvature was created with.
    frequency->SetToDefault();
    EXPECT_EQ(frequency->GetValue(), 4.0f);

    // Both kinds allow a tenth of a degree to either side of 90, against two degrees for the
    // curvature.
    for (const auto& narrow : {std::shared_ptr<Distortion>(Create<Inclination>()),
                               std::shared_ptr<Distortion>(Create<Tilt>())}) {
        EXPECT_EQ(Parameter<Float>(*narrow, "start_angle")->GetValue(), 89.9f);
        EXPECT_EQ(Parameter<Float>(*narrow, "end_angle")->GetValue(), 90.1f);
        EXPECT_EQ(Parameter<Integer>(*narrow, "octaves")->GetValue(), 5);
    }
    const auto plain = Create<Distortion>();
    // The plain kind spans 90 degrees and draws its frequency from a normal distribution, so
    // unlike a curvature its settings vary with the seed.
    EXPECT_EQ(Parameter<Float>(*plain, "start_angle")->GetValue(), 45.0f);
    EXPECT_EQ(Parameter<Float>(*plain, "end_angle")->GetValue(), 135.0f);
    EXPECT_EQ(Parameter<ProceduralFloat>(*plain, "frequency")->GetDistribution(),
              PRNGenerator::NORMAL);

    const auto perlin = Create<PerlinNoise>();
    EXPECT_EQ(Parameter<ProceduralFloat>(*perlin, "persistance")->GetMinValue(), 0.3f);
    EXPECT_EQ(Parameter<ProceduralFloat>(*perlin, "persistance")->GetDeviationValue(), 0.2f);
    // A Perlin noise has no sample position, and asking for an unknown alias gives null instead of
    // an error.
    EXPECT_EQ(perlin->SelectParameter("point_x"), nullptr) << "only the six noise settings";
}

TEST(DistortionAngle, MapsTheNoiseLinearlyOntoTheRangeWithoutClamping) {
    // The angle is start + (end - start) / 2 * (noise + 1). For 88..92 a noise of 0.5 gives 88 + 2
    // * 1.5 = 91, and a noise of 2 gives 94, beyond the end. With equal bounds the factor is zero
    // and the noise drops out.
    const struct {
        float start, end;
        double noise;
        float angle;
    } cases[] = {
        {88.0f, 92.0f, 0.0, 90.0f},   {88.0f, 92.0f, -1.0, 88.0f}, {88.0f, 92.0f, 1.0, 92.0f},
        {88.0f, 92.0f, 0.5, 91.0f},   {88.0f, 92.0f, 2.0, 94.0f},  {90.0f, 90.0f, 0.731, 90.0f},
        {45.0f, 135.0f, -0.5, 67.5f},
    };
    for (const auto& c : cases) {
        // Compared exactly, without a tolerance: the expected angles are all values a float can
        // hold.
        EXPECT_EQ(DistortionGenerator::AngleFor(c.start, c.end, c.noise), c.angle)
            << c.start << ".." << c.end << " at " << c.noise;
    }
}

TEST(DistortionGenerator, AngleIsLibnoiseAtTheSamplePositionMappedInFloat) {
    const auto curvature = Create<Curvature>();
    // A fixed seed makes the drawn noise seed, and with it the whole graph, repeatable.
    curvature->SetSeed(0x5eed5eed12345678ULL);
    Parameter<Float>(*curvature, "point_z")->SetValue(137.0f);
    Create<DistortionGenerator>()->Generate(curvature);

    // The graph: a Perlin module with the settings as they are, then the translation.
    ASSERT_NE(curvature->noise, nullptr);
    const auto handlers = curvature->noise->GetModuleHandlersAsArray();
    // The order matters: the Perlin module is handler 0 and the translation that reads from it is
    // handler 1.
    ASSERT_EQ(handlers.size(), 2u);
    const auto perlin = handlers[0]->GetModule<Perlin>();
    const auto translate = handlers[1]->GetModule<TranslatePoint>();
    ASSERT_TRUE(perlin && translate);
    EXPECT_EQ(perlin->octaves, 5);
    EXPECT_EQ(perlin->noise_quality, 1u);
    // The setting is a float widened to double, which is not the same number as the double 0.007,
    // so the expected value takes the same route.
    EXPECT_EQ(perlin->frequency, static_cast<double>(0.007f));
    // The module has the seed that the parameter holds after the run, so the drawing comes before
    // the graph is built.
    EXPECT_EQ(perlin->seed, Parameter<ProceduralInteger>(*curvature, "seed")->GetValue());
    EXPECT_EQ(translate->z_translation, 9.80294564474);
    // Input 0 of the translation is linked to the Perlin module by its id; without this link the
    // translation would have no noise to shift.
    EXPECT_EQ(handlers[1]->GetSourceModulesAsArray(),
              std::vector<Ovra::LinkedModule>{Ovra::LinkedModule(0, perlin->header.id)});

    // The noise is narrowed to float before the mapping, and the expected value must lose the same
    // digits or the exact comparisons below would fail.
    const float h = static_cast<float>(DirectNoise(*curvature));
    ASSERT_NE(curvature->points, nullptr);
    ASSERT_EQ(curvature->points->points->size(), 1u);
    // The height is stored as a double but holds the already narrowed noise, while the position of
    // 137 is exact in both types.
    EXPECT_EQ(curvature->points->points->front().height, static_cast<double>(h));
    EXPECT_EQ(curvature->points->points->front().z, 137.0);
    // Written in float arithmetic and in this order of operations, because another order could
    // round differently in the last digit.
    EXPECT_EQ(Angle(*curvature), 88.0f + ((92.0f - 88.0f) * 0.5f) * (h + 1.0f));
}

TEST(DistortionGenerator, AngleIsAFunctionOfSeedAndSettings) {
    const auto generator = Create<DistortionGenerator>();
    // Each call makes a new artifact but they all share one generator, so anything the generator
    // remembered from an earlier run would show up as a different angle.
    const auto run = [&](std::uint64_t seed) {
        const auto curvature = Create<Curvature>();
        curvature->SetSeed(seed);
        Parameter<Float>(*curvature, "point_z")->SetValue(40.0f);
        generator->Generate(curvature);
        return curvature;
    };
    const auto first = run(7);
    const float angle = Angle(*first);
    // A second run draws from the artifact's seed again and does not continue from where the first
    // one stopped.
    generator->Generate(first);
    EXPECT_EQ(Angle(*first), angle) << "the same artifact again";
    const auto twin = run(7);
    EXPECT_EQ(Angle(*twin), angle) << "another artifact, same seed and settings";
    EXPECT_EQ(Parameter<ProceduralInteger>(*twin, "seed")->GetValue(),
              Parameter<ProceduralInteger>(*first, "seed")->GetValue());
    // Without this check the equal seeds above could simply be two untouched starting values.
    EXPECT_NE(Parameter<ProceduralInteger>(*first, "seed")->GetValue(), 666) << "seed drawn";
    EXPECT_EQ(Parameter<ProceduralFloat>(*first, "frequency")->GetValue(), 0.007f)
        << "a setting with distribution NONE keeps its value";

    const auto other = run(8);
    EXPECT_NE(Parameter<ProceduralInteger>(*other, "seed")->GetValue(),
              Parameter<ProceduralInteger>(*first, "seed")->GetValue());
    // The frequency and the other settings checked as NONE do not change, so the new angle comes
    // from the different noise seed.
    EXPECT_NE(Angle(*other), angle);

    // Equal bounds give that angle whatever the noise.
    Parameter<Float>(*first, "start_angle")->SetValue(90.0f);
    Parameter<Float>(*first, "end_angle")->SetValue(90.0f);
    // Here start equals end, which is accepted; the mapping gives 90 + 0 * (h + 1) = 90.
    generator->Generate(first);
    EXPECT_EQ(Angle(*first), 90.0f);
}

TEST(DistortionGenerator, FailuresKeepTheAngleAndWhatTheRunAlreadyDid) {
    const auto generator = Create<DistortionGenerator>();
    const auto curvature = Create<Curvature>();
    // A marker outside the range from 88 to 92, so any angle written by a failing run would be
    // noticed.
    Parameter<Float>(*curvature, "distortion_angle")->SetValue(12.5f);
    Parameter<Float>(*curvature, "start_angle")->SetValue(92.0f);
    Parameter<Float>(*curvature, "end_angle")->SetValue(88.0f);
    // Moves the sample position, so the point found after the failure can be recognised as one
    // taken in this run.
    Parameter<Float>(*curvature, "point_x")->SetValue(3.0f);
    try {
        generator->Generate(curvature);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot catch it by mistake.
        FAIL() << "a start above the end must fail";
    } catch (const vexaPLY::Error& error) {
        // The whole text is compared byte for byte, accents included, so both the wording and the
        // encoding of the message are fixed by this test.
        EXPECT_STREQ(error.what(),
                     "DistortionGenerator.Generate(): Ângulo inicial(start_angle) não pode ser "
                     "maior que ângulo final(end_angle).");
    }
    EXPECT_EQ(Angle(*curvature), 12.5f);
    ASSERT_NE(curvature->points, nullptr) << "the sample was taken before the test";
    EXPECT_EQ(curvature->points->points->front().x, 3.0);
    // The failed run has already drawn the seed and the draw is not undone, which is why the
    // direct calculation from the current settings still matches.
    EXPECT_EQ(curvature->points->points->front().height,
              static_cast<double>(static_cast<float>(DirectNoise(*curvature))));

    // The range is made valid again first, so the zero octaves are the one remaining reason to
    // fail and the second message can be told from the first.
    Parameter<Float>(*curvature, "start_angle")->SetValue(88.0f);
    Parameter<Integer>(*curvature, "octaves")->SetValue(0);  // no Perlin noise has 0 octaves
    try {
        generator->Generate(curvature);
        FAIL() << "a graph the plug-in refuses must fail";
    } catch (const vexaPLY::Error& error) {
        EXPECT_STREQ(error.what(),
                     "DistortionGenerator.Generate(): Não foi possível gerar os pontos "
                     "solicitados.");
    }
    // The marker has survived both failures: the angle is written only after the sample was taken
    // and the range was accepted.
    EXPECT_EQ(Angle(*curvature), 12.5f);
}

TEST(NoiseGenerators, AcceptOnlyTheirKinds) {
    // A parameter is an object that Generate can be handed but not a noise, so it fails the cast.
    // A null pointer is told apart from it by another error type.
    const auto parameter = Create<Float>(std::string("width"));
    EXPECT_THROW(Create<PerlinNoiseGenerator>()->Generate(parameter), vexaPLY::InvalidCastError);
    EXPECT_THROW(Create<PerlinNoiseGenerator>()->Generate(nullptr), vexaPLY::MissingObjectError);
    EXPECT_THROW(Create<DistortionGenerator>()->Generate(parameter), vexaPLY::InvalidCastError);
    EXPECT_THROW(Create<DistortionGenerator>()->Generate(nullptr), vexaPLY::MissingObjectError);

    // A plain Distortion is generated like the track's three kinds.
    const auto plain = Create<Distortion>();
    Create<DistortionGenerator>()->Generate(plain);
    const float angle = Parameter<Float>(*plain, "distortion_angle")->GetValue();
    // The mapping does not clamp, so an angle strictly inside the range means that the noise
    // itself lay between -1 and 1.
    EXPECT_GT(angle, 45.0f);
    EXPECT_LT(angle, 135.0f);
    ASSERT_NE(plain->points, nullptr);

    // The distortion's own test comes after the Perlin part.
    const auto perlin = Create<PerlinNoise>();
    // The generator first does the Perlin part and then asks for a distortion. The exception
    // therefore leaves a finished noise graph in the artifact, which the next check looks for.
    EXPECT_THROW(Create<DistortionGenerator>()->Generate(perlin), vexaPLY::InvalidCastError);
    EXPECT_NE(perlin->noise, nullptr);

    const auto curvature = Create<Curvature>();
    // This generator accepts the curvature but builds no graph, so the noise pointer is still null
    // afterwards.
    Create<ProceduralNoiseGenerator>()->Generate(curvature);
    EXPECT_EQ(curvature->noise, nullptr);

    // A Perlin noise drawn by its NORMAL settings stays inside their bounds.
    perlin->SetSeed(99);
    Create<PerlinNoiseGenerator>()->Generate(perlin);
    const float frequency = Parameter<ProceduralFloat>(*perlin, "frequency")->GetValue();
    // The frequency is drawn around its default of 4 and must end within half a unit of it. A
    // normal distribution has no limits of its own, so the bounds have to be enforced by the draw.
    EXPECT_GE(frequency, 3.5f);
    EXPECT_LE(frequency, 4.5f);
    // A plain Perlin noise uses 10 octaves, not the 5 of the track's distortions, and its Perlin
    // module is again the first handler.
    EXPECT_EQ(perlin->noise->GetModuleHandlers()[0]->GetModule<Perlin>()->octaves, 10);
}

}  // namespace
