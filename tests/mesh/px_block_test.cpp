// PXMesh and PXBlock turned into engine meshes: the caches, the flags, the six
// sub-meshes of a block, and that Clear and ReleaseEngineMeshes give the engine
// its meshes back.
#include "mesh/px_block.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "framework/errors.h"
#include "framework/vp_object.h"
#include "mesh/block_generator.h"
#include "mesh/px_mesh.h"
#include "mesh/standard_block.h"
#include "platform/base/errors.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh.h"
#include "platform/scene/mesh_filter.h"

namespace {

using Pavix::PXBlock;
using Pavix::PXMesh;
using platform::Mesh;
using platform::Vector3;
using vexaPLY::Create;

// A unit quad in the z = 0 plane whose triangles face -z (clockwise seen from -z).
std::shared_ptr<PXMesh> Quad() {
    // Normals stay unset here, so a mesh built from this quad has to work them out from the
    // triangles. Each of the four vertices has its own uv, and both counts must stay equal for the
    // build to succeed.
    auto quad = std::make_shared<PXMesh>();
    quad->vertices = std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    quad->uv = std::vector<platform::Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The order of the indices decides the facing: for 0, 1, 2 the edges are (0,1,0) and (1,1,0),
    // and their cross product is (0,0,-1), which is Vector3::Back().
    quad->triangles = std::vector<std::int32_t>{0, 1, 2, 0, 2, 3};
    return quad;
}

// The artifact is dropped on return and the shared pointer keeps the block alive. Generating fills
// the faces' arrays and the corners but builds no engine mesh, so the counts in the tests start at
// zero.
std::shared_ptr<PXBlock> NewStandardBlock() {
    auto artifact = Create<Pavix::StandardBlock>();
    Create<Pavix::BlockGenerator>()->Generate(artifact);
    return artifact->block;
}

// Mesh::LiveCount() covers more than the current test, so the fixture takes a baseline and works
// with the difference. A test that leaves a mesh alive fails in TearDown even if its own checks
// pass.
class EngineMeshes : public testing::Test {
protected:
    // Every test must hand back what it built.
    void TearDown() override { EXPECT_EQ(Mesh::LiveCount(), live_at_start_); }
    // The result is unsigned: if fewer meshes were alive than at the start, it would wrap to a
    // huge number instead of going negative.
    std::size_t Built() const { return Mesh::LiveCount() - live_at_start_; }
    // Set while the fixture is constructed, which googletest does afresh for each test, so it is
    // read before the test body builds anything.
    const std::size_t live_at_start_ = Mesh::LiveCount();
};

// [PXMesh]

TEST_F(EngineMeshes, MeshNormalsAreGivenOnesOrRecalculatedFromTheWinding) {
    // An empty array counts as no normals at all. The given normals point up although the quad
    // faces back, so a recalculation that overwrote them would be noticed.
    const struct {
        const char* what;
        std::optional<std::vector<Vector3>> normals;
        Vector3 expected;
    } cases[] = {
        {"absent", std::nullopt, Vector3::Back()},
        {"empty", std::vector<Vector3>{}, Vector3::Back()},
        {"given", std::vector<Vector3>(4, Vector3::Up()), Vector3::Up()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto quad = Quad();
        quad->normals = c.normals;
        // The first flag lets a cached mesh answer, the second drops the source arrays after a
        // successful build. With both false the mesh is built and the arrays stay, which the
        // vertices check below relies on.
        auto mesh = quad->GetEngineMesh(false, false);
        ASSERT_TRUE(mesh.IsLive());
        EXPECT_EQ(mesh->GetVertexCount(), 4u);
        EXPECT_EQ(mesh->GetUv().size(), 4u);
        EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
        EXPECT_EQ(mesh->GetTriangles().size(), 6u);
        for (const Vector3 n : mesh->GetNormals())
            EXPECT_TRUE(n == c.expected);
        EXPECT_TRUE(quad->vertices.has_value());
        // Clear(true) also destroys the engine mesh, so the handle held here goes dead and the
        // next case starts from the baseline count.
        quad->Clear(true);
        EXPECT_FALSE(mesh.IsLive());
    }
}

TEST_F(EngineMeshes, MeshCacheAndFlags) {
    auto quad = Quad();
    auto first = quad->GetEngineMesh(true, false);
    EXPECT_EQ(quad->engine_mesh, first);

    // The cache answers whatever the arrays hold now.
    quad->vertices->push_back({5, 5, 5});
    // There are now five vertices but four uvs, so a rebuild would throw. Getting the first mesh
    // back shows that the arrays are not looked at on a cache hit, and that the drop flag does
    // nothing then.
    EXPECT_EQ(quad->GetEngineMesh(true, true), first);
    EXPECT_TRUE(quad->vertices.has_value());
    // Back to four vertices for four uvs, because the next call really builds.
    quad->vertices->pop_back();

    // Without the cache every call builds; the old mesh stays alive, unreferenced.
    auto second = quad->GetEngineMesh(false, true);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first.IsLive());
    EXPECT_EQ(quad->engine_mesh, second);
    EXPECT_EQ(Built(), 2u);
    EXPECT_FALSE(quad->vertices || quad->normals || quad->uv || quad->triangles);
    // The arrays are gone by now, so this call can succeed only through the cache.
    EXPECT_EQ(quad->GetEngineMesh(true, false), second);

    // Clear(false) keeps the mesh and the quad's hold on it, which is why the following
    // Clear(true) can still destroy it.
    quad->Clear(false);
    EXPECT_TRUE(second.IsLive());
    quad->Clear(true);
    EXPECT_FALSE(second.IsLive());
    // The quad lost track of the first mesh when the second replaced it, so the test has to
    // destroy it or TearDown would count one too many.
    platform::Destroy(first);
}

TEST_F(EngineMeshes, MeshThatCannotBeBuiltLeavesNoEngineMesh) {
    auto cleared = Quad();
    // Without arrays and without a cached mesh there is nothing to build from. That is the
    // framework's MissingObjectError, while arrays that contradict each other below raise
    // platform::Error.
    cleared->Clear(false);
    EXPECT_THROW(cleared->GetEngineMesh(true, false), vexaPLY::MissingObjectError);

    auto quad = Quad();
    auto cached = quad->GetEngineMesh(true, false);
    (*quad->triangles)[4] = 4;  // past the last vertex
    EXPECT_THROW(quad->GetEngineMesh(false, false), platform::Error);
    // Index 2 is the original value at this place, so the next failure comes from the short uv
    // array alone: three uvs for four vertices.
    quad->triangles->at(4) = 2;
    quad->uv->pop_back();
    EXPECT_THROW(quad->GetEngineMesh(false, false), platform::Error);
    // Both failed builds ignored the cache, yet the earlier mesh is still the quad's own and the
    // count of one shows that no half-built mesh was left behind.
    EXPECT_EQ(quad->engine_mesh, cached);
    EXPECT_EQ(Built(), 1u);
    quad->Clear(true);

    // A build that would drop the arrays keeps them when it fails, whichever step fails.
    const struct {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so each case carries
        // its own damage to the quad.
        void (*spoil)(PXMesh&);
    } spoiled[] = {
        {"uv short", [](PXMesh& m) { m.uv->pop_back(); }},
        {"index past the vertices", [](PXMesh& m) { (*m.triangles)[4] = 4; }},
        {"normals short", [](PXMesh& m) { m.normals = std::vector<Vector3>(3, Vector3::Up()); }},
    };
    for (const auto& c : spoiled) {
        SCOPED_TRACE(c.what);
        auto failing = Quad();
        c.spoil(*failing);
        // A copy taken after the damage, since the failed build must leave the arrays as it found
        // them, faults included. The vectors are held by value, so the copy does not change with
        // the original.
        const PXMesh before = *failing;
        EXPECT_THROW(failing->GetEngineMesh(false, true), platform::Error);
        EXPECT_FALSE(failing->engine_mesh.IsLive());
        EXPECT_EQ(Built(), 0u);
        // An assertion and not an expectation, because the lines below dereference these
        // optionals.
        ASSERT_TRUE(failing->vertices && failing->uv && failing->triangles);
        EXPECT_EQ(failing->vertices->size(), before.vertices->size());
        for (std::size_t i = 0; i < before.vertices->size(); ++i)
            EXPECT_TRUE((*failing->vertices)[i].ExactlyEquals((*before.vertices)[i]));
        EXPECT_EQ(failing->uv->size(), before.uv->size());
        EXPECT_EQ(*failing->triangles, *before.triangles);
        // Two of the cases have no normals and one has three. Normals calculated during a failed
        // build must not appear in the source mesh.
        EXPECT_EQ(failing->normals.has_value(), before.normals.has_value());
        if (before.normals) {
            EXPECT_EQ(failing->normals->size(), before.normals->size());
        }
    }
}

TEST_F(EngineMeshes, ApplyingAMeshReplacesWhatTheFilterOwned) {
    platform::Engine engine;
    auto object = platform::GameObject::Create("applied");
    auto filter = object->AddComponent<platform::MeshFilter>();
    auto shared = Mesh::Create("shared");
    filter->SetSharedMesh(shared);

    auto quad = Quad();
    // Two meshes remain afterwards: the shared one made by the test and the one built from the
    // quad, which the filter and the quad's cache both refer to.
    quad->ApplyEngineMesh(*filter, true, false);
    // The filter's private copy of the shared mesh went; the shared mesh stays.
    EXPECT_EQ(Built(), 2u);
    EXPECT_TRUE(shared.IsLive());
    ASSERT_TRUE(quad->engine_mesh.IsLive());
    EXPECT_EQ(filter->GetSharedMesh(), quad->engine_mesh);

    // The mesh the filter owns now is the cached one, so applying again rebuilds it.
    const auto applied = quad->engine_mesh;
    // The cache is allowed, but its mesh dies with the filter's old one, so a new one is built
    // from the arrays before they are dropped. One mesh goes and one comes, and the count stays at
    // two.
    quad->ApplyEngineMesh(*filter, true, true);
    EXPECT_FALSE(applied.IsLive());
    EXPECT_EQ(filter->GetSharedMesh(), quad->engine_mesh);
    EXPECT_FALSE(quad->vertices.has_value());
    EXPECT_EQ(Built(), 2u);

    quad->Clear(true);
    platform::Destroy(shared);
}

// [PXBlock]

TEST_F(EngineMeshes, BlockMeshHasTheSixFacesAsSubMeshesInOrder) {
    auto block = NewStandardBlock();
    auto mesh = block->GetEngineMesh(true, true);
    ASSERT_TRUE(mesh.IsLive());
    ASSERT_EQ(mesh->GetSubMeshCount(), 6u);
    // Six faces with four vertices each: the faces share no vertices at the corners, so each
    // vertex can carry the normal of its own face.
    EXPECT_EQ(mesh->GetVertexCount(), 24u);
    ASSERT_EQ(mesh->GetNormals().size(), 24u);
    EXPECT_EQ(mesh->GetUv().size(), 24u);

    // The position in this array is the sub-mesh index, so a change in the order of the faces
    // breaks the test even when the shape is right.
    const Vector3 order[] = {Vector3::Forward(), Vector3::Back(), Vector3::Left(),
                             Vector3::Right(),   Vector3::Up(),   Vector3::Down()};
    const auto& vertices = mesh->GetVertices();
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(testing::Message() << "sub-mesh " << k);
        const auto& triangles = mesh->GetTriangles(k);
        ASSERT_EQ(triangles.size(), 6u);
        // Two triangles have six indices but share a diagonal, so the set must come down to four
        // distinct vertices.
        std::set<std::int32_t> used(triangles.begin(), triangles.end());
        EXPECT_EQ(used.size(), 4u);
        for (std::int32_t index : used) {
            EXPECT_TRUE(mesh->GetNormals()[static_cast<std::size_t>(index)] == order[k]);
        }
        for (std::size_t t = 0; t < 6; t += 3) {
            const Vector3 a = vertices[static_cast<std::size_t>(triangles[t])];
            const Vector3 b = vertices[static_cast<std::size_t>(triangles[t + 1])];
            const Vector3 c = vertices[static_cast<std::size_t>(triangles[t + 2])];
            // The winding has to agree with the stored normal, or the face would point inwards.
            // The product is normalized because its length is the face's area, 30 for a face of 10
            // by 3.
            EXPECT_TRUE(Vector3::Cross(b - a, c - a).Normalized() == order[k]);
        }
    }
    const platform::Bounds bounds = mesh->GetBounds();
    // The block is 10 by 3 by 5 and centred on the origin, so each bound is half a side.
    EXPECT_TRUE(bounds.GetMin() == Vector3(-5, -1.5f, -2.5f));
    EXPECT_TRUE(bounds.GetMax() == Vector3(5, 1.5f, 2.5f));
    block->Clear(true);
}

TEST_F(EngineMeshes, BlockCacheClearAndRelease) {
    auto block = NewStandardBlock();
    const Vector3 front_upper_left = block->front_upper_left;
    auto mesh = block->GetEngineMesh(true, true);
    EXPECT_EQ(Built(), 7u);  // the combined mesh and one per face
    for (const auto* face : block->GetFaces()) {
        EXPECT_FALSE(face->vertices || face->normals || face->uv || face->triangles);
        EXPECT_TRUE(face->engine_mesh.IsLive());
    }
    // Dropping the arrays concerns the faces; the block's corner points survive it.
    EXPECT_TRUE(block->front_upper_left.ExactlyEquals(front_upper_left));

    // A value the generator did not produce, to show below that neither a cache hit nor
    // Clear(false) touches the corners.
    block->front_upper_left = {1, 2, 3};
    EXPECT_EQ(block->GetEngineMesh(true, false), mesh);
    EXPECT_EQ(Built(), 7u);

    block->Clear(false);
    EXPECT_TRUE(block->front_upper_left.ExactlyEquals({1, 2, 3}));
    EXPECT_EQ(Built(), 7u);

    // The full clear destroys the combined mesh and the six face meshes and also resets the eight
    // corners to zero.
    block->Clear(true);
    EXPECT_EQ(Built(), 0u);
    EXPECT_FALSE(mesh.IsLive());
    for (const Vector3 corner :
         {block->front_upper_left, block->front_upper_right, block->front_bottom_left,
          block->front_bottom_right, block->back_upper_left, block->back_upper_right,
          block->back_bottom_left, block->back_bottom_right}) {
        EXPECT_TRUE(corner.ExactlyEquals(Vector3::Zero()));
    }
}

TEST_F(EngineMeshes, BlockWithoutCacheBuildsAgainAndKeepsTheOldMeshes) {
    auto block = NewStandardBlock();
    // The list starts with the combined mesh and takes the six face meshes next. They must be
    // noted now, since the second build replaces the handles in the faces.
    std::vector<platform::Handle<Mesh>> first{block->GetEngineMesh(false, false)};
    for (const auto* face : block->GetFaces())
        first.push_back(face->engine_mesh);
    auto second = block->GetEngineMesh(false, false);
    EXPECT_NE(first.front(), second);
    EXPECT_EQ(second->GetVertexCount(), 24u);
    // Refusing the cache applies to the faces too: two builds of seven meshes each are alive.
    EXPECT_EQ(Built(), 14u);
    block->Clear(true);
    // The first build is no longer the block's to release.
    EXPECT_EQ(Built(), 7u);
    for (const auto& stale : first) {
        EXPECT_TRUE(stale.IsLive());
        platform::Destroy(stale);
    }
}

TEST_F(EngineMeshes, ReleasingBlocksKeepsALongRunBounded) {
    std::shared_ptr<PXBlock> previous;
    for (int piece = 0; piece < 200; ++piece) {
        auto block = NewStandardBlock();
        block->GetEngineMesh(true, true);
        // A piece's mesh lives while its successor is built, then goes.
        if (previous)
            previous->ReleaseEngineMeshes();
        // The new piece is built before the old one is released, so the count rises to 14 for a
        // moment and is back at seven here in each round.
        EXPECT_EQ(Built(), 7u);
        previous = block;
    }
    // Releasing differs from Clear(true) in that the corners keep their values, so a following
    // piece could still be placed against them.
    const Vector3 corner = previous->back_bottom_right;
    previous->ReleaseEngineMeshes();
    previous->ReleaseEngineMeshes();  // twice is harmless
    EXPECT_TRUE(previous->back_bottom_right.ExactlyEquals(corner));
}

TEST_F(EngineMeshes, BlockWithoutAllFacesFailsBeforeChangingAnything) {
    auto unfilled = std::make_shared<PXBlock>();
    EXPECT_THROW(unfilled->GetEngineMesh(true, false), vexaPLY::MissingObjectError);
    EXPECT_THROW(unfilled->Clear(true), vexaPLY::MissingObjectError);

    auto block = NewStandardBlock();
    // The bottom face comes last among the sub-meshes, so a build that checked the faces one by
    // one would already have emptied the front face when it failed.
    block->bottom_face.reset();
    try {
        block->GetEngineMesh(true, true);
        ADD_FAILURE() << "a block without its bottom face was built";
    } catch (const vexaPLY::MissingObjectError& error) {
        // The message must name the absent face, which tells a caller which of the six to fill.
        EXPECT_NE(std::string(error.what()).find("bottom_face"), std::string::npos);
    }
    EXPECT_THROW(block->Clear(true), vexaPLY::MissingObjectError);
    EXPECT_TRUE(block->front_face->vertices.has_value());
    // The corner still has its generated value of -5, so the failed Clear stopped before resetting
    // the corners.
    EXPECT_EQ(block->front_upper_left.x, -5.0f);
    EXPECT_EQ(Built(), 0u);
}

}  // namespace
