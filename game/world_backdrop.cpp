/*
 * Builds and moves the scenery around a followed object: a noise-shaped ground grid and two closed
 * rings of hills. Heights depend on the seed and on world position or angle, so the same place
 * gets the same height whenever it is sampled. Each late update eases a base height after the
 * target, centres the hills on it, and rebuilds the ground when its snapped corner or cell count
 * changes. MakeWorldBackdrop assembles the objects and meshes, and the component takes over from
 * Start.
 */
#include "game/world_backdrop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>
#include <vector>

#include "game/ima_dumb_car.h"
#include "game/quality.h"
#include "noise/lib_noise_plugin.h"
#include "noise/module_handler.h"
#include "noise/module_kinds.h"
#include "noise/point.h"
#include "noise/px_points.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/time.h"

namespace game {

using platform::Vector3;

namespace {

constexpr int kHillSegments = 96;
// Lower edge of the hill walls, measured from the base height that the hills follow.
constexpr float kHillBottom = -400.0f;

struct Ring {
    float radius, low, high;
};
// The far ring is also taller as seen from the centre: 280 / 1150 is about 0.24 against 150 / 800,
// about 0.19, so its peaks can show above the near ones.
constexpr Ring kRings[2] = {{800.0f, 15.0f, 150.0f}, {1150.0f, 70.0f, 280.0f}};

// Perlin noise at every point of `points` (heights written in place) through the
// noise plug-in, as the road's own distortions are made: the game never links the
// noise library itself. Flat (0) where the plug-in answers false.
void PerlinHeights(std::uint64_t seed, int octaves, std::vector<Ovra::Point>& points) {
    auto perlin = std::make_shared<Ovra::LibNoiseModules::Perlin>();
    // Keeping the low 31 bits makes the seed non-negative after the cast; seeds that differ only
    // in higher bits give the same land.
    perlin->seed = static_cast<std::int32_t>(seed & 0x7fffffff);
    perlin->octaves = octaves;
    const std::shared_ptr<Ovra::LibNoiseModules::ModuleHandler> handlers[] = {
        std::make_shared<Ovra::LibNoiseModules::ModuleHandler>(perlin)};
    auto set = std::make_shared<Pavix::PXPoints>();
    // The caller's vector is lent to the plug-in and taken back below, on failure too, so the
    // caller still finds its points, with heights of 0.
    set->points = std::move(points);
    bool made = false;
    try {
        made = Ovra::LibNoisePlugin::GeneratePointsHeight(handlers, set, 1.0f);
    } catch (const std::exception& failure) {
        // The road needs the plug-in too and shows its error; the backdrop only
        // goes flat, once told.
        static bool told = false;
        if (!told)
            platform::LogWarning(std::string("backdrop: flat ground and hills: ") + failure.what());
        told = true;
    }
    points = std::move(*set->points);
    // Also overwrites heights the plug-in may have written before it failed, so the result is
    // wholly noise or wholly flat.
    if (!made) {
        for (Ovra::Point& point : points)
            point.height = 0.0;
    }
}

Ovra::Point GroundPoint(float x, float z) {
    // Samples world coordinates, so a hill stays where it is when the grid moves under the car.
    // One unit of noise spans about 286 world units.
    return {x * 0.0035, 0.5, z * 0.0035, 0.0};
}
constexpr float kGroundRelief = 28.0f;

// Around a circle in the noise's space, so the ring closes on itself.
Ovra::Point HillPoint(int ring, float angle) {
    // The third coordinate sets the two rings 10 apart in the noise, so they do not repeat each
    // other's outline.
    return {std::cos(angle) * 2.2, std::sin(angle) * 2.2, 10.0 * ring + 0.5, 0.0};
}
float HillFromNoise(double value, float low, float high) {
    // Noise of 0 lands halfway: 82.5 on the near ring's 15 to 150. Stronger noise, from about 0.83
    // either way, is cut off at the limits.
    const float t = std::clamp(static_cast<float>(0.5 + 0.6 * value), 0.0f, 1.0f);
    return low + (high - low) * t;
}

// Appends the triangle (a, b, c) turned to face `towards`: a triangle is seen
// from the side on which it runs clockwise.
void AddFacing(std::vector<std::int32_t>& triangles, const std::vector<Vector3>& vertices,
               std::int32_t a, std::int32_t b, std::int32_t c, Vector3 towards) {
    const Vector3 pa = vertices[static_cast<std::size_t>(a)];
    const Vector3 normal = Vector3::Cross(vertices[static_cast<std::size_t>(b)] - pa,
                                          vertices[static_cast<std::size_t>(c)] - pa);
    // A negative product means the normal points away from the target; swapping two corners
    // reverses the winding and so the visible side.
    if (Vector3::Dot(normal, towards - pa) < 0.0f)
        std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
}

platform::Handle<platform::Mesh> HillsMesh(std::uint64_t seed, int ring) {
    std::vector<Vector3> vertices;
    std::vector<std::int32_t> triangles;
    const Ring& r = kRings[ring];
    auto angle_of = [](int k) {
        return 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) /
               static_cast<float>(kHillSegments);
    };
    std::vector<Ovra::Point> noise;
    // Runs one past the last segment, so the first column is repeated at the full turn: 97 columns
    // for 96 segments, and no index has to wrap round.
    for (int k = 0; k <= kHillSegments; ++k)
        noise.push_back(HillPoint(ring, angle_of(k)));
    // The seed is shifted by one to keep the hills from sharing the ground's noise. HillHeight
    // must use the same shift and octaves to agree with this mesh.
    PerlinHeights(seed + 1, 4, noise);
    for (int k = 0; k <= kHillSegments; ++k) {
        const float angle = angle_of(k);
        const float x = std::sin(angle) * r.radius, z = std::cos(angle) * r.radius;
        vertices.push_back({x, kHillBottom, z});
        vertices.push_back(
            {x, HillFromNoise(noise[static_cast<std::size_t>(k)].height, r.low, r.high), z});
    }
    for (std::int32_t k = 0; k < kHillSegments; ++k) {
        // Columns are stored bottom then top, so bottoms are even and tops odd; segment 2 uses
        // vertices 4, 5, 6 and 7.
        const std::int32_t b0 = 2 * k, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // The walls face the ring's centre, where the followed object stays.
        AddFacing(triangles, vertices, b0, t0, t1, Vector3::Zero());
        AddFacing(triangles, vertices, b0, t1, b1, Vector3::Zero());
    }
    platform::Handle<platform::Mesh> mesh = platform::Mesh::Create("hills");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

platform::Handle<platform::MeshRenderer> AddLook(platform::GameObject& object,
                                                 const platform::Handle<platform::Mesh>& mesh,
                                                 const char* shader) {
    object.AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    platform::Handle<platform::MeshRenderer> renderer =
        object.AddComponent<platform::MeshRenderer>();
    renderer->materials = {platform::Material::FromShaderName(shader)};
    return renderer;
}

}  // namespace

// Repeats BuildGrid's sampling for a single point, so its octaves and relief must stay equal to
// those there. The result is relative to the ground object, which itself moves up and down.
float WorldBackdrop::GroundHeight(std::uint64_t seed, float x, float z) {
    std::vector<Ovra::Point> noise{GroundPoint(x, z)};
    PerlinHeights(seed, 3, noise);
    return kGroundRelief * static_cast<float>(noise[0].height);
}

float WorldBackdrop::HillHeight(std::uint64_t seed, int ring, float angle, float low, float high) {
    std::vector<Ovra::Point> noise{HillPoint(ring, angle)};
    PerlinHeights(seed + 1, 4, noise);
    return HillFromNoise(noise[0].height, low, high);
}

void WorldBackdrop::BuildGround(platform::Mesh& mesh, float x0, float z0) const {
    BuildGrid(mesh, x0, z0, ground_cells, ground_cell);
}

// Noise is sampled in world coordinates but vertices are stored from the grid's own corner, so the
// object must stand at (x0, z0) for the surface to fit. n cells a side need (n + 1) squared
// vertices: 9 for n = 2.
void WorldBackdrop::BuildGrid(platform::Mesh& mesh, float x0, float z0, int n, float cell) const {
    std::vector<Ovra::Point> noise;
    noise.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            noise.push_back(
                GroundPoint(x0 + static_cast<float>(i) * cell, z0 + static_cast<float>(j) * cell));
        }
    }
    PerlinHeights(seed, 3, noise);
    std::vector<Vector3> vertices;
    vertices.reserve(noise.size());
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float height =
                static_cast<float>(noise[static_cast<std::size_t>(j * (n + 1) + i)].height);
            vertices.push_back({static_cast<float>(i) * cell, kGroundRelief * height,
                                static_cast<float>(j) * cell});
        }
    }
    // The triangles depend on n alone, and an equal vertex count means an equal n, so a grid that
    // merely moved keeps its indices and gets new vertices.
    const bool fresh = mesh.GetVertexCount() != vertices.size();
    // A grid of another size: no old triangle may point past the new vertices.
    if (fresh)
        mesh.SetTriangles(std::vector<std::int32_t>{});
    mesh.SetVertices(std::move(vertices));
    if (fresh) {
        std::vector<std::int32_t> triangles;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // Rows are n + 1 long: with n = 2, the cell at i = 0, j = 1 has p00 = 3, p10 = 4,
                // p01 = 6 and p11 = 7.
                const std::int32_t p00 = j * (n + 1) + i, p10 = p00 + 1, p01 = p00 + n + 1,
                                   p11 = p01 + 1;
                // Clockwise seen from above (x right, z up the page).
                triangles.insert(triangles.end(), {p00, p01, p11, p00, p11, p10});
            }
        }
        mesh.SetTriangles(std::move(triangles));
    }
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

float WorldBackdrop::Snap(float v, float cell) {
    // Rounds down for negative positions too: -5 with a cell of 10 gives -10, where truncation
    // would give 0 and make one double-width step around the origin.
    return std::floor(v / cell) * cell;
}

int WorldBackdrop::ShownGroundCells() const {
    // The quality level can lower the component's own count but not raise it. The inner maximum
    // keeps the upper bound from falling below 1, which std::clamp does not allow.
    return std::clamp(QualityProfileOf(CurrentQuality()).ground_cells, 1,
                      std::max(ground_cells, 1));
}

void WorldBackdrop::Start() {
    // A target that was set directly wins; the tag is looked up only without one.
    if (!follow.IsLive() && !follow_tag.empty()) {
        const platform::Handle<platform::GameObject> target =
            platform::GameObject::FindWithTag(follow_tag);
        if (target.IsLive())
            follow = target->GetTransformHandle();
    }
    // Starting at the target's height avoids easing in from another level, and equal heights keep
    // the first falling speed from showing a false drop.
    if (follow.IsLive())
        base_height_ = last_height_ = follow->GetPosition().y;
    LateUpdate();
}

void WorldBackdrop::LateUpdate() {
    if (!follow.IsLive())
        return;
    const Vector3 at = follow->GetPosition();
    const float dt = platform::Time::Current().GetDeltaTime();
    // A stopped clock would divide by zero below, and one height that is not finite would stay in
    // the smoothed values for good.
    if (std::isfinite(at.y) && dt > 0.0f) {
        const float lag = std::max(height_lag, 1e-3f);
        // The share is capped at 1 so that a long frame lands on the target instead of
        // overshooting it. With a lag of 0.5, a frame of 0.02 closes 4% of the gap.
        base_height_ += (at.y - base_height_) * std::min(1.0f, dt / lag);
        // Lagging on a long descent would bring the ground up through the road
        // (slopes of 40% and more at over a hundred units a second). The falling
        // speed is smoothed over a fifth of the lag, so a bump does not move it;
        // a car that left the road falls towards the ground as before.
        const float falling = std::max(0.0f, (last_height_ - at.y) / dt);
        falling_speed_ += (falling - falling_speed_) * std::min(1.0f, dt / (0.2f * lag));
        // With a lag of 0.5 and a steady fall of 40 units a second, easing alone would trail about
        // 20 above the target; this holds the base at least 20 below it. After a crash the limit
        // is lifted, so the ground no longer retreats from a falling car.
        if (!IMADumbCar::IsCrashed())
            base_height_ = std::min(base_height_, at.y - falling_speed_ * lag);
        last_height_ = at.y;
    }
    // The rings follow sideways without lag, so driving never brings their hills closer.
    if (hills.IsLive())
        hills->SetPosition({at.x, base_height_, at.z});
    // A position that is not finite would give a corner unequal even to itself, and so a rebuild
    // in each frame.
    if (!ground.IsLive() || !ground_mesh.IsLive() || !std::isfinite(at.x) || !std::isfinite(at.z))
        return;
    // Fewer cells cover the same ground, each the larger.
    const int cells = ShownGroundCells();
    // If 64 cells of 20 are cut to 32, each becomes 40 wide and the side stays 1280.
    const float cell =
        ground_cell * static_cast<float>(std::max(ground_cells, 1)) / static_cast<float>(cells);
    // The snapped corner can stay the same when the cell size changes, so the corner test alone
    // could miss this.
    if (cells != built_cells_)
        built_ = false;
    const float half = 0.5f * static_cast<float>(cells) * cell;
    // Snapping to whole cells puts the vertices on the same world points after a move; otherwise
    // the slopes would shift as the car drives. It also limits rebuilds to the frames in which a
    // cell border is crossed.
    const float x0 = Snap(at.x - half, cell), z0 = Snap(at.z - half, cell);
    if (!built_ || x0 != built_x_ || z0 != built_z_) {
        BuildGrid(*ground_mesh, x0, z0, cells, cell);
        built_cells_ = cells;
        built_x_ = x0;
        built_z_ = z0;
        built_ = true;
    }
    // Height changes only move the object, without touching the mesh. The corner must be the one
    // just built or still valid from before, since the vertices are relative to it.
    ground->SetPosition({x0, base_height_ - depth, z0});
}

WorldBackdropParts MakeWorldBackdrop(platform::Scene& scene, std::uint64_t seed) {
    WorldBackdropParts parts;
    platform::Handle<platform::GameObject> backdrop = platform::GameObject::Create("WorldBackdrop");
    platform::Handle<WorldBackdrop> mover = backdrop->AddComponent<WorldBackdrop>();
    // The seed must be set before BuildGround below, which samples the noise with it.
    mover->seed = seed;

    platform::Handle<platform::GameObject> ground = platform::GameObject::Create("Ground");
    mover->ground_mesh = platform::Mesh::Create("ground");
    scene.AdoptMesh(mover->ground_mesh);
    // Gives the mesh a full-size surface at the origin before the component first updates; later
    // builds follow the quality level's cell count.
    mover->BuildGround(*mover->ground_mesh, 0.0f, 0.0f);
    parts.ground = AddLook(*ground, mover->ground_mesh, "Standard");
    mover->ground = ground->GetTransformHandle();

    platform::Handle<platform::GameObject> hills = platform::GameObject::Create("Hills");
    mover->hills = hills->GetTransformHandle();
    for (int ring = 0; ring < 2; ++ring) {
        platform::Handle<platform::GameObject> object =
            platform::GameObject::Create(ring == 0 ? "NearHills" : "FarHills");
        // Both rings hang under one parent, so LateUpdate moves them together through a single
        // transform.
        object->GetTransform().SetParent(hills->GetTransformHandle(), false);
        platform::Handle<platform::Mesh> mesh = HillsMesh(seed, ring);
        scene.AdoptMesh(mesh);
        (ring == 0 ? parts.near_hills : parts.far_hills) = AddLook(*object, mesh, "Unlit/Color");
    }
    // The follow target is not set here: it can be assigned on the component before Start, or
    // Start finds it by tag.
    return parts;
}

}  // namespace game
