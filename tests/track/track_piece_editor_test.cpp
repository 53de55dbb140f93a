// The settings component: the 33 settings pushed into the piece's parameters,
// the defaults left alone, and the failures of Setup.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"
#include "mesh/standard_block.h"
#include "noise/curvature.h"
#include "platform/scene/mesh_filter.h"
#include "track/artifact_data_access.h"
#include "track/road_digest.h"
#include "track_fixture.h"

namespace {

using namespace Pavix;
using track_test::TrackScene;
using vexaPLY::Create;

using TrackPieceEditorTest = TrackScene;

// Sets public fields on a piece's editor, runs Setup and reads the result back from the parameters
// of the piece's block, curvature, inclination and tilt artifacts. Parameter is the reading side:
// it goes from artifact name to parameter alias and casts to the class the test names, so a value
// stored under the wrong class fails as well as a wrong value. Setup has to run after the fields
// are set, because the parameters, not the fields, are what gets checked. The failure cases swap
// or remove links in that path and watch where Setup stops.
template <class Kind>
std::shared_ptr<Kind> Parameter(const vexaPLY::vPConcrete& piece, const std::string& artifact,
                                const std::string& alias) {
    // The joined name, such as "tilt.octaves", opens the message of a failed cast and so tells
    // which link broke.
    return vexaPLY::CastObject<Kind>(piece.SelectAbstractArtifact(artifact)->SelectParameter(alias),
                                     artifact + "." + alias);
}

// Equal start and end angles leave the noise no room, and 90 degrees means no bend: the coupling
// point stores the angle minus 90, here 0.
TEST_F(TrackPieceEditorTest, DefaultsGiveAStraightPiece) {
    const auto piece = Create<TrackPiece>();
    TrackPieceEditor& editor = *piece->scene_object->GetComponent<TrackPieceEditor>();
    editor.Setup();
    // Setup finds the access component on its own scene object and keeps it in the artifact field.
    EXPECT_EQ(editor.artifact, piece->scene_object->GetComponent<ArtifactDataAccess>());
    EXPECT_EQ(piece->GetSeed(), 666u);
    EXPECT_EQ(Parameter<Float>(*piece, "block", "width")->GetValue(), 10.0f);
    EXPECT_EQ(Parameter<Float>(*piece, "block", "height")->GetValue(), 3.0f);
    EXPECT_EQ(Parameter<Float>(*piece, "block", "length")->GetValue(), 5.0f);
    // The three distortions use the same aliases, so one loop covers them and the trace names the
    // one that failed.
    for (const char* distortion : {"curvature", "inclination", "tilt"}) {
        SCOPED_TRACE(distortion);
        EXPECT_EQ(Parameter<Float>(*piece, distortion, "start_angle")->GetValue(), 90.0f);
        EXPECT_EQ(Parameter<Float>(*piece, distortion, "end_angle")->GetValue(), 90.0f);
        EXPECT_EQ(Parameter<UnsignedInteger>(*piece, distortion, "quality")->GetValue(), 1u);
        EXPECT_EQ(Parameter<Float>(*piece, distortion, "frequency")->GetValue(), 0.01f);
        EXPECT_EQ(Parameter<Float>(*piece, distortion, "lacunarity")->GetValue(), 0.2f);
        EXPECT_EQ(Parameter<Integer>(*piece, distortion, "octaves")->GetValue(), 3);
        EXPECT_EQ(Parameter<Float>(*piece, distortion, "persistance")->GetValue(), 1.0f);
    }
}

// Each distortion gets numbers of its own, for instance octaves 4, 5 and 6, so that a setting
// pushed into the wrong distortion shows up as a mismatch.
TEST_F(TrackPieceEditorTest, EachDistortionGetsItsOwnSettingsAndDefaultsStay) {
    const auto piece = Create<TrackPiece>();
    TrackPieceEditor& editor = *piece->scene_object->GetComponent<TrackPieceEditor>();
    editor.seed = 7;
    // Point and quality exist once in the editor and are pushed into all three distortions.
    editor.point = {1.5f, 2.5f, 3.5f};
    editor.quality = 2;
    editor.size = {4, 5, 6};
    editor.curvature_angle_range = {80, 100};
    editor.curvature_frequency = 0.1f;
    editor.curvature_lacunarity = 1.1f;
    editor.curvature_octaves = 4;
    editor.curvature_persistance = 0.4f;
    editor.inclination_angle_range = {81, 99};
    editor.inclination_frequency = 0.2f;
    editor.inclination_lacunarity = 1.2f;
    editor.inclination_octaves = 5;
    editor.inclination_persistance = 0.5f;
    editor.tilt_angle_range = {120, 60};  // pushed unchanged; the generator rejects it
    editor.tilt_frequency = 0.3f;
    editor.tilt_lacunarity = 1.3f;
    editor.tilt_octaves = 6;
    editor.tilt_persistance = 0.6f;
    // Read before Setup, so that the later comparison can tell a changed default from a changed
    // value.
    const float start_default =
        Parameter<Float>(*piece, "curvature", "start_angle")->GetDefaultValue();
    editor.Setup();
    editor.Setup();  // a second run leaves the same values

    EXPECT_EQ(piece->GetSeed(), 7u);
    // The size vector maps x to width, y to height and z to length.
    EXPECT_EQ(Parameter<Float>(*piece, "block", "width")->GetValue(), 4.0f);
    EXPECT_EQ(Parameter<Float>(*piece, "block", "height")->GetValue(), 5.0f);
    EXPECT_EQ(Parameter<Float>(*piece, "block", "length")->GetValue(), 6.0f);
    // Setup changes the current value only: length now reads 6 while its default is still 5.
    EXPECT_EQ(Parameter<Float>(*piece, "block", "length")->GetDefaultValue(), 5.0f);
    EXPECT_EQ(Parameter<Float>(*piece, "curvature", "start_angle")->GetDefaultValue(),
              start_default);
    const struct {
        const char* alias;
        float start, end, frequency, lacunarity;
        int octaves;
        float persistance;
    } kCases[] = {{"curvature", 80, 100, 0.1f, 1.1f, 4, 0.4f},
                  {"inclination", 81, 99, 0.2f, 1.2f, 5, 0.5f},
                  {"tilt", 120, 60, 0.3f, 1.3f, 6, 0.6f}};
    // The point and quality are expected to be the same in every pass; the other numbers come from
    // the distortion's own row.
    for (const auto& expected : kCases) {
        SCOPED_TRACE(expected.alias);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "point_x")->GetValue(), 1.5f);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "point_y")->GetValue(), 2.5f);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "point_z")->GetValue(), 3.5f);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "start_angle")->GetValue(),
                  expected.start);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "end_angle")->GetValue(), expected.end);
        EXPECT_EQ(Parameter<UnsignedInteger>(*piece, expected.alias, "quality")->GetValue(), 2u);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "frequency")->GetValue(),
                  expected.frequency);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "lacunarity")->GetValue(),
                  expected.lacunarity);
        EXPECT_EQ(Parameter<Integer>(*piece, expected.alias, "octaves")->GetValue(),
                  expected.octaves);
        EXPECT_EQ(Parameter<Float>(*piece, expected.alias, "persistance")->GetValue(),
                  expected.persistance);
    }
}

// The cases follow Setup's path from the scene object to the piece, then its artifacts, then their
// parameters. Each case repairs the earlier break, so Setup gets further before it throws.
TEST_F(TrackPieceEditorTest, SetupStopsAtTheFirstMissingOrMistypedLink) {
    // No ArtifactDataAccess, or one without a piece.
    const auto lone = platform::GameObject::Create("lone");
    // The object has only the editor at this point. The next call finds an access component whose
    // artifact is still null and fails with the same error.
    EXPECT_THROW(lone->AddComponent<TrackPieceEditor>()->Setup(), vexaPLY::MissingObjectError);
    lone->AddComponent<ArtifactDataAccess>();
    EXPECT_THROW(lone->GetComponent<TrackPieceEditor>()->Setup(), vexaPLY::MissingObjectError);

    // A "block" of another class: the seed is written, then it stops.
    const auto piece = Create<TrackPiece>();
    TrackPieceEditor& editor = *piece->scene_object->GetComponent<TrackPieceEditor>();
    editor.seed = 9;
    piece->RemoveAbstractArtifact("block");
    // A Curvature is a valid artifact, so the piece accepts it under this name; the mismatch comes
    // out only when Setup casts it.
    piece->AddAbstractArtifact("block", Create<Curvature>());
    EXPECT_THROW(editor.Setup(), vexaPLY::InvalidCastError);
    // Setup does not roll back: a call that throws can leave earlier writes, such as the seed, in
    // the piece.
    EXPECT_EQ(piece->GetSeed(), 9u);

    // A missing parameter, and a parameter of another class.
    piece->RemoveAbstractArtifact("block");
    // A proper block lets Setup pass the point where it stopped before and reach the distortions.
    piece->AddAbstractArtifact("block", Create<StandardBlock>());
    const auto tilt = piece->SelectAbstractArtifact("tilt");
    tilt->RemoveParameter("octaves");
    EXPECT_THROW(editor.Setup(), vexaPLY::MissingObjectError);
    EXPECT_EQ(Parameter<Float>(*piece, "curvature", "point_z")->GetValue(), 0.0f);
    // The alias can be found again, but it leads to a Float where an Integer is expected, so the
    // error changes from missing to invalid cast.
    tilt->AddParameter("octaves", Create<Float>(std::string("octaves")));
    EXPECT_THROW(editor.Setup(), vexaPLY::InvalidCastError);
}

// Ending the scene object has to end the piece bound to it, and the piece in turn has to release
// its mesh.
TEST_F(TrackPieceEditorTest, DestroyingTheSceneObjectTerminatesThePiece) {
    const auto piece = Spawn(nullptr);
    // A handle of its own lets the test ask whether the object is live without going through the
    // piece.
    const auto object = piece->scene_object;
    EXPECT_TRUE(object->GetComponent<platform::MeshFilter>()->GetSharedMesh().IsLive());
    platform::Destroy(object);
    engine.RunFrame(0.0f);
    // The local shared pointer keeps the piece's memory valid here, so its block can still be read
    // after the scene object is gone.
    EXPECT_FALSE(object.IsLive());
    // The piece's Terminate ran: its block's meshes are gone too.
    EXPECT_FALSE(BlockOf(*piece).engine_mesh.IsLive());
}

}  // namespace
