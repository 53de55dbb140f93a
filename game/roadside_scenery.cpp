// Sections:
//   [placement]  the spots of a piece from the seed and its sample position
//   [meshes]     the low-poly parts, built in code
//   [parts]      where each part of a spot goes
//   [component]  the piece's copies, the lamps at night
#include "game/roadside_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include "game/day_cycle.h"
#include "game/quality.h"
#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "track/track_piece_editor.h"

namespace game {

using platform::Color;
using platform::Handle;
using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector3;
using Instance = platform::gfx::InstancedMeshRenderer::Instance;

// [placement]

namespace {

// One 64-bit seed for a piece's generator from the run's seed and the piece's
// sample position, mixed by the SplitMix64 finaliser (Steele, Lea and Flood,
// "Fast splittable pseudorandom number generators", 2014) so that neighbouring
// positions give unrelated streams.
std::uint64_t PieceSeed(std::uint64_t seed, float point_z) {
    // -0 and +0 are the same position.
    const float position = point_z == 0.0f ? 0.0f : point_z;
    // The bits of the float (std::bit_cast, which emscripten's libc++ lacks).
    std::uint32_t bits;
    std::memcpy(&bits, &position, sizeof bits);
    std::uint64_t z = seed ^ (static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in [0, 1) from the top 53 bits: std::mt19937_64's output is fixed by
// the standard, its distributions are not, so this keeps a seed's scenery the
// same with every standard library.
float Uniform(std::mt19937_64& random) {
    return static_cast<float>(static_cast<double>(random() >> 11) * 0x1.0p-53);
}

bool PositiveFinite(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

std::vector<ScenerySpot> PlaceRoadsideScenery(std::uint64_t seed, float point_z,
                                              const SceneryLayout& layout) {
    if (layout.spots_per_side < 0 || layout.spots_per_side > SceneryLayout::MOST_SPOTS_PER_SIDE)
        throw std::invalid_argument("PlaceRoadsideScenery: spots_per_side is " +
                                    std::to_string(layout.spots_per_side) + ", not in 0.." +
                                    std::to_string(SceneryLayout::MOST_SPOTS_PER_SIDE));
    const Vector3 size = layout.road_size;
    if (!PositiveFinite(size.x) || !PositiveFinite(size.y) || !PositiveFinite(size.z))
        throw std::invalid_argument(
            "PlaceRoadsideScenery: the road size must be finite and positive");
    std::mt19937_64 random(PieceSeed(seed, point_z));
    std::vector<ScenerySpot> spots;
    spots.reserve(static_cast<std::size_t>(layout.spots_per_side) * 2);
    const float spacing = size.z / static_cast<float>(layout.spots_per_side);
    const float edge = size.x * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < layout.spots_per_side; ++i) {
            ScenerySpot spot;
            // Within a quarter of the spacing of its even place, so that no spot
            // comes near the piece's slanted or welded ends.
            const float z = -size.z * 0.5f + spacing * (static_cast<float>(i) + 0.5f) +
                            (Uniform(random) - 0.5f) * spacing * 0.5f;
            const float pick = Uniform(random);
            const float offset = Uniform(random);
            spot.shade = Uniform(random);
            const float turn = Uniform(random);
            if (pick < 0.45f) {
                spot.kind = SceneryKind::LAMP_POST;
                spot.foot = {side * (edge + 0.35f), size.y * 0.5f, z};
                spot.yaw_degrees = side < 0.0f ? 0.0f : 180.0f;
            } else if (pick < 0.8f) {
                spot.kind = SceneryKind::TREE;
                spot.foot = {side * (edge + 2.5f + 3.0f * offset), size.y * 0.5f, z};
                spot.yaw_degrees = 360.0f * turn;
                spot.scale = 0.8f + 0.5f * spot.shade;
            } else {
                spot.kind = SceneryKind::ROCK;
                spot.foot = {side * (edge + 3.0f + 4.0f * offset), size.y * 0.5f, z};
                spot.yaw_degrees = 360.0f * turn;
                spot.scale = 0.7f + 0.6f * offset;
            }
            spots.push_back(spot);
        }
    }
    return spots;
}

// [meshes]

namespace {

// Flat-shaded triangles: each has its own three vertices and its face normal,
// and is turned to face away from `inside`, a point within the solid.
class FlatMeshBuilder {
public:
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
        Vector3 normal = Vector3::Cross(b - a, c - a);
        if (Vector3::Dot(normal, (a + b + c) * (1.0f / 3.0f) - inside) < 0.0f) {
            std::swap(b, c);
            normal = normal * -1.0f;
        }
        normal = normal.Normalized();
        for (const Vector3& corner : {a, b, c}) {
            triangles_.push_back(static_cast<std::int32_t>(vertices_.size()));
            vertices_.push_back(corner);
            normals_.push_back(normal);
        }
    }

    void Box(Vector3 low, Vector3 high) {
        const Vector3 centre = (low + high) * 0.5f;
        const auto corner = [&](int k) {
            return Vector3{(k & 1) ? high.x : low.x, (k & 2) ? high.y : low.y,
                           (k & 4) ? high.z : low.z};
        };
        // Each face as two triangles over its four corners.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            Triangle(corner(f[0]), corner(f[1]), corner(f[2]), centre);
            Triangle(corner(f[0]), corner(f[2]), corner(f[3]), centre);
        }
    }

    // A cone of `sides` about the y axis, closed by its base.
    void Cone(float base_y, float radius, float apex_y, int sides) {
        const Vector3 apex{0.0f, apex_y, 0.0f};
        const Vector3 base_centre{0.0f, base_y, 0.0f};
        const Vector3 inside{0.0f, base_y + (apex_y - base_y) * 0.25f, 0.0f};
        for (int k = 0; k < sides; ++k) {
            const Vector3 a = RingPoint(k, sides, radius, base_y);
            const Vector3 b = RingPoint(k + 1, sides, radius, base_y);
            Triangle(a, b, apex, inside);
            Triangle(a, b, base_centre, inside);
        }
    }

    static Vector3 RingPoint(int k, int sides, float radius, float y) {
        const float angle = 6.2831853f * static_cast<float>(k % sides) / static_cast<float>(sides);
        return {radius * std::cos(angle), y, radius * std::sin(angle)};
    }

    Handle<platform::Mesh> Build(platform::Scene& scene, const std::string& name) {
        Handle<platform::Mesh> mesh = platform::Mesh::Create(name);
        mesh->SetGeometry(std::move(vertices_), {}, std::move(triangles_), std::move(normals_));
        mesh->RecalculateBounds();
        scene.AdoptMesh(mesh);
        return mesh;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<std::int32_t> triangles_;
};

// Pole and arm of a lamp post: the pole beside the road's edge, from below the
// road's bottom to well above the car, the arm reaching over the road (+x).
constexpr float kArmHeight = 6.3f;

Handle<platform::Mesh> PoleMesh(platform::Scene& scene) {
    FlatMeshBuilder builder;
    builder.Box({-0.12f, -4.0f, -0.12f}, {0.12f, kArmHeight + 0.2f, 0.12f});
    builder.Box({0.0f, kArmHeight, -0.08f}, {1.9f, kArmHeight + 0.18f, 0.08f});
    return builder.Build(scene, "lamp pole");
}

Handle<platform::Mesh> LampMesh(platform::Scene& scene) {
    FlatMeshBuilder builder;
    builder.Box({1.2f, kArmHeight - 0.22f, -0.26f}, {2.1f, kArmHeight, 0.26f});
    return builder.Build(scene, "lamp head");
}

// A boulder of about unit radius: two rings of seven uneven corners between a
// top and a bottom point (a fixed shape: every copy is the same mesh).
Handle<platform::Mesh> RockMesh(platform::Scene& scene) {
    constexpr int kSides = 7;
    const float lower_radii[kSides] = {1.0f, 0.82f, 0.95f, 0.74f, 0.9f, 1.05f, 0.8f};
    const float upper_radii[kSides] = {0.6f, 0.7f, 0.52f, 0.66f, 0.58f, 0.5f, 0.72f};
    const Vector3 top{0.1f, 1.0f, -0.05f};
    const Vector3 bottom{-0.05f, -0.9f, 0.08f};
    const Vector3 inside{0.0f, 0.1f, 0.0f};
    FlatMeshBuilder builder;
    const auto lower = [&](int k) {
        return FlatMeshBuilder::RingPoint(k, kSides, lower_radii[k % kSides], 0.0f);
    };
    const auto upper = [&](int k) {
        // Half a step round, so the faces between the rings are triangles.
        Vector3 p = FlatMeshBuilder::RingPoint(k, kSides, upper_radii[k % kSides], 0.6f);
        const float c = std::cos(0.4488f), s = std::sin(0.4488f);
        return Vector3{p.x * c - p.z * s, p.y, p.x * s + p.z * c};
    };
    for (int k = 0; k < kSides; ++k) {
        builder.Triangle(lower(k), lower(k + 1), bottom, inside);
        builder.Triangle(lower(k), lower(k + 1), upper(k), inside);
        builder.Triangle(upper(k), upper(k + 1), lower(k + 1), inside);
        builder.Triangle(upper(k), upper(k + 1), top, inside);
    }
    return builder.Build(scene, "rock");
}

Handle<platform::Mesh> TrunkMesh(platform::Scene& scene) {
    FlatMeshBuilder builder;
    builder.Box({-0.18f, 0.0f, -0.18f}, {0.18f, 2.0f, 0.18f});
    return builder.Build(scene, "tree trunk");
}

// Two stacked cones of six sides, a low-poly fir.
Handle<platform::Mesh> CrownMesh(platform::Scene& scene) {
    FlatMeshBuilder builder;
    builder.Cone(1.2f, 1.3f, 3.4f, 6);
    builder.Cone(2.4f, 0.95f, 4.4f, 6);
    return builder.Build(scene, "tree crown");
}

platform::Material Paint(const char* shader, Color color) {
    platform::Material material = platform::Material::FromShaderName(shader);
    material.color = color;
    return material;
}

}  // namespace

std::shared_ptr<const SceneryLook> CreateSceneryLook(platform::Scene& scene) {
    const std::array<Handle<platform::Mesh>, SCENERY_PART_COUNT> meshes = {
        PoleMesh(scene), LampMesh(scene), RockMesh(scene), TrunkMesh(scene), CrownMesh(scene)};
    std::vector<platform::CombineInstance> entries;
    for (const Handle<platform::Mesh>& mesh : meshes)
        entries.push_back({mesh, 0, Matrix4x4::Identity()});
    Handle<platform::Mesh> parts = platform::Mesh::Create("scenery parts");
    parts->CombineMeshes(entries, false, false);
    scene.AdoptMesh(parts);
    auto look = std::make_shared<SceneryLook>(
        SceneryLook{meshes,
                    parts,
                    {Paint("Standard", {0.55f, 0.57f, 0.60f, 1.0f}),
                     Paint("Standard", {0.95f, 0.92f, 0.80f, 1.0f}),
                     Paint("Standard", {0.50f, 0.45f, 0.40f, 1.0f}),
                     Paint("Standard", {0.42f, 0.29f, 0.18f, 1.0f}),
                     Paint("Standard", {0.22f, 0.48f, 0.24f, 1.0f})},
                    Paint("Unlit/Color", {1.0f, 0.88f, 0.55f, 1.0f})});
    return look;
}

// [parts]

void AddSpotParts(const ScenerySpot& spot, float road_height,
                  std::array<std::vector<Instance>, SCENERY_PART_COUNT>& placements) {
    const Matrix4x4 at = Matrix4x4::TRS(spot.foot, Quaternion::Euler(0.0f, spot.yaw_degrees, 0.0f),
                                        Vector3::One() * spot.scale);
    const auto add = [&](SceneryPart part, const Matrix4x4& placement, Color tint) {
        placements[static_cast<std::size_t>(part)].push_back(
            {placement, tint, static_cast<int>(part)});
    };
    const float s = spot.shade;
    const Color stone{0.85f + 0.3f * s, 0.85f + 0.28f * s, 0.85f + 0.25f * s, 1.0f};
    switch (spot.kind) {
        case SceneryKind::LAMP_POST:
            add(SceneryPart::POLE, at, Color::White());
            add(SceneryPart::LAMP, at, Color::White());
            break;
        case SceneryKind::TREE:
            // A fir on a rock islet whose top is just below the road's top.
            add(SceneryPart::ROCK,
                at * Matrix4x4::TRS({0.0f, -0.95f, 0.0f}, Quaternion::Identity(),
                                    {1.7f, 0.8f, 1.7f}),
                stone);
            add(SceneryPart::TRUNK,
                at * Matrix4x4::TRS({0.0f, -0.2f, 0.0f}, Quaternion::Identity(), Vector3::One()),
                Color::White());
            add(SceneryPart::CROWN,
                at * Matrix4x4::TRS({0.0f, -0.2f, 0.0f}, Quaternion::Identity(), Vector3::One()),
                {1.15f - 0.3f * s, 0.9f + 0.2f * s, 0.85f + 0.1f * s, 1.0f});
            break;
        case SceneryKind::ROCK:
            // A pillar that rises from below the road's bottom to a little above its top.
            add(SceneryPart::ROCK,
                at * Matrix4x4::TRS({0.0f, -road_height, 0.0f}, Quaternion::Identity(),
                                    {1.8f, road_height + 1.5f, 1.8f}),
                stone);
            break;
    }
}

// [component]

int RoadsideScenery::ShownSpotsPerSide() const {
    return std::min(spots_per_side, QualityProfileOf(CurrentQuality()).most_scenery_spots_per_side);
}

void RoadsideScenery::Start() {
    const Handle<Pavix::TrackPieceEditor> editor = GetComponent<Pavix::TrackPieceEditor>();
    if (!look || !editor.IsLive())
        return;
    SceneryLayout layout;
    layout.road_size = editor->size;
    layout.spots_per_side = ShownSpotsPerSide();
    std::array<std::vector<Instance>, SCENERY_PART_COUNT> placements;
    for (const ScenerySpot& spot : PlaceRoadsideScenery(editor->seed, editor->point.z, layout))
        AddSpotParts(spot, layout.road_size.y, placements);
    std::vector<Instance> copies;
    for (const std::vector<Instance>& part : placements)
        copies.insert(copies.end(), part.begin(), part.end());
    if (copies.empty())
        return;
    Handle<platform::GameObject> child = platform::GameObject::Create("Scenery");
    child->GetTransform().SetParent(GetGameObject().GetTransformHandle(), false);
    child->AddComponent<platform::MeshFilter>()->SetSharedMesh(look->parts);
    copies_ = child->AddComponent<platform::gfx::InstancedMeshRenderer>();
    copies_->materials = look->materials;
    copies_->instances = std::move(copies);
    has_lamps_ = !placements[static_cast<std::size_t>(SceneryPart::LAMP)].empty();
    glowing_ = false;
    if (!has_lamps_)
        return;
    with_lamps_.push_back(platform::Handle<RoadsideScenery>::Of(*this));
    Relight(DayLightAt(RunOdometer::Distance()).night);
}

void RoadsideScenery::Relight(float night) {
    if (!has_lamps_ || !copies_.IsLive() || !look)
        return;
    const bool glow = night > lamps_on_above_night;
    if (glow == glowing_)
        return;
    glowing_ = glow;
    constexpr auto kLamp = static_cast<std::size_t>(SceneryPart::LAMP);
    copies_->materials[kLamp] = glow ? look->lamp_glow : look->materials[kLamp];
}

void RoadsideScenery::RelightAll(float night) {
    std::erase_if(with_lamps_, [](const platform::Handle<RoadsideScenery>& scenery) {
        return !scenery.IsLive();
    });
    for (const platform::Handle<RoadsideScenery>& scenery : with_lamps_)
        scenery->Relight(night);
}

}  // namespace game
