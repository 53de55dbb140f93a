/*
 * Reads three sizes from a Block artifact, computes the eight corners of a centred box and builds
 * six faces from them. Faces do not share vertices, because a corner needs a different normal and
 * uv on each of the three faces it touches. The finished box is stored in the artifact as the last
 * step, so a failed read leaves the earlier box in place.
 */
#include "mesh/block_generator.h"

#include <string>
#include <vector>

#include "framework/parameters/float.h"
#include "mesh/block.h"

namespace Pavix {

namespace {

// The failure message is only put together when the lookup fails.
float ReadSize(const Pavix::Block& block, const char* alias) {
    // Holding the shared pointer keeps the parameter alive while the raw `size` pointer is used.
    const std::shared_ptr<vexaPLY::vPParameter> found = block.SelectParameter(alias);
    if (const auto* size = dynamic_cast<const Float*>(found.get())) {
        return size->current_value;
    }
    return vexaPLY::CastObject<Float>(found, std::string("the block's parameter \"") + alias + "\"")
        ->current_value;
}

// The six faces of a block, made in one allocation; each face's pointer shares the
// ownership of all six.
struct SixFaces {
    PXMesh faces[6];
};

// One face: its four corners, the normal all four share and their uv, in vertex order.
std::shared_ptr<PXMesh> MakeFace(const std::shared_ptr<SixFaces>& storage, std::size_t k,
                                 const platform::Vector3 (&corners)[4], platform::Vector3 normal,
                                 const platform::Vector2 (&uv)[4]) {
    // Points at face k but counts references on the whole storage, so one face kept elsewhere
    // keeps the memory of all six.
    std::shared_ptr<PXMesh> face(storage, &storage->faces[k]);
    face->vertices.emplace(std::begin(corners), std::end(corners));
    face->normals.emplace(4, normal);
    face->uv.emplace(std::begin(uv), std::end(uv));
    // (2, 1, 0) and (0, 3, 2): with the corner orders below both run clockwise seen
    // from outside the box.
    face->triangles.emplace({2, 1, 0, 0, 3, 2});
    return face;
}

}  // namespace

void BlockGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) {
    auto block = vexaPLY::CastObject<Pavix::Block>(resource, "BlockGenerator: the resource");
    const float width = ReadSize(*block, "width");
    const float height = ReadSize(*block, "height");
    const float length = ReadSize(*block, "length");
    // Inside this class `Block` names the member function, which is why the artifact type is
    // written Pavix::Block above.
    block->block = Block(width, height, length);
}

std::shared_ptr<PXBlock> BlockGenerator::Block(float width, float height, float length) {
    auto made = std::make_shared<PXBlock>();
    // For width 10, height 3 and length 8: a = -5, b = 1.5, c = 4, d = 5, e = -1.5, f = -4.
    const float a = width * -0.5f;
    const float b = height * 0.5f;
    const float c = length * 0.5f;
    const float d = width * 0.5f;
    const float e = height * -0.5f;
    const float f = length * -0.5f;

    made->front_upper_left = {a, b, c};
    made->front_upper_right = {d, b, c};
    made->front_bottom_left = {a, e, c};
    made->front_bottom_right = {d, e, c};
    made->back_upper_left = {a, b, f};
    made->back_upper_right = {d, b, f};
    made->back_bottom_left = {a, e, f};
    made->back_bottom_right = {d, e, f};

    const PXBlock& k = *made;
    // The storage index does not set the sub-mesh order; PXBlock::GetFaces does that through the
    // named pointers.
    const auto faces = std::make_shared<SixFaces>();
    // Triangle (2, 1, 0) here is back right, back left, front left. With the sizes above its edges
    // from the first corner are (-10, 0, 0) and (-10, 0, 8), whose cross product (0, 80, 0) points
    // up like the normal. Reordering corners can turn a face inward.
    made->upper_face = MakeFace(
        faces, 0, {k.front_upper_left, k.back_upper_left, k.back_upper_right, k.front_upper_right},
        platform::Vector3::Up(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    made->bottom_face = MakeFace(
        faces, 1,
        {k.front_bottom_left, k.front_bottom_right, k.back_bottom_right, k.back_bottom_left},
        platform::Vector3::Down(), {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    // On the four side faces v is 1 at the top and 0 at the bottom.
    made->left_face = MakeFace(
        faces, 2, {k.front_upper_left, k.front_bottom_left, k.back_bottom_left, k.back_upper_left},
        platform::Vector3::Left(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    made->right_face = MakeFace(
        faces, 3,
        {k.front_upper_right, k.back_upper_right, k.back_bottom_right, k.front_bottom_right},
        platform::Vector3::Right(), {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    made->front_face = MakeFace(
        faces, 4,
        {k.front_upper_left, k.front_upper_right, k.front_bottom_right, k.front_bottom_left},
        platform::Vector3::Forward(), {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    made->back_face = MakeFace(
        faces, 5, {k.back_upper_left, k.back_bottom_left, k.back_bottom_right, k.back_upper_right},
        platform::Vector3::Back(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    return made;
}

}  // namespace Pavix
