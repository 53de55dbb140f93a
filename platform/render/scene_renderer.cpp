// Sections:
//   [programs]  the mesh programs and their uniform locations
//   [sky]       the horizon and the sky grid (culling: frustum.h)
//   [frame]     collecting, sorting and drawing
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/render/builtin_shaders.h"
#include "platform/render/environment.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"

namespace platform::gfx {

// [programs]

struct SceneRenderer::MeshProgram {
    MeshProgram(const BuiltinShader& source, GlFlavour flavour)
        : program(std::string(source.name), source.vertex, source.fragment, flavour),
          model(program.UniformLocation("u_model")),
          normal_matrix(program.UniformLocation("u_normal_matrix")),
          view_projection(program.UniformLocation("u_view_projection")),
          colour(program.UniformLocation("u_colour")),
          light_direction(program.UniformLocation("u_light_direction")),
          light_colour(program.UniformLocation("u_light_colour")),
          ambient_colour(program.UniformLocation("u_ambient_colour")),
          camera_position(program.UniformLocation("u_camera_position")),
          fog_colour(program.UniformLocation("u_fog_colour")),
          fog(program.UniformLocation("u_fog")),
          paint_colour(program.UniformLocation("u_paint_colour")),
          kerb_colour(program.UniformLocation("u_kerb_colour")),
          kerb_alternate_colour(program.UniformLocation("u_kerb_alternate_colour")),
          paint_glow(program.UniformLocation("u_paint_glow")),
          road_counts(program.UniformLocation("u_road_counts")),
          head_position(program.UniformLocation("u_head_position")),
          head_direction(program.UniformLocation("u_head_direction")),
          head_light(program.UniformLocation("u_head_light")),
          head_cone(program.UniformLocation("u_head_cone")) {}

    ShaderProgram program;
    GLint model, normal_matrix, view_projection, colour, light_direction, light_colour,
        ambient_colour, camera_position, fog_colour, fog;
    // The road's markings; -1 (and so ignored) in the other programs.
    GLint paint_colour, kerb_colour, kerb_alternate_colour, paint_glow, road_counts;
    GLint head_position, head_direction, head_light, head_cone;
};

namespace {

// The road first: it is the nearest and largest surface, and what it covers
// of the ground and the hills behind it the depth test then turns away.
constexpr std::uint32_t kRoadProgram = 0;
constexpr std::uint32_t kLitProgram = 1;
constexpr std::uint32_t kUnlitProgram = 2;
// Programs 3 to 5 are the same three without fog: their fog factor is held at
// zero, so the uniform state of a program never changes within a frame.
constexpr std::uint32_t kNoFogOffset = 3;

// [sky]

// The normalised device y of the horizon straight ahead of a camera looking
// along `forward`, or NaN when it looks straight up or down.
float HorizonNdcY(const Matrix4x4& view_projection, Vector3 forward) {
    const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (length < 1e-4f)
        return std::nanf("");
    const float x = forward.x / length, z = forward.z / length;
    const float clip_y = view_projection.Get(1, 0) * x + view_projection.Get(1, 2) * z;
    const float clip_w = view_projection.Get(3, 0) * x + view_projection.Get(3, 2) * z;
    return clip_w > 1e-6f ? clip_y / clip_w : std::nanf("");
}

// The height (y of the unit direction) of the view ray through a point of the
// screen, in normalised device coordinates.
float RayHeight(const Matrix4x4& inverse_view_projection, float x, float y) {
    const Vector3 far_point = inverse_view_projection.MultiplyPoint({x, y, 1.0f});
    const Vector3 near_point = inverse_view_projection.MultiplyPoint({x, y, -1.0f});
    return (far_point - near_point).Normalized().y;
}

// The lowest normalised device y at which the sky still differs from the ground
// colour: where the ray height falls to -fade, found at both side edges of the
// screen (a line of one height sags towards the sides) and below the lower of
// the two. -1 when the fade reaches the bottom of the screen, 1 when the whole
// screen is below it. The ray height grows with y on a camera that does not
// look past the vertical.
float GroundFadeNdcY(const Matrix4x4& inverse_view_projection, float fade) {
    float lowest = 1.0f;
    for (const float x : {-1.0f, 1.0f}) {
        float below = -1.0f, above = 1.0f;
        if (RayHeight(inverse_view_projection, x, below) >= -fade)
            return -1.0f;
        if (RayHeight(inverse_view_projection, x, above) < -fade)
            continue;
        for (int step = 0; step < 20; ++step) {
            const float middle = 0.5f * (below + above);
            (RayHeight(inverse_view_projection, x, middle) < -fade ? below : above) = middle;
        }
        lowest = std::min(lowest, below);
    }
    return lowest;
}

// Row edges of the sky grid, ascending from `bottom` (at least -1) to 1: five
// even rows from `bottom` to the horizon, where the ground fade is, and rows
// close together just above the horizon, where the gradient bends, and no more
// than half a unit apart elsewhere. Answers the number of rows, 0 when nothing
// of the sky is on the screen. Every row costs the rasteriser work on each tile
// it cuts, so there are as few as keep every pixel within three levels of the
// exact colour (checked pixel by pixel at the render test's three pitches: four
// rows below the horizon, or fewer or wider rows above it, do not).
int SkyRowEdges(float horizon, float bottom, std::array<float, kSkyMaxRows + 1>& edges) {
    bottom = std::max(bottom, -1.0f);
    if (!(bottom < 1.0f))
        return 0;
    int count = 0;
    edges[count++] = bottom;
    edges[count++] = 1.0f;
    if (std::isfinite(horizon)) {
        auto add = [&](float edge) {
            if (edge > bottom && edge < 1.0f && count < kSkyMaxRows)
                edges[count++] = edge;
        };
        for (int k = 1; k <= 5; ++k)
            add(bottom + (horizon - bottom) * static_cast<float>(k) / 5.0f);
        for (const float offset : {0.04f, 0.15f, 0.4f})
            add(horizon + offset);
    }
    std::sort(edges.begin(), edges.begin() + count);
    count = static_cast<int>(std::unique(edges.begin(), edges.begin() + count) - edges.begin());
    for (int i = 0; i + 1 < count && count <= kSkyMaxRows;) {
        if (edges[i + 1] - edges[i] <= 0.5f) {
            ++i;
            continue;
        }
        std::copy_backward(edges.begin() + i + 1, edges.begin() + count, edges.begin() + count + 1);
        edges[i + 1] = edges[i] + 0.5f;
        ++count;
    }
    return count - 1;
}

void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // Inverse transpose of the upper 3×3, so normals stay perpendicular under
    // non-uniform scale.
    const Matrix4x4 inverse_transpose = model.Inverse().Transpose();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = inverse_transpose.Get(r, c);
    }
}

Handle<Camera> MainCamera(Engine& engine) {
    Handle<Camera> first;
    for (const Handle<Camera>& handle : engine.FindComponents<Camera>()) {
        Camera& camera = *handle.Get();
        if (!camera.IsEnabled())
            continue;
        if (camera.GetGameObject().CompareTag(Camera::kMainCameraTag))
            return handle;
        if (first.IsNone())
            first = handle;
    }
    return first;
}

}  // namespace

SceneRenderer::SceneRenderer(GlFlavour flavour) {
    const BuiltinShader& road = *FindBuiltinShader(kRoadShaderName);
    programs_.push_back(std::make_unique<MeshProgram>(road, flavour));
    {
        const std::string vertex = std::string(kHeadlightsDefine) + std::string(road.vertex);
        const std::string fragment = std::string(kHeadlightsDefine) + std::string(road.fragment);
        road_headlights_ = std::make_unique<MeshProgram>(
            BuiltinShader{"Road with headlights", vertex, fragment}, flavour);
    }
    programs_.push_back(std::make_unique<MeshProgram>(*FindBuiltinShader("Standard"), flavour));
    programs_.push_back(std::make_unique<MeshProgram>(*FindBuiltinShader("Unlit/Color"), flavour));
    instanced_ = std::make_unique<InstancedPass>(flavour);
    const BuiltinShader& sky = *FindBuiltinShader("Sky");
    sky_ = std::make_unique<ShaderProgram>("Sky", sky.vertex, sky.fragment, flavour);
    sky_inverse_view_projection_ = sky_->UniformLocation("u_inverse_view_projection");
    sky_horizon_ = sky_->UniformLocation("u_horizon_colour");
    sky_zenith_ = sky_->UniformLocation("u_zenith_colour");
    sky_ground_ = sky_->UniformLocation("u_ground_colour");
    sky_ground_fade_ = sky_->UniformLocation("u_ground_fade");
    sky_columns_ = sky_->UniformLocation("u_columns");
    sky_rows_ = sky_->UniformLocation("u_rows");
    glGenVertexArrays(1, &empty_vertex_array_);
}

SceneRenderer::~SceneRenderer() {
    if (empty_vertex_array_ != 0)
        glDeleteVertexArrays(1, &empty_vertex_array_);
}

std::uint32_t SceneRenderer::ProgramFor(const Shader& shader) const {
    const std::uint32_t base = shader.GetName() == kRoadShaderName ? kRoadProgram
                               : shader.IsLit()                    ? kLitProgram
                                                                   : kUnlitProgram;
    return shader.HasFog() && frame_settings_->fog ? base : base + kNoFogOffset;
}

void SceneRenderer::Clear(Color color, PixelSize viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.width, viewport.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SceneRenderer::DrawSky(const Matrix4x4& view_projection, Vector3 forward) {
    // Drawn first, behind everything, without the depth test: on software
    // rasterisers a depth-tested sky after the meshes costs more than it saves.
    const Matrix4x4 inverse_view_projection = view_projection.Inverse();
    const float fade = std::isfinite(frame_settings_->sky_ground_fade)
                           ? std::max(frame_settings_->sky_ground_fade, 1e-3f)
                           : RenderSettings{}.sky_ground_fade;
    std::array<float, kSkyMaxRows + 1> edges{};
    const int rows = SkyRowEdges(HorizonNdcY(view_projection, forward),
                                 GroundFadeNdcY(inverse_view_projection, fade), edges);
    if (rows == 0)
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_->Id());
    glUniformMatrix4fv(sky_inverse_view_projection_, 1, GL_FALSE, inverse_view_projection.Data());
    const Color h = frame_settings_->sky_horizon_color, z = frame_settings_->sky_zenith_color,
                g = frame_settings_->sky_ground_color;
    glUniform3f(sky_horizon_, h.r, h.g, h.b);
    glUniform3f(sky_zenith_, z.r, z.g, z.b);
    glUniform3f(sky_ground_, g.r, g.g, g.b);
    glUniform1f(sky_ground_fade_, fade);
    glUniform1i(sky_columns_, kSkyColumns);
    glUniform1fv(sky_rows_, rows + 1, edges.data());
    glBindVertexArray(empty_vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * rows * 6);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::SetFrameUniforms(const MeshProgram& p, const Matrix4x4& view_projection,
                                     Vector3 camera_position, Vector3 light_direction,
                                     Color light_color) {
    glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, view_projection.Data());
    glUniform3f(p.camera_position, camera_position.x, camera_position.y, camera_position.z);
    glUniform3f(p.light_direction, light_direction.x, light_direction.y, light_direction.z);
    glUniform3f(p.light_colour, light_color.r, light_color.g, light_color.b);
    const Color a = frame_settings_->ambient_color, f = frame_settings_->fog_color;
    glUniform3f(p.ambient_colour, a.r, a.g, a.b);
    glUniform3f(p.fog_colour, f.r, f.g, f.b);
    if (p.road_counts >= 0) {
        const RoadMarkings& road = frame_settings_->road;
        glUniform3f(p.paint_colour, road.paint_color.r, road.paint_color.g, road.paint_color.b);
        glUniform3f(p.kerb_colour, road.kerb_color.r, road.kerb_color.g, road.kerb_color.b);
        glUniform3f(p.kerb_alternate_colour, road.kerb_alternate_color.r,
                    road.kerb_alternate_color.g, road.kerb_alternate_color.b);
        glUniform1f(p.paint_glow, std::isfinite(road.paint_glow) ? road.paint_glow : 0.0f);
        glUniform4f(p.road_counts, road.dashes_per_piece, road.kerb_blocks_per_piece,
                    road.grain_cells_along, road.grain_cells_across);
        if (p.head_light >= 0)
            SetHeadlightUniforms(p);
    }
}

namespace {
// The strength the headlights are drawn at: 0 (the plain road) for a beam that
// points nowhere, reaches nowhere or has no width (the pool's fades need a
// positive reach and angle), as for a NaN strength.
float DrawnStrength(const RoadHeadlights& head) {
    if (!std::isfinite(head.strength) || head.direction.Normalized() == Vector3::Zero() ||
        !(head.reach > 0.0f) || !(head.half_angle_degrees > 0.0f))
        return 0.0f;
    return std::clamp(head.strength, 0.0f, 4.0f);
}
}  // namespace

void SceneRenderer::SetHeadlightUniforms(const MeshProgram& p) {
    const RoadHeadlights& head = frame_settings_->headlights;
    const Vector3 direction = head.direction.Normalized();
    const float strength = DrawnStrength(head);
    const float half_angle = std::min(head.half_angle_degrees, 89.0f) * 0.0174532924f;
    glUniform3f(p.head_position, head.position.x, head.position.y, head.position.z);
    glUniform4f(p.head_direction, direction.x, direction.y, direction.z, head.reach);
    glUniform3f(p.head_light, head.colour.r * strength, head.colour.g * strength,
                head.colour.b * strength);
    glUniform2f(p.head_cone, std::cos(half_angle), std::cos(0.5f * half_angle));
}

// [frame]

void SceneRenderer::Render(Engine& engine, PixelSize viewport) {
    stats_ = RenderStats{};
    meshes_.Collect();
    frame_settings_ = &settings_;
    for (const Handle<Environment>& handle : engine.FindComponents<Environment>()) {
        if (handle->IsEnabled()) {
            frame_settings_ = &handle->settings;
            break;
        }
    }
    headlights_on_ = DrawnStrength(frame_settings_->headlights) > 0.0f;
    last_camera_ = MainCamera(engine);
    Camera* camera = last_camera_.Get();
    if (camera == nullptr || viewport.width <= 0 || viewport.height <= 0) {
        Clear(Color::Black(), viewport);
        return;
    }
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    const Matrix4x4 projection = camera->GetProjectionMatrix(aspect);
    const Matrix4x4 view_projection = projection * camera->GetViewMatrix();
    const Vector3 camera_position = camera->GetTransform().GetPosition();

    // Under the sky the screen is cleared with the ground colour, and the sky is
    // drawn only above the line where it has faded into it.
    Clear(camera->clear_flags == Camera::ClearFlags::SOLID_COLOR
              ? camera->background_color
              : frame_settings_->sky_ground_color,
          viewport);
    if (camera->clear_flags == Camera::ClearFlags::SKY)
        DrawSky(view_projection, camera->GetTransform().GetForward());

    Vector3 light_direction = frame_settings_->sun_direction;
    Color light_color = frame_settings_->sun_color;
    for (const Handle<Light>& handle : engine.FindComponents<Light>()) {
        const Light& light = *handle.Get();
        if (!light.IsEnabled())
            continue;
        light_direction = light.GetTransform().GetForward();
        const float intensity =
            std::isfinite(light.intensity) ? std::max(0.0f, light.intensity) : 0.0f;
        light_color = {light.color.r * intensity, light.color.g * intensity,
                       light.color.b * intensity, 1.0f};
        break;
    }
    light_direction = light_direction.Normalized();

    // Collect.
    items_.clear();
    transforms_.clear();
    const auto planes = FrustumPlanes(view_projection);
    for (const Handle<MeshRenderer>& handle : engine.FindComponents<MeshRenderer>()) {
        const MeshRenderer& renderer = *handle.Get();
        if (!renderer.IsEnabled() || renderer.materials.empty())
            continue;
        const GameObject& object = renderer.GetGameObject();
        const Handle<MeshFilter> filter = object.GetComponent<MeshFilter>();
        const Mesh* mesh = filter.IsLive() ? filter->GetSharedMesh().Get() : nullptr;
        if (mesh == nullptr || mesh->GetVertexCount() == 0)
            continue;
        const Matrix4x4 model = object.GetTransform().GetLocalToWorldMatrix();
        const GpuMesh& gpu = meshes_.Acquire(*mesh);
        const Vector3 center = model.MultiplyPoint3x4(gpu.local_center);
        if (OutsideFrustum(planes, model, center, gpu)) {
            ++stats_.objects_culled;
            continue;
        }
        const Vector3 offset = center - camera_position;
        const float distance = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        const auto transform = static_cast<std::uint32_t>(transforms_.size());
        transforms_.push_back({model, {}});
        NormalMatrix(model, transforms_.back().normal_matrix);
        const std::size_t drawn = std::min(renderer.materials.size(), gpu.sub_meshes.size());
        bool any = false;
        for (std::size_t k = 0; k < drawn; ++k) {
            if (gpu.sub_meshes[k].index_count == 0)
                continue;
            const Material& material = renderer.materials[k];
            items_.push_back({&material, &gpu, static_cast<std::uint32_t>(k),
                              ProgramFor(material.GetShader()), transform, distance});
            any = true;
        }
        if (any)
            ++stats_.objects_drawn;
    }

    // Sort by program, then colour, so each change is made once; within them the
    // nearest objects first, so that the depth test turns away what they hide of
    // the farther ones before it is written (on a software rasteriser the road's
    // frame is about 2% cheaper). The sub-meshes of one object then follow
    // each other in order, so that those next to each other in the index buffer
    // go out as one draw.
    // Materials whose colour has an alpha below 1 are translucent: they go last,
    // blended over everything opaque (the instanced scenery included), farthest
    // first, without writing depth.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        const Color& ca = a.material->color;
        const Color& cb = b.material->color;
        const bool ta = ca.a < 1.0f;
        const bool tb = cb.a < 1.0f;
        if (ta != tb)
            return tb;
        if (ta)
            return a.distance > b.distance;
        return std::tie(a.program, ca.r, ca.g, ca.b, ca.a, a.distance, a.mesh, a.transform,
                        a.sub_mesh) < std::tie(b.program, cb.r, cb.g, cb.b, cb.a, b.distance,
                                               b.mesh, b.transform, b.sub_mesh);
    });
    const auto first_translucent = static_cast<std::size_t>(
        std::find_if(items_.begin(), items_.end(),
                     [](const DrawItem& item) { return item.material->color.a < 1.0f; }) -
        items_.begin());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles face the side from which they run clockwise; the left-handed
    // view keeps that order on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    std::uint32_t bound_program = ~0u;
    const Material* bound_material = nullptr;
    const GpuMesh* bound_mesh = nullptr;
    std::uint32_t bound_transform = ~0u;
    const MeshProgram* program = nullptr;
    auto draw_items = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to;) {
            const DrawItem& item = items_[i];
            if (item.program != bound_program) {
                bound_program = item.program;
                const std::uint32_t base = item.program % kNoFogOffset;
                program = base == kRoadProgram && headlights_on_ ? road_headlights_.get()
                                                                 : programs_[base].get();
                glUseProgram(program->program.Id());
                ++stats_.program_switches;
                SetFrameUniforms(*program, view_projection, camera_position, light_direction,
                                 light_color);
                if (item.program >= kNoFogOffset) {
                    glUniform2f(program->fog, 0.0f, 0.0f);
                } else {
                    const float range =
                        std::max(frame_settings_->fog_end - frame_settings_->fog_start, 0.0001f);
                    glUniform2f(program->fog, frame_settings_->fog_start, 1.0f / range);
                }
                bound_material = nullptr;
                bound_transform = ~0u;
            }
            if (bound_material == nullptr || !(bound_material->color == item.material->color)) {
                const Color& c = item.material->color;
                glUniform4f(program->colour, c.r, c.g, c.b, c.a);
                bound_material = item.material;
            }
            if (item.transform != bound_transform) {
                const ObjectTransform& t = transforms_[item.transform];
                glUniformMatrix4fv(program->model, 1, GL_FALSE, t.model.Data());
                glUniformMatrix3fv(program->normal_matrix, 1, GL_FALSE, t.normal_matrix);
                bound_transform = item.transform;
            }
            if (item.mesh != bound_mesh) {
                glBindVertexArray(item.mesh->vertex_array);
                bound_mesh = item.mesh;
            }
            // Take in the following sub-meshes of this object that look the same and
            // continue its run of indices.
            const GpuMesh::SubMesh& sub = item.mesh->sub_meshes[item.sub_mesh];
            std::size_t index_count = static_cast<std::size_t>(sub.index_count);
            for (++i; i < to; ++i) {
                const DrawItem& next = items_[i];
                if (next.program != item.program || next.mesh != item.mesh ||
                    next.transform != item.transform ||
                    !(next.material->color == item.material->color))
                    break;
                const GpuMesh::SubMesh& following = item.mesh->sub_meshes[next.sub_mesh];
                if (following.first_index != sub.first_index + index_count)
                    break;
                index_count += static_cast<std::size_t>(following.index_count);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT,
                           GlBufferOffset(sub.first_index * sizeof(std::uint32_t)));
            ++stats_.draw_calls;
            stats_.triangles += static_cast<std::uint64_t>(index_count / 3);
        }
    };
    draw_items(0, first_translucent);
    const InstancedStats& instanced =
        instanced_->Draw(engine, {view_projection, camera_position, light_direction, light_color},
                         settings_, meshes_);
    stats_.draw_calls += instanced.draw_calls;
    stats_.objects_drawn += instanced.objects_drawn;
    stats_.program_switches += instanced.program_switches;
    stats_.triangles += instanced.triangles;
    if (first_translucent < items_.size()) {
        // The instanced pass used programs of its own.
        bound_program = ~0u;
        bound_mesh = nullptr;
        glBindVertexArray(0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        draw_items(first_translucent, items_.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    frame_settings_ = &settings_;
}

}  // namespace platform::gfx
