// The block artifacts' parameters and the block generator's geometry: corners,
// faces, normals, texture coordinates, winding, and the failures of Generate.
#include "mesh/block_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/vp_object.h"
#include "mesh/block.h"
#include "mesh/procedural_mesh_generator.h"
#include "mesh/standard_block.h"

namespace {

using Pavix::PXBlock;
using Pavix::PXMesh;
using platform::Vector2;
using platform::Vector3;
using vexaPLY::Create;

// Fetches a size parameter as a Float. The dynamic cast turns a parameter of another type into
// null, so a caller can tell a wrong type from a wrong value.
std::shared_ptr<Pavix::Float> SizeOf(const Pavix::Block& block, const std::string& alias) {
    return std::dynamic_pointer_cast<Pavix::Float>(block.SelectParameter(alias));
}

// Runs a new generator on the artifact and returns the block it stored there. Errors from Generate
// pass through to the test, and sizes must be set before the call because they are read during it.
std::shared_ptr<PXBlock> Generated(const std::shared_ptr<Pavix::Block>& block) {
    Create<Pavix::BlockGenerator>()->Generate(block);
    return block->block;
}

// [parameters]

TEST(BlockParameters, SetupGivesEachKindItsSizes) {
    // The two kinds differ only in length, 8 against 5, so a StandardBlock that kept its base's
    // length would show up here.
    const struct {
        const char* kind;
        std::shared_ptr<Pavix::Block> block;
        float width, height, length;
    } cases[] = {
        {"Block", Create<Pavix::Block>(), 10, 3, 8},
        {"StandardBlock", Create<Pavix::StandardBlock>(), 10, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Setting up an artifact gives it parameters but no geometry; the block appears only once
        // a generator has run.
        EXPECT_EQ(c.block->block, nullptr);
        EXPECT_EQ(c.block->mesh, nullptr);
        const std::pair<const char*, float> expected[] = {
            {"width", c.width}, {"height", c.height}, {"length", c.length}};
        for (const auto& [alias, value] : expected) {
            auto parameter = SizeOf(*c.block, alias);
            ASSERT_NE(parameter, nullptr) << alias << " is missing or not a Float";
            EXPECT_EQ(parameter->GetName(), std::string(alias));
            // Both values are checked because a size can be changed through current_value alone,
            // while default_value keeps the starting size.
            EXPECT_EQ(parameter->current_value, value) << alias;
            EXPECT_EQ(parameter->default_value, value) << alias;
        }
    }
}

// [geometry]

Vector3 TriangleNormal(const std::vector<Vector3>& v, const std::vector<std::int32_t>& t,
                       std::size_t first) {
    // The normal follows from the order of the three indices, not from the stored normals, so it
    // shows which way the winding faces. For the upper face of a 10 x 3 x 5 block, indices 2, 1, 0
    // give edges (-10, 0, 0) and (-10, 0, 5), whose cross product (0, 50, 0) normalizes to up.
    const Vector3 a = v[static_cast<std::size_t>(t[first])];
    const Vector3 b = v[static_cast<std::size_t>(t[first + 1])];
    const Vector3 c = v[static_cast<std::size_t>(t[first + 2])];
    return Vector3::Cross(b - a, c - a).Normalized();
}

TEST(BlockGenerator, StandardBlockCornersAndFacesFollowTheTables) {
    auto block = Generated(Create<Pavix::StandardBlock>());
    ASSERT_NE(block, nullptr);
    const PXBlock& k = *block;

    // The box is centred on the origin with right at +x, up at +y and front at +z. Sizes 10, 3 and
    // 5 therefore give coordinates of plus or minus 5, 1.5 and 2.5, all exact in a float, so an
    // exact comparison works.
    const struct {
        const char* name;
        Vector3 corner;
        Vector3 expected;
    } corners[] = {
        {"front_upper_left", k.front_upper_left, {-5, 1.5f, 2.5f}},
        {"front_upper_right", k.front_upper_right, {5, 1.5f, 2.5f}},
        {"front_bottom_left", k.front_bottom_left, {-5, -1.5f, 2.5f}},
        {"front_bottom_right", k.front_bottom_right, {5, -1.5f, 2.5f}},
        {"back_upper_left", k.back_upper_left, {-5, 1.5f, -2.5f}},
        {"back_upper_right", k.back_upper_right, {5, 1.5f, -2.5f}},
        {"back_bottom_left", k.back_bottom_left, {-5, -1.5f, -2.5f}},
        {"back_bottom_right", k.back_bottom_right, {5, -1.5f, -2.5f}},
    };
    for (const auto& c : corners) {
        EXPECT_TRUE(c.corner.ExactlyEquals(c.expected)) << c.name;
    }

    // Vertex order matters here, because the index list and the texture coordinates refer to
    // positions within it. The expected vertices are the block's own corners, which the loop above
    // has already compared with plain numbers. Upper, left and back share one texture layout;
    // bottom, right and front share the other.
    const struct {
        const char* name;
        std::shared_ptr<PXMesh> face;
        std::array<Vector3, 4> vertices;
        Vector3 normal;
        std::array<Vector2, 4> uv;
    } faces[] = {
        {"upper_face",
         k.upper_face,
         {k.front_upper_left, k.back_upper_left, k.back_upper_right, k.front_upper_right},
         {0, 1, 0},
         {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},
        {"bottom_face",
         k.bottom_face,
         {k.front_bottom_left, k.front_bottom_right, k.back_bottom_right, k.back_bottom_left},
         {0, -1, 0},
         {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},
        {"left_face",
         k.left_face,
         {k.front_upper_left, k.front_bottom_left, k.back_bottom_left, k.back_upper_left},
         {-1, 0, 0},
         {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},
        {"right_face",
         k.right_face,
         {k.front_upper_right, k.back_upper_right, k.back_bottom_right, k.front_bottom_right},
         {1, 0, 0},
         {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},
        {"front_face",
         k.front_face,
         {k.front_upper_left, k.front_upper_right, k.front_bottom_right, k.front_bottom_left},
         {0, 0, 1},
         {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},
        {"back_face",
         k.back_face,
         {k.back_upper_left, k.back_bottom_left, k.back_bottom_right, k.back_upper_right},
         {0, 0, -1},
         {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},
    };
    // Every face uses these indices: two triangles that meet along the diagonal from vertex 0 to
    // vertex 2. Reversing the list would turn both of them round.
    const std::vector<std::int32_t> triangles{2, 1, 0, 0, 3, 2};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.face, nullptr);
        // The arrays are optional, so the test stops here if one is absent rather than reading an
        // empty optional below.
        ASSERT_TRUE(f.face->vertices && f.face->normals && f.face->uv && f.face->triangles);
        ASSERT_EQ(f.face->vertices->size(), 4u);
        ASSERT_EQ(f.face->normals->size(), 4u);
        ASSERT_EQ(f.face->uv->size(), 4u);
        EXPECT_EQ(*f.face->triangles, triangles);
        for (std::size_t v = 0; v < 4; ++v) {
            EXPECT_TRUE((*f.face->vertices)[v].ExactlyEquals(f.vertices[v])) << "vertex " << v;
            EXPECT_TRUE((*f.face->normals)[v].ExactlyEquals(f.normal)) << "normal " << v;
            EXPECT_EQ((*f.face->uv)[v].x, f.uv[v].x) << "uv " << v;
            EXPECT_EQ((*f.face->uv)[v].y, f.uv[v].y) << "uv " << v;
        }
    }
    // The lists hold equal numbers but must be separate objects, so that changing or dropping one
    // face's indices leaves the other face alone.
    EXPECT_NE(&*k.upper_face->triangles, &*k.bottom_face->triangles);
}

TEST(BlockGenerator, BothTrianglesOfEveryFaceFaceOutward) {
    // Uneven proportions, from a thin 0.25 to a long 40, make swapped dimensions or signs harder
    // to miss than a cube would.
    const struct {
        float width, height, length;
    } sizes[] = {{10, 3, 5}, {10, 3, 8}, {1, 2, 3}, {0.25f, 7, 40}};
    for (const auto& s : sizes) {
        auto artifact = Create<Pavix::Block>();
        // Changing current_value is enough to resize the block, since generation reads the sizes
        // from there.
        SizeOf(*artifact, "width")->current_value = s.width;
        SizeOf(*artifact, "height")->current_value = s.height;
        SizeOf(*artifact, "length")->current_value = s.length;
        auto block = Generated(artifact);
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " x " << s.length);

        for (const auto& face : {block->front_face, block->back_face, block->left_face,
                                 block->right_face, block->upper_face, block->bottom_face}) {
            const Vector3 stored = face->normals->front();
            // Outward: the stored normal points from the box centre through the face.
            const Vector3 centre = ((*face->vertices)[0] + (*face->vertices)[2]) * 0.5f;
            EXPECT_GT(Vector3::Dot(stored, centre), 0.0f);
            // The two triangles start at positions 0 and 3 of the six indices.
            for (std::size_t first : {0u, 3u}) {
                EXPECT_TRUE(TriangleNormal(*face->vertices, *face->triangles, first) == stored)
                    << "triangle starting at index " << first;
            }
        }
    }
}

TEST(BlockGenerator, EachCornerSitsInExactlyThreeFaces) {
    // Faces do not share vertices, because a corner needs a different normal and texture
    // coordinate in each face it touches. Eight corners in three faces each make the 24 vertices,
    // the same as six faces of four.
    auto block = Generated(Create<Pavix::Block>());
    EXPECT_FLOAT_EQ(block->front_upper_left.z, 4.0f);  // Block's length is 8
    std::size_t vertex_count = 0;
    for (const Vector3 corner :
         {block->front_upper_left, block->front_upper_right, block->front_bottom_left,
          block->front_bottom_right, block->back_upper_left, block->back_upper_right,
          block->back_bottom_left, block->back_bottom_right}) {
        int faces_holding = 0;
        for (const auto& face : {block->front_face, block->back_face, block->left_face,
                                 block->right_face, block->upper_face, block->bottom_face}) {
            int hits = 0;
            for (const Vector3 v : *face->vertices)
                hits += v.ExactlyEquals(corner) ? 1 : 0;
            // A second hit within one face would mean that two of its four vertices coincide and
            // the face has collapsed.
            EXPECT_LE(hits, 1);
            faces_holding += hits;
        }
        EXPECT_EQ(faces_holding, 3);
        vertex_count += static_cast<std::size_t>(faces_holding);
    }
    EXPECT_EQ(vertex_count, 24u);
}

TEST(BlockGenerator, RunsReplaceTheBlockAndReadTheSizesOnlyWhenRun) {
    auto artifact = Create<Pavix::StandardBlock>();
    auto generator = Create<Pavix::BlockGenerator>();
    generator->Generate(artifact);
    // Holding on to the first block keeps its memory in use, so the second cannot get the same
    // address and the pointer comparison means something.
    auto first = artifact->block;
    generator->Generate(artifact);
    auto second = artifact->block;
    ASSERT_NE(first, second);
    EXPECT_NE(first->upper_face, second->upper_face);
    // With unchanged sizes the new block must repeat the old geometry exactly, although its
    // objects are new.
    EXPECT_TRUE(first->back_bottom_right.ExactlyEquals(second->back_bottom_right));
    for (std::size_t v = 0; v < 4; ++v) {
        EXPECT_TRUE(
            (*first->left_face->vertices)[v].ExactlyEquals((*second->left_face->vertices)[v]));
    }

    SizeOf(*artifact, "width")->current_value = 12;
    // Changing a parameter does not touch the block already built: its left side stays at -5 until
    // the next run, which moves it to -12 / 2 = -6.
    EXPECT_EQ(artifact->block, second);
    EXPECT_EQ(second->front_upper_left.x, -5.0f);

    generator->Generate(artifact);
    for (const Vector3 left :
         {artifact->block->front_upper_left, artifact->block->front_bottom_left,
          artifact->block->back_upper_left, artifact->block->back_bottom_left}) {
        EXPECT_EQ(left.x, -6.0f);
    }
}

TEST(BlockGenerator, NegativeSizeMirrorsTheBoxSoFacesPointInward) {
    auto artifact = Create<Pavix::Block>();
    // A negative size is accepted. Half of -10 is -5, so the left corners, placed at minus half
    // the width, land at +5 and the right ones at -5.
    SizeOf(*artifact, "width")->current_value = -10;
    auto block = Generated(artifact);
    EXPECT_EQ(block->front_upper_left.x, 5.0f);
    // The right face now lies at x = -5 while its triangles still face +x: inward.
    EXPECT_EQ(block->right_face->vertices->front().x, -5.0f);
    // The right face has edges along y and z only, so the sign of the width moves it without
    // turning it. Its first triangle gives (0, 3, 0) x (0, 3, 8) = (24, 0, 0), still +x.
    const Vector3 winding =
        TriangleNormal(*block->right_face->vertices, *block->right_face->triangles, 0);
    EXPECT_TRUE(winding == Vector3::Right());
}

// [base generator]

class NoiseProbe : public Pavix::ProceduralMeshGenerator {
public:
    using ProceduralMeshGenerator::GenerateNoise;
    using ProceduralMeshGenerator::ProceduralMeshGenerator;
};

TEST(ProceduralMeshGenerator, LeavesArtifactsAsTheyAre) {
    auto artifact = Create<Pavix::StandardBlock>();
    // The base Generate accepts an artifact without building anything, so geometry comes from
    // derived generators such as BlockGenerator.
    Create<Pavix::ProceduralMeshGenerator>()->Generate(artifact);
    EXPECT_EQ(artifact->block, nullptr);
    // The base noise generator builds no noise list, so there is none to hand back.
    EXPECT_EQ(Create<NoiseProbe>()->GenerateNoise(42), nullptr);
}

// [failures]

class NotABlock : public vexaPLY::vPAbstract {
public:
    using vPAbstract::vPAbstract;
    void Terminate() override {}

protected:
    void Setup() override {}
};

TEST(BlockGenerator, RefusesWhatIsNotACompleteBlock) {
    auto generator = Create<Pavix::BlockGenerator>();
    // A null artifact and one of the wrong type raise different errors, so callers can tell them
    // apart.
    EXPECT_THROW(generator->Generate(nullptr), vexaPLY::MissingObjectError);
    EXPECT_THROW(generator->Generate(Create<NotABlock>()), vexaPLY::InvalidCastError);

    auto without_length = Create<Pavix::StandardBlock>();
    without_length->RemoveParameter("length");
    try {
        generator->Generate(without_length);
        ADD_FAILURE() << "a block without \"length\" was generated";
    } catch (const vexaPLY::MissingObjectError& error) {
        // The message must quote the parameter's name, because any of the three sizes could be the
        // missing one.
        EXPECT_NE(std::string(error.what()).find("\"length\""), std::string::npos) << error.what();
    }
    // A failed run must not leave a partly filled block on the artifact.
    EXPECT_EQ(without_length->block, nullptr);

    auto integer_height = Create<Pavix::StandardBlock>();
    // The Float is removed first so that the Integer takes over its alias. The name then resolves,
    // but the type is wrong, and Generate must refuse it rather than convert the number.
    integer_height->RemoveParameter("height");
    integer_height->AddParameter("height", Create<Pavix::Integer>(std::string("height")));
    EXPECT_THROW(generator->Generate(integer_height), vexaPLY::InvalidCastError);
    EXPECT_EQ(integer_height->block, nullptr);
}

}  // namespace
