// The scenery beside the road: where it stands follows from the seed and each
// piece's sample position alone, it goes with its piece, and it never comes
// near the car's trigger volume.
#include "game/roadside_scenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "game/day_cycle.h"
#include "game/ima_dumb_car.h"
#include "game/scenes/game_scenes.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/services/ad_service.h"
#include "tests/game/game_test_support.h"
#include "track/track_piece_editor.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Matrix4x4;
using platform::Vector3;
using Instance = platform::gfx::InstancedMeshRenderer::Instance;

// Checks the placement as a plain function, without an engine. Zero spots a side is a valid layout
// and gives an empty list.
TEST(RoadsideSceneryPlacement, SpotsStandBesideThePieceOnBothSides) {
    const struct {
        int spots_per_side;
        Vector3 road_size;
    } kCases[] = {{0, {10, 3, 50}}, {1, {10, 3, 50}}, {2, {10, 3, 50}}, {5, {6, 2, 20}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.spots_per_side);
        game::SceneryLayout layout;
        layout.spots_per_side = c.spots_per_side;
        layout.road_size = c.road_size;
        const auto spots = game::PlaceRoadsideScenery(666, 3.0f, layout);
        ASSERT_EQ(spots.size(), static_cast<std::size_t>(2 * c.spots_per_side));
        int left = 0;
        // The loop body divides by the spots per side, which is harmless for the row with 0
        // because its list is empty. For 5 spots on a 20 long piece the limit for z is 10 - 0.2 *
        // 20 / 5 = 9.2; for 2 on a 50 long one it is 20.
        for (const game::ScenerySpot& spot : spots) {
            EXPECT_GT(std::abs(spot.foot.x), c.road_size.x * 0.5f) << "on the road";
            // The road is a box around the piece's origin, so half its height is its top: 1.5 for
            // a height of 3.
            EXPECT_FLOAT_EQ(spot.foot.y, c.road_size.y * 0.5f);
            // Clear of the piece's ends, which the weld and the cut move.
            EXPECT_LT(
                std::abs(spot.foot.z),
                c.road_size.z * 0.5f - 0.2f * c.road_size.z / static_cast<float>(c.spots_per_side));
            left += spot.foot.x < 0.0f ? 1 : 0;
        }
        // The total is already known to be twice this and no spot has x = 0, so the same number
        // stands on the right.
        EXPECT_EQ(left, c.spots_per_side);
    }
}

// Each layout spoils a single field and keeps the defaults elsewhere, so one missing check can't
// hide behind another. The first is just one over the limit.
TEST(RoadsideSceneryPlacement, BadLayoutsAreRefused) {
    game::SceneryLayout too_many;
    too_many.spots_per_side = game::SceneryLayout::MOST_SPOTS_PER_SIDE + 1;
    game::SceneryLayout negative;
    negative.spots_per_side = -1;
    game::SceneryLayout no_length;
    no_length.road_size.z = 0.0f;
    game::SceneryLayout not_a_number;
    not_a_number.road_size.x = std::nanf("");
    for (const game::SceneryLayout& layout : {too_many, negative, no_length, not_a_number})
        EXPECT_THROW(game::PlaceRoadsideScenery(666, 1.0f, layout), std::invalid_argument);
}

// FNV-1a over the bits of every part's placements, in the pieces' order along the road.
class Digest {
public:
    // Takes the bytes from the lowest up by shifting, so the result doesn't depend on the
    // machine's byte order. The product wraps at 64 bits, as the hash needs.
    void Add(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= (value >> (8 * byte)) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    // Hashes the bits and not the values, so the smallest change in a placement shows, even 0.0
    // against -0.0. Each 32-bit pattern is widened and goes in as eight bytes, the upper four
    // zero.
    void Add(const Instance& instance) {
        for (const float f : instance.placement.m)
            Add(std::bit_cast<std::uint32_t>(f));
        // Red alone stands for the tint here; the test that compares copies one by one checks the
        // whole tint.
        Add(std::bit_cast<std::uint32_t>(instance.tint.r));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

/// The game scene with the autopilot, as Play leaves it.
class SceneryRun {
public:
    // Loads the scene but runs no frame, so a test chooses its own step. The road and the
    // autopilot go into the options before registration, since the scene is built from them on
    // loading.
    explicit SceneryRun(std::uint64_t seed) {
        platform::InstallAdvertising(nullptr);
        game::scenes::GameSceneOptions options;
        options.road = game::RoadOfSeed(seed);
        options.autopilot = true;
        game::scenes::RegisterGameScenes(world_.engine.GetSceneManager(), options);
        world_.engine.GetSceneManager().LoadSceneNow("Game");
        world_.engine.GetTime().SetTimeScale(1.0f);
    }
    platform::Engine& Engine() { return world_.engine; }

    /// The scenery of every live piece, by the piece's sample position.
    std::map<float, Handle<game::RoadsideScenery>> PiecesAlongTheRoad() {
        // The map sorts by position, so a walk over it follows the road whatever order the engine
        // lists the components in. The handles are good for the current frame's pieces; after more
        // driving, ask again.
        std::map<float, Handle<game::RoadsideScenery>> pieces;
        for (const auto& scenery : world_.engine.FindComponents<game::RoadsideScenery>())
            pieces[scenery->GetComponent<Pavix::TrackPieceEditor>()->point.z] = scenery;
        return pieces;
    }

private:
    // Keep this order: the settings take the folder's path, and the engine is destroyed before
    // both.
    game_test::ScratchFolder folder_;
    game_test::TestSettings settings_{folder_.path()};
    game_test::EngineWithPhysics world_;
};

// Each call builds and drops a whole game, so two equal digests mean the scenery was made twice
// from the seed and not shared.
std::uint64_t FirstPiecesDigest(std::uint64_t seed, std::size_t pieces) {
    SceneryRun run(seed);
    run.Engine().RunFrame(1.0f / 60.0f);
    run.Engine().RunFrame(1.0f / 60.0f);
    const auto along = run.PiecesAlongTheRoad();
    // Not a fatal check, because those can only be used in functions that return nothing. With too
    // few pieces the digest simply covers fewer.
    EXPECT_GE(along.size(), pieces);
    Digest digest;
    std::size_t taken = 0;
    for (const auto& [point_z, scenery] : along) {
        // Counts the piece before looking at its copies, so a bare piece uses up one of the places
        // too and the digest covers the same stretch of road each time.
        if (taken++ == pieces)
            break;
        if (!scenery->GetCopies().IsLive())
            continue;
        for (const Instance& instance : scenery->GetCopies()->instances) {
            // The part index goes in as well, so two parts that trade places change the digest.
            digest.Add(static_cast<std::uint64_t>(instance.sub_mesh));
            digest.Add(instance);
        }
    }
    return digest.Value();
}

TEST(RoadsideSceneryInTheGame, ASeedGivesTheSameSceneryEveryRun) {
    constexpr std::size_t kPieces = 10;
    const std::uint64_t first = FirstPiecesDigest(666, kPieces);
    EXPECT_EQ(FirstPiecesDigest(666, kPieces), first);
    // Guards the check above: a digest that ignored the scenery would be equal for both seeds.
    EXPECT_NE(FirstPiecesDigest(667, kPieces), first);
}

// Rebuilds each piece's scenery from its seed, position and size with the placement functions
// alone and compares it with what the piece carries. Scenery that depended on the frame or on the
// order of creation would differ.
TEST(RoadsideSceneryInTheGame, EachPieceCarriesThePlacementOfItsSeedAndPosition) {
    SceneryRun run(666);
    run.Engine().RunFrame(1.0f / 60.0f);
    run.Engine().RunFrame(1.0f / 60.0f);
    const auto along = run.PiecesAlongTheRoad();
    ASSERT_FALSE(along.empty());
    for (const auto& [point_z, scenery] : along) {
        const auto editor = scenery->GetComponent<Pavix::TrackPieceEditor>();
        // Takes the size and the spot count from the live piece, so the test follows the scene's
        // own settings and not the layout's defaults.
        game::SceneryLayout layout;
        layout.road_size = editor->size;
        layout.spots_per_side = scenery->spots_per_side;
        std::array<std::vector<Instance>, game::SCENERY_PART_COUNT> expected;
        for (const auto& spot : game::PlaceRoadsideScenery(editor->seed, point_z, layout))
            game::AddSpotParts(spot, layout.road_size.y, expected);
        // The parts' lists are joined in part order, the order the copies are compared in below.
        // Changing that order in the game breaks this test even if the picture stays the same.
        std::vector<Instance> expected_copies;
        for (const auto& placements : expected)
            expected_copies.insert(expected_copies.end(), placements.begin(), placements.end());
        const auto copies = scenery->GetCopies();
        // A piece with nothing to draw must have no copies object at all, not an empty one.
        ASSERT_EQ(copies.IsLive(), !expected_copies.empty()) << "piece at " << point_z;
        if (!copies.IsLive())
            continue;
        // One child of the piece, so it moves and ends with it; never solid.
        const GameObject& child = copies->GetGameObject();
        EXPECT_EQ(child.GetTransform().GetParent().Get(), &scenery->GetTransform());
        EXPECT_FALSE(child.GetComponent<platform::Collider>().IsLive());
        // Fatal, because the loop below indexes both lists by the same k.
        ASSERT_EQ(copies->instances.size(), expected_copies.size()) << "piece at " << point_z;
        for (std::size_t k = 0; k < expected_copies.size(); ++k) {
            const Instance& got = copies->instances[k];
            const Instance& want = expected_copies[k];
            EXPECT_EQ(got.sub_mesh, want.sub_mesh);
            // Compared without a tolerance: both sides run the same arithmetic on the same input,
            // so a difference in the last bit already means another input or another path.
            for (int e = 0; e < 16; ++e)
                EXPECT_EQ(got.placement.m[e], want.placement.m[e]) << "copy " << k;
            EXPECT_EQ(got.tint, want.tint) << "copy " << k;
        }
    }
}

// World box of `local` (centre and half-size) placed by `m` (Arvo's transformed box).
platform::Bounds WorldBox(const Matrix4x4& m, platform::Bounds local) {
    platform::Bounds world;
    world.center = m.MultiplyPoint3x4(local.center);
    // Lets the loop write the extent of row r by index, since the vector names its fields.
    float* extents[3] = {&world.extents.x, &world.extents.y, &world.extents.z};
    // Each world half-size adds up the box's three half-sizes, weighted by the absolute entries of
    // that matrix row. A quarter turn about y takes (1, 2, 3) to (3, 2, 1). For slanted turns the
    // box is larger than the shape, so the overlap test may report contact too early but not too
    // late.
    for (int r = 0; r < 3; ++r)
        *extents[r] = std::abs(m.Get(r, 0)) * local.extents.x +
                      std::abs(m.Get(r, 1)) * local.extents.y +
                      std::abs(m.Get(r, 2)) * local.extents.z;
    return world;
}

// Boxes are apart as soon as one axis separates them, so all three must overlap. Faces that just
// touch don't count: centres 3 apart with half-sizes 1 and 2 give 3 < 3, which is false.
bool Overlap(const platform::Bounds& a, const platform::Bounds& b) {
    const Vector3 d = a.center - b.center;
    const Vector3 reach = a.extents + b.extents;
    return std::abs(d.x) < reach.x && std::abs(d.y) < reach.y && std::abs(d.z) < reach.z;
}

// Drives for 8 seconds and tests each copy against the volume after each frame, so pieces that
// appear later in the run are covered too.
TEST(RoadsideSceneryInTheGame, TheSceneryNeverTouchesTheTriggerVolume) {
    SceneryRun run(666);
    const Handle<GameObject> volume = GameObject::Find("TriggerVolume");
    ASSERT_TRUE(volume.IsLive());
    const auto box = volume->GetComponent<platform::BoxCollider>();
    ASSERT_TRUE(box.IsLive());
    int frames = 0;
    std::size_t copies_seen = 0;
    // A crash ends the loop early, and the frame count after it turns that into a failure instead
    // of a shorter test that passes.
    for (; frames < 8 * 30 && !game::IMADumbCar::IsCrashed(); ++frames) {
        run.Engine().RunFrame(1.0f / 30.0f);
        // Worked out again after each frame from the volume's current transform. The local box
        // sits at the object's origin, with half the collider's size as its extents.
        const platform::Bounds trigger = WorldBox(volume->GetTransform().GetLocalToWorldMatrix(),
                                                  {Vector3::Zero(), box->size * 0.5f});
        // Asked for anew each frame, because pieces come and go while the car drives.
        for (const auto& [point_z, scenery] : run.PiecesAlongTheRoad()) {
            const auto copies = scenery->GetCopies();
            if (!copies.IsLive())
                continue;
            // The placements are relative to the object that holds the copies, so its matrix has
            // to stand on the left of each one.
            const Matrix4x4 object = copies->GetGameObject().GetTransform().GetLocalToWorldMatrix();
            for (const Instance& instance : copies->instances) {
                ++copies_seen;
                // Each copy by the bounds of the one part it draws.
                const platform::Bounds mesh =
                    scenery->look->meshes[static_cast<std::size_t>(instance.sub_mesh)]->GetBounds();
                // Fatal, so one bad copy is reported once and not again in each frame that
                // follows.
                ASSERT_FALSE(Overlap(WorldBox(object * instance.placement, mesh), trigger))
                    << "part " << instance.sub_mesh << " of the piece at " << point_z << " after "
                    << frames << " frames";
            }
        }
    }
    EXPECT_EQ(frames, 8 * 30) << "the autopilot crashed";
    // Without copies the overlap check would never run and the test would pass on nothing.
    EXPECT_GT(copies_seen, 1000u);
}

}  // namespace

namespace {

// Whether every piece's lamps show the unlit glow, and how many pieces have lamps.
std::pair<bool, int> LampsGlow(SceneryRun& run) {
    // Starts true, so a road without lamps counts as glowing; the count returned beside it lets
    // the caller rule that out.
    bool all = true;
    int with_lamps = 0;
    for (const auto& [point_z, scenery] : run.PiecesAlongTheRoad()) {
        const auto copies = scenery->GetCopies();
        constexpr int kLamp = static_cast<int>(game::SceneryPart::LAMP);
        // Skips pieces without scenery and those whose spots have no lamp, since their lamp
        // material says nothing about what is seen. The live check comes first because the search
        // reads through the handle.
        if (!copies.IsLive() ||
            std::none_of(copies->instances.begin(), copies->instances.end(),
                         [](const Instance& copy) { return copy.sub_mesh == kLamp; }))
            continue;
        ++with_lamps;
        // An unlit shader ignores the scene's light, which makes the lamp look bright in the dark.
        // One piece with a lit lamp material makes the whole result false.
        all = all && !copies->materials[kLamp].GetShader().IsLit();
    }
    return {all, with_lamps};
}

TEST(RoadsideSceneryInTheGame, LampsGlowAtNightOnly) {
    SceneryRun run(666);
    run.Engine().RunFrame(1.0f / 60.0f);
    run.Engine().RunFrame(1.0f / 60.0f);
    const auto [glow_by_day, pieces_with_lamps] = LampsGlow(run);
    // Checked by day, so that the same stretch of road is known to have lamps when the night is
    // tested.
    ASSERT_GT(pieces_with_lamps, 0);
    EXPECT_FALSE(glow_by_day);
    // The switch comes from the world's look: the pieces cost the frame loop nothing.
    for (const auto& [point_z, scenery] : run.PiecesAlongTheRoad())
        EXPECT_EQ(scenery->GetFrameHooks(), 0) << "piece at " << point_z;
    // The middle of the night.
    game::RunOdometer::Add(0.62 * game::DAY_LENGTH);
    // The time of day follows the distance on the odometer, and one frame is enough for the
    // world's look to take it up and switch the lamps.
    run.Engine().RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(LampsGlow(run).first);
}

}  // namespace
