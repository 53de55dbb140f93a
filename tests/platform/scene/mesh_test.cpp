/*
 * Checks meshes built from small quads and a flat grid, using exact counts, positions and index
 * lists as expected values. The tests share a fixture that records the number of live meshes
 * before a test body runs, destroys what the test handed to it, and then expects the same number
 * again. Several tests compare a mesh with itself before and after an operation, or with a second
 * mesh built another way. Rejected input is checked twice over: by the kind of exception, and in
 * places by the mesh keeping its previous contents.
 */
#include "platform/scene/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/math/quaternion.h"

namespace {

using platform::CombineInstance;
using platform::Handle;
using platform::Mesh;
using platform::Vector2;
using platform::Vector3;

// A unit quad in the z = `z` plane facing −z (clockwise seen from −z), with uv and
// normals set when `with_normals`.
Handle<Mesh> Quad(float z, bool with_normals = true) {
    // Not registered for clean-up here, so callers wrap the result in Keep.
    Handle<Mesh> mesh = Mesh::Create("quad");
    mesh->SetVertices({{0, 0, z}, {0, 1, z}, {1, 1, z}, {1, 0, z}});
    // The uv repeat x and y of the corners, so a test can tell from a vertex alone which uv
    // belongs to it.
    mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles share the diagonal from corner 0 to corner 2 and run the same way round, so
    // the whole quad faces one side.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Without this step the normals channel stays empty, which the merging and recalculation tests
    // depend on.
    if (with_normals)
        mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    return mesh;
}

// Fixture that makes leaks visible: a mesh that is neither passed to Keep nor destroyed in the
// test body leaves the live count too high and fails TearDown.
class MeshTest : public testing::Test {
protected:
    void TearDown() override {
        // A test may have destroyed a kept mesh already, since a second Destroy on the same handle
        // is accepted.
        for (const Handle<Mesh>& m : made)
            platform::Destroy(m);
        EXPECT_EQ(Mesh::LiveCount(), live_before);
    }
    // Returns the handle it stores, so a creation can be wrapped in place.
    Handle<Mesh> Keep(Handle<Mesh> mesh) {
        made.push_back(mesh);
        return mesh;
    }
    // Initialised when the fixture is constructed, before the test body can create a mesh.
    std::size_t live_before = Mesh::LiveCount();
    std::vector<Handle<Mesh>> made;
};

// Six quads of 4 vertices give 24 vertices, and each face keeps its own 6 indices. Both flags are
// false: entries stay separate sub-meshes and their transforms are not applied.
TEST_F(MeshTest, CombiningSixFacesKeepsOneSubMeshPerFaceInOrder) {
    std::vector<CombineInstance> entries;
    for (int face = 0; face < 6; ++face) {
        CombineInstance entry;
        entry.mesh = Keep(Quad(static_cast<float>(face)));
        entry.transform = platform::Matrix4x4::TRS({100, 0, 0}, {}, {1, 1, 1});  // ignored
        entries.push_back(entry);
    }
    Handle<Mesh> block = Keep(Mesh::Create("block"));
    block->SetSubMeshCount(6);
    block->CombineMeshes(entries, false, false);

    ASSERT_EQ(block->GetSubMeshCount(), 6u);
    ASSERT_EQ(block->GetVertexCount(), 24u);
    EXPECT_EQ(block->GetNormals().size(), 24u);
    EXPECT_EQ(block->GetUv().size(), 24u);
    // Indices have to be shifted past the vertices of earlier entries. Left at 0 to 3, the indices
    // of each face would read the first quad, and z would be 0 instead of the face number.
    for (std::size_t face = 0; face < 6; ++face) {
        const std::vector<std::int32_t>& triangles = block->GetTriangles(face);
        ASSERT_EQ(triangles.size(), 6u);
        for (std::int32_t index : triangles) {
            // Positions taken as they are: sub-mesh k holds face k's plane z = k.
            EXPECT_EQ(block->GetVertices()[static_cast<std::size_t>(index)].z,
                      static_cast<float>(face));
        }
    }
    // The x range ending at 1 rather than 101 confirms that the translation by 100 was left out; z
    // reaches 5 from the last face.
    EXPECT_TRUE(block->GetBounds().GetMin() == Vector3(0, 0, 0));
    EXPECT_TRUE(block->GetBounds().GetMax() == Vector3(1, 1, 5));
}

// With both flags true, two quads become one sub-mesh of 12 indices, and each entry's vertices go
// through its own matrix.
TEST_F(MeshTest, MergingWithTransformsPlacesEveryEntry) {
    CombineInstance a{Keep(Quad(0)), 0, platform::Matrix4x4::TRS({0, 0, 10}, {}, {1, 1, 1})};
    CombineInstance b{
        Keep(Quad(0, false)), 0,
        platform::Matrix4x4::TRS({}, platform::Quaternion::Euler(0, 180, 0), {2, 2, 2})};
    Handle<Mesh> merged = Keep(Mesh::Create("merged"));
    merged->CombineMeshes(std::array{a, b}, true, true);
    ASSERT_EQ(merged->GetSubMeshCount(), 1u);
    EXPECT_EQ(merged->GetTriangles(0).size(), 12u);
    EXPECT_TRUE(merged->GetVertices()[0] == Vector3(0, 0, 10));
    // Vertex 6 is corner 2 of the second quad, as the first one fills 0 to 3. Its position (1, 1,
    // 0) is doubled to (2, 2, 0), and the half turn about y flips x to give (-2, 2, 0).
    EXPECT_TRUE(merged->GetVertices()[6] == Vector3(-2, 2, 0));
    // The entry without normals is filled with zeros; the turned normal stays unit.
    EXPECT_TRUE(merged->GetNormals()[0] == Vector3(0, 0, -1));
    EXPECT_TRUE(merged->GetNormals()[4] == Vector3(0, 0, 0));

    // A valid entry comes first, so the mesh must not be altered before the empty handle further
    // on is noticed.
    CombineInstance dead{Handle<Mesh>(), 0, {}};
    EXPECT_THROW(merged->CombineMeshes(std::array{a, dead}), platform::MissingObjectError);
    // A quad has a single sub-mesh, so index 3 does not exist.
    CombineInstance missing_sub{a.mesh, 3, {}};
    EXPECT_THROW(merged->CombineMeshes(std::array{missing_sub}), std::out_of_range);
    EXPECT_EQ(merged->GetTriangles(0).size(), 12u);  // failures change nothing
}

// For corners 0, 1, 2 the edges from corner 0 are (0, 1, 0) and (1, 1, 0). Their cross product is
// (0, 0, -1), the side from which the corners run clockwise.
TEST_F(MeshTest, RecalculatedNormalsFaceTheClockwiseSide) {
    Handle<Mesh> quad = Keep(Quad(0, false));
    EXPECT_TRUE(quad->GetNormals().empty());
    quad->RecalculateNormals();
    ASSERT_EQ(quad->GetNormals().size(), 4u);
    for (const Vector3& n : quad->GetNormals())
        EXPECT_TRUE(n == Vector3(0, 0, -1));
}

// Reordering may change indices, vertex numbers and triangle order, so the test compares sorted
// sets of corner positions for each sub-mesh instead of raw index lists.
TEST_F(MeshTest, OptimiseKeepsEveryTriangleAndItsWinding) {
    // A 6 × 6 grid in two sub-meshes.
    Handle<Mesh> grid = Keep(Mesh::Create("grid"));
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    for (int y = 0; y <= 6; ++y) {
        for (int x = 0; x <= 6; ++x) {
            vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
            uv.emplace_back(static_cast<float>(x) / 6.0f, static_cast<float>(y) / 6.0f);
        }
    }
    vertices.emplace_back(50.0f, 50.0f, 50.0f);  // used by no triangle
    uv.emplace_back(0.0f, 0.0f);
    std::vector<std::int32_t> lower, upper;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // A row has 7 vertices for its 6 cells. Cell x = 2, y = 1 starts at vertex 9 and uses
            // 9, 16, 17 and 10.
            const int i = y * 7 + x;
            // The vertices at y = 3 are used by both sub-meshes, so renumbering has to stay
            // consistent between them.
            auto& target = y < 3 ? lower : upper;
            target.insert(target.end(), {i, i + 7, i + 8, i, i + 8, i + 1});
        }
    }
    grid->SetVertices(vertices);
    grid->SetUv(uv);
    grid->SetSubMeshCount(2);
    grid->SetTriangles(lower, 0);
    grid->SetTriangles(upper, 1);

    // Each triangle as positions, rotated so its smallest corner comes first.
    auto triangle_set = [&](std::size_t sub_mesh) {
        std::vector<std::array<float, 9>> set;
        const std::vector<std::int32_t>& t = grid->GetTriangles(sub_mesh);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            std::array<Vector3, 3> p;
            for (int k = 0; k < 3; ++k)
                p[k] = grid->GetVertices()[t[i + k]];
            // Comparing x and y is enough because the grid's triangles all have z = 0 and no two
            // corners of a triangle coincide.
            auto less = [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
            // Rotation changes the starting corner but keeps the winding, so a flipped triangle
            // would still differ. For example (1,1), (0,0), (0,1) becomes (0,0), (0,1), (1,1).
            while (less(p[1], p[0]) || less(p[2], p[0]))
                std::rotate(p.begin(), p.begin() + 1, p.end());
            set.push_back({p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z});
        }
        // Sorting removes the triangle order, which Optimize is free to change.
        std::sort(set.begin(), set.end());
        return set;
    };
    // Taken before the call because the lambda reads the grid's current contents.
    const auto before_lower = triangle_set(0);
    const auto before_upper = triangle_set(1);
    grid->Optimize();
    // The count includes the vertex that no triangle uses, so it must not be dropped.
    EXPECT_EQ(grid->GetVertexCount(), vertices.size());
    EXPECT_EQ(triangle_set(0), before_lower);
    EXPECT_EQ(triangle_set(1), before_upper);
    // uv still travels with its position.
    for (std::size_t i = 0; i + 1 < grid->GetVertexCount(); ++i) {
        // The uv were set to x / 6. The loop stops one short because the unused vertex, expected
        // last, has x = 50 with a uv of 0 and would not fit the formula.
        EXPECT_FLOAT_EQ(grid->GetUv()[i].x * 6.0f, grid->GetVertices()[i].x);
    }
}

TEST_F(MeshTest, OptimiseKeepsASmallSubMeshsTrianglesInOrderAndNumbersVerticesByFirstUse) {
    // Fewer vertices than the cache holds: triangle order cannot matter, only the
    // vertices move, and a mesh already in first-use order comes out as it went in.
    const struct {
        std::vector<std::int32_t> triangles;
        // New numbers follow first appearance: in 3, 0, 2, 2, 0, 1 vertex 3 becomes 0, 0 becomes
        // 1, 2 stays 2 and 1 becomes 3, giving 0, 1, 2, 2, 1, 3.
        std::vector<std::int32_t> expected;
    } cases[] = {{{2, 1, 0, 2, 0, 3}, {0, 1, 2, 0, 2, 3}},
                 {{0, 1, 2, 0, 2, 3}, {0, 1, 2, 0, 2, 3}},
                 {{3, 0, 2, 2, 0, 1}, {0, 1, 2, 2, 1, 3}},
                 // vertex 2 unused: it goes after the used ones
                 {{0, 1, 3, 0, 3, 1}, {0, 1, 2, 0, 2, 1}}};
    for (const auto& c : cases) {
        Handle<Mesh> quad = Keep(Quad(0));
        quad->SetTriangles(c.triangles);
        // Resolves indices to positions in drawing order, so equality before and after also proves
        // that neither triangles nor their starting corners moved.
        auto corners = [&] {
            std::vector<Vector3> at;
            for (std::int32_t i : quad->GetTriangles(0))
                at.push_back(quad->GetVertices()[static_cast<std::size_t>(i)]);
            return at;
        };
        const std::vector<Vector3> before = corners();
        quad->Optimize();
        EXPECT_EQ(quad->GetTriangles(0), c.expected);
        EXPECT_EQ(corners(), before);
        for (std::size_t i = 0; i < quad->GetVertexCount(); ++i)  // uv travels with position
            EXPECT_EQ(quad->GetUv()[i].y, quad->GetVertices()[i].y);
    }
}

TEST_F(MeshTest, BadChannelsAreRejectedWithTheirCounts) {
    Handle<Mesh> quad = Keep(Quad(0));
    EXPECT_THROW(quad->SetUv({{0, 0}}), platform::Error);
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(quad->SetTriangles({0, 1, 4}), platform::Error);
    EXPECT_THROW(quad->SetTriangles({0, 1}), platform::Error);
    EXPECT_THROW(quad->SetTriangles({0, 1, 2}, 1), std::out_of_range);
    EXPECT_THROW(quad->SetVertices({{0, 0, 0}}), platform::Error);  // triangles use 0..3
    // The count still matches the triangles, which leaves the NaN coordinate as the reason for
    // rejection.
    EXPECT_THROW(quad->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, NAN}, {1, 0, 0}}),
                 platform::Error);
    try {
        quad->SetNormals({{0, 0, 1}});
        // FAIL records a failure and returns from the test, so the handler below does not hide a
        // missing exception.
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("1 values for 4 vertices"), std::string::npos);
    }
}

// The separate setters serve as the reference: SetGeometry must accept the same input with the
// same result, or fail with the same message while leaving both the mesh and the caller's vectors
// as they were.
TEST_F(MeshTest, SetGeometryIsTheFourSettersInOneStepAndAFailureTakesNothing) {
    const std::vector<Vector3> vertices{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const std::vector<Vector2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<std::int32_t> triangles{0, 1, 2, 0, 2, 3};
    const std::vector<Vector3> normals(4, Vector3(0, 0, -1));
    const struct {
        const char* what;
        // An empty uv or normals list is accepted as a missing channel; a list that is not empty
        // must match the vertex count.
        std::vector<Vector2> uv;
        std::vector<std::int32_t> triangles;
        std::vector<Vector3> normals;
        bool fails;
    } cases[] = {
        {"all four", uv, triangles, normals, false},
        {"no uv, no normals", {}, triangles, {}, false},
        {"uv short", {{0, 0}}, triangles, normals, true},
        {"index past the vertices", uv, {0, 1, 4}, normals, true},
        {"not whole triangles", uv, {0, 1}, normals, true},
        {"normals short", uv, triangles, {{0, 0, 1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Handle<Mesh> one_by_one = Keep(Mesh::Create());
        std::string failure;
        // The first setter to reject its input ends the sequence, so the message kept is that of
        // the earliest bad channel.
        try {
            one_by_one->SetVertices(vertices);
            one_by_one->SetUv(c.uv);
            one_by_one->SetTriangles(c.triangles);
            one_by_one->SetNormals(c.normals);
        } catch (const platform::Error& e) {
            failure = e.what();
        }
        // Confirms the table's own expectation before it is used to judge SetGeometry.
        ASSERT_EQ(!failure.empty(), c.fails);

        Handle<Mesh> at_once = Keep(Mesh::Create());
        // Copies are passed so that the originals remain for comparison after the moves.
        std::vector<Vector3> given_vertices = vertices;
        std::vector<Vector2> given_uv = c.uv;
        std::vector<std::int32_t> given_triangles = c.triangles;
        std::vector<Vector3> given_normals = c.normals;
        if (c.fails) {
            try {
                at_once->SetGeometry(std::move(given_vertices), std::move(given_uv),
                                     std::move(given_triangles), std::move(given_normals));
                ADD_FAILURE() << "SetGeometry took what a setter rejects";
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.what(), failure);
            }
            EXPECT_EQ(at_once->GetVertexCount(), 0u);
            EXPECT_TRUE(at_once->GetTriangles(0).empty());
            // std::move alone empties nothing. These sizes hold only if a rejected call has not
            // taken over the vectors.
            EXPECT_EQ(given_vertices.size(), vertices.size());
            EXPECT_EQ(given_uv.size(), c.uv.size());
            EXPECT_EQ(given_triangles, c.triangles);
            EXPECT_EQ(given_normals.size(), c.normals.size());
            continue;
        }
        at_once->SetGeometry(std::move(given_vertices), std::move(given_uv),
                             std::move(given_triangles), std::move(given_normals));
        EXPECT_EQ(at_once->GetVertices(), one_by_one->GetVertices());
        EXPECT_EQ(at_once->GetUv(), one_by_one->GetUv());
        EXPECT_EQ(at_once->GetTriangles(0), one_by_one->GetTriangles(0));
        EXPECT_EQ(at_once->GetNormals(), one_by_one->GetNormals());
    }
}

// These meshes bypass Keep, as their end is what is tested. The copy must outlive its source, and
// the second Destroy of the source must not lower the count again.
TEST_F(MeshTest, DestroyEndsTheMeshAtOnceAndCountsIt) {
    const std::size_t live = Mesh::LiveCount();
    Handle<Mesh> mesh = Mesh::Create("short-lived");
    Handle<Mesh> copy = Mesh::Instantiate(mesh);
    EXPECT_EQ(Mesh::LiveCount(), live + 2);
    EXPECT_EQ(copy->GetName(), "short-lived Instance");
    platform::Destroy(mesh);
    platform::Destroy(mesh);
    EXPECT_FALSE(mesh.IsLive());
    EXPECT_TRUE(copy.IsLive());
    platform::Destroy(copy);
    EXPECT_EQ(Mesh::LiveCount(), live);
}

}  // namespace
