// The track piece generator: its geometry helpers, the worked cases of the piece
// stage (straight, curved, inclined, banked), the coupling stage (placement,
// turn, weld, mesh, renderer, collider), its failures and the golden road.
#include "track/track_piece_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/vp_object.h"
#include "mesh/block.h"
#include "mesh/px_block.h"
#include "platform/math/quaternion.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_collider.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "track/dinamic_track.h"
#include "track/road_digest.h"
#include "track_fixture.h"

namespace {

using namespace Pavix;
using platform::Quaternion;
using platform::Vector3;
using track_test::TrackScene;
using vexaPLY::Create;

// Runs the generator on pieces made from the fixture's template and compares corners, coupling
// points, placement and scene components with values worked out by hand. Tests that need fixed
// angles call SetAngles before Spawn, because Spawn builds its piece from the template and
// generates it at once. Passing an earlier piece to Spawn adds the coupling stage, which places
// the new piece at the end of the earlier one and welds the two. Tests that call Generate
// themselves run the editor's Setup first when the settings matter. Computed positions are
// compared within this tolerance, while repeatability is checked exactly.
constexpr float kTolerance = 1e-4f;
// The bent cases use 100 degrees, which is 10 away from straight, so their expected corners need
// only the functions of 10 degrees.
const float kTan10 = std::tan(10.0f * platform::kDegToRad);
const float kSin10 = std::sin(10.0f * platform::kDegToRad);
const float kCos10 = std::cos(10.0f * platform::kDegToRad);

// Each axis is checked on its own, so the tolerance applies per component and not to the distance.
// Failures report a line in this helper, which is why the loops add a trace.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TrackPieceGeometry, HelpersFollowTheirContracts) {
    const auto generator = Create<TrackPieceGenerator>();
    // The point lies one unit in front of the pivot; a yaw of 90 degrees turns that offset from +z
    // to +x, giving (0,0,1) + (1,0,0).
    ExpectNear(generator->RotatePointAroundPivot({0, 0, 2}, {0, 0, 1}, {0, 90, 0}), {1, 0, 1});

    // Starts at a value that neither call should produce, so an output left unwritten would be
    // noticed.
    Vector3 hit(9, 9, 9);
    // The line runs along +x towards the plane x = 5. The normal faces against it, but both dot
    // products turn negative, so the distance is -5 / -1 = 5.
    EXPECT_TRUE(generator->LinePlaneIntersection(hit, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {5, 0, 0}));
    ExpectNear(hit, {5, 0, 0});
    // A line along y is parallel to this plane. The call reports no hit and also resets the output
    // to zero, so the earlier (5,0,0) does not survive.
    EXPECT_FALSE(generator->LinePlaneIntersection(hit, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 0, 0}));
    EXPECT_TRUE(hit.ExactlyEquals(Vector3::Zero()));

    // The input has length 5, so each component is scaled by 10 / 5 = 2.
    ExpectNear(TrackPieceGenerator::SetVectorLength({0, 3, 4}, 10), {0, 6, 8});
    // A vector this short gives no usable direction; the result is exactly zero instead of a
    // length of 10.
    EXPECT_TRUE(TrackPieceGenerator::SetVectorLength({0, 0, 1e-6f}, 10).ExactlyEquals({}));

    // The first and last points are equal, which shows that the search returns the lowest matching
    // index.
    const std::vector<Vector3> points{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}};
    // Matching allows a tiny difference: 0.000001 still matches, while 0.001 below does not and
    // gives -1.
    EXPECT_EQ(generator->FindPointIndexInArray({1, 2, 3.000001f}, points), 0);
    EXPECT_EQ(generator->FindPointIndexInArray({4, 5, 6}, points), 1);
    EXPECT_EQ(generator->FindPointIndexInArray({4, 5, 6.001f}, points), -1);
    EXPECT_EQ(generator->FindPointIndexInArray({}, {}), -1);
}

using TrackPieceGeneratorTest = TrackScene;

// The piece stage with fixed angles on a 10 × 3 × 5 block: where each front
// corner ends and what the coupling point holds.
TEST_F(TrackPieceGeneratorTest, FrontEndIsCutAndBankedByTheAngles) {
    const float w = 5.0f, h = 1.5f, l = 2.5f;  // half width, half height, half length
    // Curvature and inclination slide the front corners along z only. At curvature 100 the left
    // side moves to 2.5 + 0.882 = 3.382 and the right side to 1.618; at inclination 100 the top
    // moves to 2.764 and the bottom to 2.236. Tilt instead rotates the front end about z and
    // leaves z at 2.5: the upper right corner goes from (5, 1.5) to about (4.664, 2.345).
    const struct {
        const char* name;
        float inclination, curvature, tilt;
        Vector3 ful, fur, fbl, fbr;
    } kCases[] = {
        {"straight", 90, 90, 90, {-w, h, l}, {w, h, l}, {-w, -h, l}, {w, -h, l}},
        {"curvature 100",
         90,
         100,
         90,
         {-w, h, l + w * kTan10},
         {w, h, l - w * kTan10},
         {-w, -h, l + w * kTan10},
         {w, -h, l - w * kTan10}},
        {"inclination 100",
         100,
         90,
         90,
         {-w, h, l + h * kTan10},
         {w, h, l + h * kTan10},
         {-w, -h, l - h * kTan10},
         {w, -h, l - h * kTan10}},
        {"tilt 100",
         90,
         90,
         100,
         {-w * kCos10 - h * kSin10, -w * kSin10 + h * kCos10, l},
         {w * kCos10 - h * kSin10, w * kSin10 + h * kCos10, l},
         {-w * kCos10 + h * kSin10, -w * kSin10 - h * kCos10, l},
         {w * kCos10 + h * kSin10, w * kSin10 - h * kCos10, l}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetAngles(c.inclination, c.curvature, c.tilt);
        const auto piece = Spawn(nullptr);
        const PXBlock& block = BlockOf(*piece);
        ExpectNear(block.front_upper_left, c.ful);
        ExpectNear(block.front_upper_right, c.fur);
        ExpectNear(block.front_bottom_left, c.fbl);
        ExpectNear(block.front_bottom_right, c.fbr);
        // The back end is the block's as created.
        EXPECT_TRUE(block.back_upper_left.ExactlyEquals({-w, h, -l}));
        EXPECT_TRUE(block.back_bottom_right.ExactlyEquals({w, -h, -l}));
        // Entry 0 of the coupling point is the centre of the front end, which no bend moves. Entry
        // 1 holds the bend per axis as angle minus 90, so curvature 100 gives (0, 10, 0).
        ExpectNear(piece->coupling_point->GetPoint(0), {0, 0, l});
        ExpectNear(piece->coupling_point->GetPoint(1),
                   {c.inclination - 90, c.curvature - 90, c.tilt - 90});
        EXPECT_EQ((*piece->coupling_point->points)[0].height, 0.0);
        // The mesh carries the moved corners on the faces that share them.
        const platform::Mesh& mesh =
            *piece->scene_object->GetComponent<platform::MeshFilter>()->GetSharedMesh();
        // Faces do not share vertices, so a corner appears once for each face that meets there.
        // Comparing squared distances with the squared tolerance avoids a square root.
        std::size_t found = 0;
        for (Vector3 v : mesh.GetVertices()) {
            found += (v - c.fbr).SqrMagnitude() < kTolerance * kTolerance ? 1 : 0;
        }
        EXPECT_EQ(found, 3u);  // front, bottom and right faces
    }
}

TEST_F(TrackPieceGeneratorTest, OnlyTheFrontEndsOfTheFacesMove) {
    // All three angles differ from 90, so the cut and the bank are tested in combination.
    SetAngles(97, 84, 103);
    // Generate by hand to read the faces before the mesh clears them.
    const auto piece = Create<TrackPiece>();
    // Generate reads the piece's parameters, not the editor's fields, so Setup has to push them
    // first.
    piece->scene_object->GetComponent<TrackPieceEditor>()->Setup();
    const auto generator = Create<TrackPieceGenerator>();
    generator->Generate(piece);
    const PXBlock& block = BlockOf(*piece);
    EXPECT_FALSE(block.front_face->vertices.has_value());  // generation data cleared
    ExpectNear(block.back_upper_right, {5, 1.5f, -2.5f});
    // The cut keeps the four front corners in one plane through the coupling point.
    const Vector3 c = piece->coupling_point->GetPoint(0);
    // The two diagonals of the front end span its plane, so their cross product is the plane's
    // normal.
    const Vector3 normal = Vector3::Cross(block.front_upper_right - block.front_bottom_left,
                                          block.front_upper_left - block.front_bottom_right);
    // With a unit normal, the dot product is the corner's distance from the plane through the
    // coupling point.
    EXPECT_NEAR(Vector3::Dot(block.front_upper_left - c, normal.Normalized()), 0, kTolerance);
    EXPECT_NEAR(Vector3::Dot(block.front_bottom_right - c, normal.Normalized()), 0, kTolerance);
}

TEST_F(TrackPieceGeneratorTest, AStraightParentPlacesTheChildAtItsEnd) {
    const auto parent = Spawn(nullptr);
    // A parent that is both moved and turned on all three axes exposes any mix-up of local and
    // world space.
    const Quaternion r = Quaternion::Euler(10, 30, 5);
    const Vector3 p(3, 4, 5);
    parent->scene_object->GetTransform().SetPosition(p);
    parent->scene_object->GetTransform().SetRotation(r);

    const auto child = Spawn(parent, 2.0f);
    const platform::Transform& placed = child->scene_object->GetTransform();
    EXPECT_EQ(child->GetParentNode(), nullptr);
    // Spawn links the child under the parent only while generating, so the position and rotation
    // checked below are world values.
    EXPECT_EQ(placed.GetParentPointer(), nullptr);
    EXPECT_TRUE(placed.GetRotation() == r);
    // The centres are 5 apart along the parent's own forward axis: half the parent's length, 2.5,
    // plus half the child's.
    ExpectNear(placed.GetPosition(), p + r * Vector3(0, 0, 5));
    // The weld moves nothing visibly.
    const PXBlock& block = BlockOf(*child);
    ExpectNear(block.back_upper_left, {-5, 1.5f, -2.5f});
    ExpectNear(block.back_upper_right, {5, 1.5f, -2.5f});
    ExpectNear(block.back_bottom_left, {-5, -1.5f, -2.5f});
    ExpectNear(block.back_bottom_right, {5, -1.5f, -2.5f});
}

// Turning the child is not enough to close the joint. The parent's slanted front end is 10 / cos
// 10° = 10.15 wide and the child's back end only 10, so the weld has to move the child's back
// corners.
TEST_F(TrackPieceGeneratorTest, ACurvedParentTurnsTheChildAndWeldsItsBackEnd) {
    SetAngles(90, 100, 90);
    const auto parent = Spawn(nullptr);
    const auto child = Spawn(parent, 2.0f);
    const platform::Transform& placed = child->scene_object->GetTransform();
    ExpectNear(placed.GetForward(), {kSin10, 0, kCos10});
    EXPECT_TRUE(placed.GetRotation() == Quaternion::Euler(0, 10, 0));

    // Corners are stored relative to each piece's own scene object, so they can be compared only
    // after conversion to world space.
    const auto parent_world =
        WorldCornersOf(BlockOf(*parent), parent->scene_object->GetTransform());
    const auto child_world = WorldCornersOf(BlockOf(*child), placed);
    // The corner arrays list the four front corners first and the four back ones after them in
    // matching order, so child entry i + 4 belongs to parent entry i.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(std::string(CORNER_NAMES[i]));
        ExpectNear(child_world[i + 4], parent_world[i]);  // back corner onto front corner
    }
}

TEST_F(TrackPieceGeneratorTest, TheSceneObjectGetsMeshRendererAndCollider) {
    const auto piece = Spawn(nullptr);
    const platform::GameObject& object = *piece->scene_object;
    const auto mesh = object.GetComponent<platform::MeshFilter>()->GetSharedMesh();
    // An assertion that ends the test, because the lines below dereference the mesh.
    ASSERT_TRUE(mesh.IsLive());
    EXPECT_EQ(mesh, BlockOf(*piece).engine_mesh);
    EXPECT_EQ(mesh->GetSubMeshCount(), 6u);
    // Six faces with four vertices of their own each; every face is also a submesh, with one
    // material for each in the default renderer.
    EXPECT_EQ(mesh->GetVertexCount(), 24u);
    EXPECT_EQ(object.GetComponent<platform::MeshCollider>()->shared_mesh, mesh);
    const auto renderer = object.GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(renderer.IsLive());
    ASSERT_EQ(renderer->materials.size(), 6u);
    EXPECT_EQ(renderer->materials[5].GetShader().GetName(), "Standard");

    // A template with its own renderer keeps its materials.
    platform::Material own = platform::Material::FromShaderName("Unlit/Color");
    track_template->AddComponent<platform::MeshRenderer>()->materials = {own};
    const auto styled = Spawn(nullptr);
    const auto kept = styled->scene_object->GetComponent<platform::MeshRenderer>();
    // The single material stays alone although the mesh has six submeshes: an existing renderer is
    // not filled up.
    ASSERT_EQ(kept->materials.size(), 1u);
    EXPECT_EQ(kept->materials[0].GetShader().GetName(), "Unlit/Color");

    // Generating again builds a new mesh and gives the old one back.
    const auto before = platform::Mesh::LiveCount();
    // No new Setup is needed, since the parameters from the first generation are still in the
    // piece.
    Create<TrackPieceGenerator>()->Generate(piece);
    const auto rebuilt = object.GetComponent<platform::MeshFilter>()->GetSharedMesh();
    EXPECT_TRUE(rebuilt.IsLive());
    EXPECT_FALSE(mesh.IsLive());
    EXPECT_EQ(platform::Mesh::LiveCount(), before);
}

TEST_F(TrackPieceGeneratorTest, FailuresAreRaisedWhereTheyHappen) {
    const auto generator = Create<TrackPieceGenerator>();
    EXPECT_THROW(generator->Generate(nullptr), vexaPLY::MissingObjectError);
    const auto other = Create<DinamicTrack>();
    EXPECT_THROW(generator->Generate(other), vexaPLY::InvalidCastError);
    // The block is still empty, so the wrong class was refused before any generation work began.
    EXPECT_FALSE(std::dynamic_pointer_cast<Block>(other->SelectAbstractArtifact("block"))->block);

    // A parent that was never generated: the piece stage is done, the coupling fails.
    const auto parent = Create<TrackPiece>();
    const auto child = Create<TrackPiece>();
    child->scene_object->GetComponent<TrackPieceEditor>()->Setup();
    // The parent link is what makes Generate run the coupling stage after the piece stage.
    child->SetParentNode(parent);
    EXPECT_THROW(generator->Generate(child), vexaPLY::MissingObjectError);
    // A failed coupling does not undo the piece stage: the child keeps the coupling point it was
    // given.
    EXPECT_TRUE(child->coupling_point);

    // A missing distortion angle, and the distortion generator's own refusal.
    const auto piece = Create<TrackPiece>();
    TrackPieceEditor& editor = *piece->scene_object->GetComponent<TrackPieceEditor>();
    // Setup passes the reversed range on unchecked, so the refusal comes from Generate.
    editor.tilt_angle_range = {100, 80};
    editor.Setup();
    // Caught by hand because the message matters too: it has to name the offending parameter.
    try {
        generator->Generate(piece);
        ADD_FAILURE() << "a start angle above the end angle was accepted";
    } catch (const vexaPLY::Error& error) {
        EXPECT_NE(std::string(error.what()).find("start_angle"), std::string::npos);
    }
    // The tilt range is still reversed, so the missing curvature parameter has to be met before
    // the tilt is refused.
    piece->SelectAbstractArtifact("curvature")->RemoveParameter("distortion_angle");
    EXPECT_THROW(generator->Generate(piece), vexaPLY::MissingObjectError);
}

TEST_F(TrackPieceGeneratorTest, EqualSeedsAndSettingsGiveEqualPieces) {
    // These values have real angle ranges, such as 85 to 95 for curvature. With the construction
    // defaults each angle is fixed at 90 and the noise would have no effect.
    ApplyGameTrackPieceValues(TemplateEditor());
    const auto a = Spawn(nullptr, 7.0f);
    const auto b = Spawn(nullptr, 7.0f);
    const auto corners_a = CornersOf(BlockOf(*a));
    const auto corners_b = CornersOf(BlockOf(*b));
    for (std::size_t i = 0; i < 8; ++i) {
        // Exact equality is intended: the same inputs have to repeat the same floats, not merely
        // close ones.
        EXPECT_TRUE(corners_a[i].ExactlyEquals(corners_b[i]));
    }
    EXPECT_TRUE(a->coupling_point->GetPoint(1).ExactlyEquals(b->coupling_point->GetPoint(1)));
    // A different point_z reads the noise elsewhere and has to bend the piece differently;
    // otherwise a generator that ignored the noise would pass the checks above.
    EXPECT_FALSE(a->coupling_point->GetPoint(1).ExactlyEquals(
        Spawn(nullptr, 30.0f)->coupling_point->GetPoint(1)));
}

// The road of the game's template over 50 pieces, as the spawner makes it. A
// change here is a change of the road: update the digests on purpose only.
TEST_F(TrackPieceGeneratorTest, GoldenRoads) {
    ApplyGameTrackPieceValues(TemplateEditor());
    const struct {
        std::uint64_t seed;
        const char* digest;
    } kGolden[] = {
        {666, "0b83c60f705b001a"}, {1, "cba32263ac5bfdb8"}, {20240601, "a3bb0cab7a72c155"}};
    for (const auto& golden : kGolden) {
        RoadDigest digest;
        // Starts null for each seed, so the first piece has no parent and every road begins
        // afresh.
        std::shared_ptr<TrackPiece> previous;
        for (int i = 1; i <= 50; ++i) {
            // The loop index serves as point_z, moving one step through the noise per piece.
            // Replacing the pointer does not end the earlier piece, because its scene object holds
            // it.
            previous = Spawn(previous, static_cast<float>(i), golden.seed);
            digest.Add(*previous);
        }
        EXPECT_EQ(digest.Hex(), golden.digest) << "seed " << golden.seed;
        // Rotations stay unit along the chain of couplings.
        const Quaternion last = previous->scene_object->GetTransform().GetRotation();
        // The dot product of a quaternion with itself is its squared length. Each piece builds its
        // rotation on the one before, so rounding drift would have added up by the fiftieth.
        EXPECT_NEAR(Quaternion::Dot(last, last), 1.0f, 1e-5f);
    }
}

}  // namespace
