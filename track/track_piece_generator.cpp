// Sections:
//   [helpers]        parameters, faces and corner writes
//   [geometry]       the four public helpers
//   [piece stage]    sub-seeds, angles, block, cut and bank, coupling point
//   [coupling stage] placement, back-end weld, mesh, renderer, collider
#include "track/track_piece_generator.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/vp_object.h"
#include "mesh/block_generator.h"
#include "mesh/px_block.h"
#include "mesh/px_mesh.h"
#include "mesh/standard_block.h"
#include "noise/curvature.h"
#include "noise/distortion_generator.h"
#include "noise/inclination.h"
#include "noise/px_points.h"
#include "noise/tilt.h"
#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_collider.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "random/seed_generator.h"
#include "track/abstract_artifact_of.h"
#include "track/track_piece.h"

namespace Pavix {

namespace {

using platform::Vector3;

constexpr const char* kWhere = "TrackPieceGenerator.Generate(): ";

// [helpers]

// The failure messages are only put together when a lookup fails: a piece makes
// a dozen lookups, and building their texts up front costs more than the lookups.
template <class Kind>
std::shared_ptr<Kind> AbstractOf(const vexaPLY::vPConcrete& piece, const char* alias,
                                 const char* whose) {
    return AbstractArtifactOf<Kind>(piece, alias, [alias, whose] {
        return std::string(kWhere) + "abstract artifact \"" + alias + "\" of the " + whose;
    });
}

float FloatOf(const vexaPLY::vPArtifact& artifact, const char* owner, std::string_view alias) {
    if (const Float* value = vexaPLY::ParameterKind<Float>(artifact.PeekParameter(alias))) {
        return value->GetValue();
    }
    return vexaPLY::CastObject<Float>(artifact.SelectParameter(alias),
                                      std::string(kWhere) + "parameter \"" + std::string(alias) +
                                          "\" of \"" + owner + "\"")
        ->GetValue();
}

[[noreturn]] void ThrowMissingFace(const std::shared_ptr<PXMesh>& face, const char* name) {
    if (!face) {
        throw vexaPLY::MissingObjectError(std::string(kWhere) + "the block has no " + name);
    }
    throw vexaPLY::MissingObjectError(std::string(kWhere) + "the " + name + " has no vertices");
}

inline PXMesh& FaceOf(const std::shared_ptr<PXMesh>& face, const char* name) {
    if (!face || !face->vertices) {
        ThrowMissingFace(face, name);
    }
    return *face;
}

std::string Text(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

[[noreturn]] void ThrowNoVertexAt(const char* face_name, Vector3 find) {
    throw vexaPLY::IndexError(std::string(kWhere) + "the " + face_name + " has no vertex at " +
                              Text(find) + " (index -1)");
}

// One row of a corner table: the first vertex equal to `find` becomes `value`.
struct CornerMove {
    Vector3 find;
    Vector3 value;
};

// The rows of a corner table that concern one face, in table order: each row finds
// its vertex among the face's vertices as the rows before it left them.
template <std::size_t kRows>
void MoveCorners(const TrackPieceGenerator& generator, const std::shared_ptr<PXMesh>& face,
                 const char* face_name, const CornerMove (&rows)[kRows]) {
    std::vector<Vector3>& vertices = *FaceOf(face, face_name).vertices;
    for (const CornerMove& row : rows) {
        const std::int32_t index = generator.FindPointIndexInArray(row.find, vertices);
        if (index < 0) {
            ThrowNoVertexAt(face_name, row.find);
        }
        vertices[static_cast<std::size_t>(index)] = row.value;
    }
}

// The four corners of one end of the block (front or back), in the order upper left,
// upper right, bottom left, bottom right.
struct EndCorners {
    Vector3* upper_left;
    Vector3* upper_right;
    Vector3* bottom_left;
    Vector3* bottom_right;
};

// Moves one end's four corners to `to` (same order) on the four side faces and on the
// end face, row by row as the corner table has them; each corner field of the end
// changes right after its own row on the end face.
void MoveEndCorners(const TrackPieceGenerator& generator, PXBlock& block,
                    const std::shared_ptr<PXMesh>& end_face, const char* end_face_name,
                    EndCorners end, const Vector3 (&to)[4]) {
    const Vector3 ul = to[0];
    const Vector3 ur = to[1];
    const Vector3 bl = to[2];
    const Vector3 br = to[3];
    MoveCorners(generator, block.upper_face, "upper_face",
                {{*end.upper_left, ul}, {*end.upper_right, ur}});
    MoveCorners(generator, block.bottom_face, "bottom_face",
                {{*end.bottom_left, bl}, {*end.bottom_right, br}});
    MoveCorners(generator, block.left_face, "left_face",
                {{*end.upper_left, ul}, {*end.bottom_left, bl}});
    MoveCorners(generator, block.right_face, "right_face",
                {{*end.upper_right, ur}, {*end.bottom_right, br}});
    MoveCorners(generator, end_face, end_face_name, {{*end.bottom_right, br}});
    *end.bottom_right = br;
    MoveCorners(generator, end_face, end_face_name, {{*end.bottom_left, bl}});
    *end.bottom_left = bl;
    MoveCorners(generator, end_face, end_face_name, {{*end.upper_right, ur}});
    *end.upper_right = ur;
    MoveCorners(generator, end_face, end_face_name, {{*end.upper_left, ul}});
    *end.upper_left = ul;
}

// The four front (or back) corners of a block turned about `pivot` by one rotation:
// what RotatePointAroundPivot gives for each, with the rotation made once.
void RotateCornersAroundPivot(Vector3 (&corners)[4], Vector3 pivot, Vector3 angles) {
    const platform::Quaternion rotation = platform::Quaternion::Euler(angles);
    for (Vector3& corner : corners) {
        corner = rotation * (corner - pivot) + pivot;
    }
}

// Sets the world rotation of `transform` to `rotation` made unit, through the
// exact inverse of the parent's rotation. Placing a piece under its parent through
// the conjugate alone lets the length of the rotation grow piece by piece (it is
// cubed along every coupling), until the road's placement overflows.
void SetUnitWorldRotation(platform::Transform& transform, platform::Quaternion rotation) {
    rotation = rotation.Normalized();
    const platform::Transform* parent = transform.GetParentPointer();
    if (parent == nullptr) {
        transform.SetRotation(rotation);
        return;
    }
    const platform::Quaternion p = parent->GetRotation();
    const float length_squared = platform::Quaternion::Dot(p, p);
    const platform::Quaternion inverse(-p.x / length_squared, -p.y / length_squared,
                                       -p.z / length_squared, p.w / length_squared);
    transform.SetLocalRotation(inverse * rotation);
}

}  // namespace

// [geometry]

Vector3 TrackPieceGenerator::RotatePointAroundPivot(Vector3 point, Vector3 pivot,
                                                    Vector3 angles) const {
    return platform::Quaternion::Euler(angles) * (point - pivot) + pivot;
}

bool TrackPieceGenerator::LinePlaneIntersection(Vector3& intersection, Vector3 line_point,
                                                Vector3 line_vec, Vector3 plane_normal,
                                                Vector3 plane_point) const {
    intersection = Vector3::Zero();
    const float num = Vector3::Dot(plane_point - line_point, plane_normal);
    const float den = Vector3::Dot(line_vec, plane_normal);
    if (den == 0.0f) {
        return false;
    }
    intersection = line_point + SetVectorLength(line_vec, num / den);
    return true;
}

Vector3 TrackPieceGenerator::SetVectorLength(Vector3 vector, float size) {
    return vector.Normalized() * size;
}

// [piece stage]

void TrackPieceGenerator::Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) {
    // The failure message is only put together when the cast fails.
    std::shared_ptr<TrackPiece> piece;
    if (auto* cast = dynamic_cast<TrackPiece*>(resource.get())) {
        piece = std::shared_ptr<TrackPiece>(resource, cast);
    } else {
        piece = vexaPLY::CastObject<TrackPiece>(resource, std::string(kWhere) + "the resource");
    }

    const auto seeds = vexaPLY::Create<SeedGenerator>();
    seeds->SetSeed(piece->GetSeed());
    const auto distortions = vexaPLY::Create<DistortionGenerator>();

    float angles[3] = {};
    const struct {
        const char* alias;
        std::shared_ptr<Distortion> (*take)(const TrackPiece&);
    } kDistortions[] = {
        {"inclination",
         [](const TrackPiece& p) -> std::shared_ptr<Distortion> {
             return AbstractOf<Inclination>(p, "inclination", "piece");
         }},
        {"curvature",
         [](const TrackPiece& p) -> std::shared_ptr<Distortion> {
             return AbstractOf<Curvature>(p, "curvature", "piece");
         }},
        {"tilt",
         [](const TrackPiece& p) -> std::shared_ptr<Distortion> {
             return AbstractOf<Tilt>(p, "tilt", "piece");
         }},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const std::shared_ptr<Distortion> distortion = kDistortions[i].take(*piece);
        distortion->SetSeed(seeds->Generate()->GetValue());
        distortions->Generate(distortion);
        angles[i] = FloatOf(*distortion, kDistortions[i].alias, "distortion_angle");
    }
    const float a_incl = angles[0];
    const float a_curv = angles[1];
    const float a_tilt = angles[2];

    const auto block_artifact = AbstractOf<StandardBlock>(*piece, "block", "piece");
    block_artifact->SetSeed(seeds->Generate()->GetValue());
    // The block about to be replaced gives its engine meshes back, so generating
    // a piece again does not leave meshes behind.
    if (block_artifact->block) {
        block_artifact->block->ReleaseEngineMeshes();
    }
    vexaPLY::Create<BlockGenerator>()->Generate(block_artifact);
    PXBlock& block = *block_artifact->block;
    const float w = FloatOf(*block_artifact, "block", "width");
    const float h = FloatOf(*block_artifact, "block", "height");

    const Vector3 r1(a_incl - 90.0f, a_curv - 90.0f, 0.0f);
    const Vector3 c = (block.front_bottom_left + block.front_bottom_right + block.front_upper_left +
                       block.front_upper_right) /
                      4.0f;

    Vector3 turned[4] = {block.front_bottom_right, block.front_bottom_left, block.front_upper_right,
                         block.front_upper_left};
    RotateCornersAroundPivot(turned, c, r1);
    Vector3 br = turned[0];
    Vector3 bl = turned[1];
    Vector3 ur = turned[2];
    Vector3 ul = turned[3];

    // Side cut: each bottom and upper edge meets the side planes x = ±w/2.
    const Vector3 right_plane(0.5f * w, 0.0f, 0.0f);
    const Vector3 left_plane(-0.5f * w, 0.0f, 0.0f);
    const Vector3 br_before_side = br;
    LinePlaneIntersection(br, bl, (br - bl).Normalized(), Vector3::Left(), right_plane);
    LinePlaneIntersection(bl, br_before_side, (bl - br_before_side).Normalized(), Vector3::Right(),
                          left_plane);
    const Vector3 ur_before_side = ur;
    LinePlaneIntersection(ur, ul, (ur - ul).Normalized(), Vector3::Left(), right_plane);
    LinePlaneIntersection(ul, ur_before_side, (ul - ur_before_side).Normalized(), Vector3::Right(),
                          left_plane);

    // Top and bottom cut: each side edge meets the planes y = ±h/2.
    const Vector3 bottom_plane(0.0f, -0.5f * h, 0.0f);
    const Vector3 upper_plane(0.0f, 0.5f * h, 0.0f);
    const Vector3 br_before_height = br;
    LinePlaneIntersection(br, ur, (br - ur).Normalized(), Vector3::Up(), bottom_plane);
    LinePlaneIntersection(ur, br_before_height, (ur - br_before_height).Normalized(),
                          Vector3::Down(), upper_plane);
    const Vector3 bl_before_height = bl;
    LinePlaneIntersection(bl, ul, (bl - ul).Normalized(), Vector3::Up(), bottom_plane);
    LinePlaneIntersection(ul, bl_before_height, (ul - bl_before_height).Normalized(),
                          Vector3::Down(), upper_plane);

    const Vector3 r2(0.0f, 0.0f, a_tilt - 90.0f);
    Vector3 banked[4] = {br, bl, ur, ul};
    RotateCornersAroundPivot(banked, c, r2);
    br = banked[0];
    bl = banked[1];
    ur = banked[2];
    ul = banked[3];

    MoveEndCorners(*this, block, block.front_face, "front_face",
                   {&block.front_upper_left, &block.front_upper_right, &block.front_bottom_left,
                    &block.front_bottom_right},
                   {ul, ur, bl, br});

    piece->coupling_point = std::make_shared<PXPoints>();
    piece->coupling_point->points.emplace(2);
    piece->coupling_point->SetPoint(c, 0);
    piece->coupling_point->SetPoint(Vector3(a_incl - 90.0f, a_curv - 90.0f, a_tilt - 90.0f), 1);

    // [coupling stage]

    if (const auto parent = std::dynamic_pointer_cast<TrackPiece>(piece->GetParentNode())) {
        if (!parent->coupling_point) {
            throw vexaPLY::MissingObjectError(std::string(kWhere) +
                                              "the parent piece was never generated (it has "
                                              "no coupling_point)");
        }
        const platform::Transform& parent_transform = parent->scene_object.Require().GetTransform();
        platform::Transform& own = piece->scene_object.Require().GetTransform();

        own.SetPosition(parent_transform.TransformPoint(parent->coupling_point->GetPoint(0)));
        SetUnitWorldRotation(own, parent_transform.GetRotation());
        SetUnitWorldRotation(own, platform::Quaternion::Euler(parent->coupling_point->GetPoint(1)) *
                                      own.GetRotation());
        const float length = FloatOf(*block_artifact, "block", "length");
        own.Translate(Vector3(0.0f, 0.0f, 0.5f * length), platform::Space::SELF);

        const auto parent_block_artifact = AbstractOf<Block>(*parent, "block", "parent piece");
        if (!parent_block_artifact->block) {
            throw vexaPLY::MissingObjectError(std::string(kWhere) +
                                              "the parent piece was never generated (its "
                                              "\"block\" has no block)");
        }
        const PXBlock& parent_block = *parent_block_artifact->block;
        const auto into_piece = [&](Vector3 corner) {
            return own.InverseTransformPoint(parent_transform.TransformPoint(corner));
        };
        const Vector3 qul = into_piece(parent_block.front_upper_left);
        const Vector3 qur = into_piece(parent_block.front_upper_right);
        const Vector3 qbl = into_piece(parent_block.front_bottom_left);
        const Vector3 qbr = into_piece(parent_block.front_bottom_right);

        MoveEndCorners(*this, block, block.back_face, "back_face",
                       {&block.back_upper_left, &block.back_upper_right, &block.back_bottom_left,
                        &block.back_bottom_right},
                       {qul, qur, qbl, qbr});
    }

    platform::GameObject& object = piece->scene_object.Require();
    platform::Handle<platform::MeshFilter> filter = object.GetComponent<platform::MeshFilter>();
    if (!filter.IsLive()) {
        filter = object.AddComponent<platform::MeshFilter>();
    }
    filter->SetSharedMesh(block.GetEngineMesh(/*get_from_cache=*/true,
                                              /*clear_generation_data=*/true));

    if (!object.GetComponent<platform::Renderer>().IsLive()) {
        const platform::Handle<platform::MeshRenderer> renderer =
            object.AddComponent<platform::MeshRenderer>();
        std::vector<platform::Material> materials;
        materials.reserve(6);
        for (int i = 0; i < 6; ++i) {
            materials.push_back(platform::Material::FromShaderName("Standard"));
        }
        renderer->materials = std::move(materials);
    }

    platform::Handle<platform::MeshCollider> collider =
        object.GetComponent<platform::MeshCollider>();
    if (!collider.IsLive()) {
        collider = object.AddComponent<platform::MeshCollider>();
    }
    collider->shared_mesh = filter->GetSharedMesh();
}

}  // namespace Pavix
