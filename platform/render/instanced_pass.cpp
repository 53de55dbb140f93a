// Sections:
//   [programs]  the instanced shaders and their uniform locations
//   [copies]    each copy's matrices and tint (culled by the view frustum, frustum.h)
//   [frame]     gathering, sorting, uploading and drawing
#include "platform/render/instanced_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <tuple>

#include "platform/render/frustum.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/render/shader_program.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/transform.h"

namespace platform::gfx {

// [programs]

namespace {

// Per copy: the model matrix's four columns, the normal matrix's three and the
// tint, at attribute locations 3 to 10 (0 and 1 are the mesh's position and
// normal, 2 its uv).
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 8;
// That is 29 floats or 116 bytes a copy; AppendInstance's output, the `sizes` table in Draw and
// the shaders' inputs must all agree with this layout.
constexpr std::size_t kFloatsPerInstance = 16 + 9 + 4;
constexpr GLsizei kInstanceStride = kFloatsPerInstance * sizeof(float);

// The lighting and fog of the "Standard" and "Unlit/Color" shaders, per vertex,
// with the model and normal matrices taken per copy. See builtin_shaders.cpp for
// why everything is done per vertex.
constexpr std::string_view kInstancedLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_model_0;
layout(location = 4) in vec4 a_model_1;
layout(location = 5) in vec4 a_model_2;
layout(location = 6) in vec4 a_model_3;
layout(location = 7) in vec3 a_normal_0;
layout(location = 8) in vec3 a_normal_1;
layout(location = 9) in vec3 a_normal_2;
layout(location = 10) in vec4 a_tint;
uniform mat4 u_view_projection;
uniform vec4 u_colour;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient_colour;
uniform vec3 u_camera_position;
uniform vec2 u_fog;
uniform vec3 u_fog_colour;
out vec4 v_colour;
void main() {
    vec4 world = mat4(a_model_0, a_model_1, a_model_2, a_model_3) * vec4(a_position, 1.0);
    vec3 normal = normalize(mat3(a_normal_0, a_normal_1, a_normal_2) * a_normal);
    float diffuse = max(dot(normal, -u_light_direction), 0.0);
    vec4 colour = u_colour * a_tint;
    vec3 lit = colour.rgb * (u_ambient_colour + u_light_colour * diffuse);
    float fog = clamp((length(world.xyz - u_camera_position) - u_fog.x) * u_fog.y, 0.0, 1.0);
    v_colour = vec4(mix(lit, u_fog_colour, fog), colour.a);
    gl_Position = u_view_projection * world;
}
)";

// Declares neither normals nor lights. Draw still feeds locations 7 to 9, so both programs read
// the same buffer layout, and the light uniforms this program lacks get location -1, which
// glUniform ignores.
constexpr std::string_view kInstancedUnlitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model_0;
layout(location = 4) in vec4 a_model_1;
layout(location = 5) in vec4 a_model_2;
layout(location = 6) in vec4 a_model_3;
layout(location = 10) in vec4 a_tint;
uniform mat4 u_view_projection;
uniform vec4 u_colour;
uniform vec3 u_camera_position;
uniform vec2 u_fog;
uniform vec3 u_fog_colour;
out vec4 v_colour;
void main() {
    vec4 world = mat4(a_model_0, a_model_1, a_model_2, a_model_3) * vec4(a_position, 1.0);
    vec4 colour = u_colour * a_tint;
    float fog = clamp((length(world.xyz - u_camera_position) - u_fog.x) * u_fog.y, 0.0, 1.0);
    v_colour = vec4(mix(colour.rgb, u_fog_colour, fog), colour.a);
    gl_Position = u_view_projection * world;
}
)";

constexpr std::string_view kInstancedFragment = R"(
in vec4 v_colour;
out vec4 o_colour;
void main() {
    o_colour = v_colour;
}
)";

// These values index programs_, so they must follow the order of the push_backs in the
// constructor. Adding kNoFog gives ids 2 and 3, and `id % kNoFog` leads back to the index.
constexpr std::uint32_t kLit = 0;
constexpr std::uint32_t kUnlit = 1;
// The same two programs with fog held at zero.
constexpr std::uint32_t kNoFog = 2;

}  // namespace

// One linked program with the uniform locations Draw sets, looked up once here instead of every
// frame.
struct InstancedPass::Program {
    Program(const char* name, std::string_view vertex, GlFlavour flavour)
        : program(name, vertex, kInstancedFragment, flavour),
          view_projection(program.UniformLocation("u_view_projection")),
          colour(program.UniformLocation("u_colour")),
          light_direction(program.UniformLocation("u_light_direction")),
          light_colour(program.UniformLocation("u_light_colour")),
          ambient_colour(program.UniformLocation("u_ambient_colour")),
          camera_position(program.UniformLocation("u_camera_position")),
          fog_colour(program.UniformLocation("u_fog_colour")),
          fog(program.UniformLocation("u_fog")) {}

    // Must stay declared before the locations: members are initialised in declaration order, and
    // each location is asked of this program.
    ShaderProgram program;
    GLint view_projection, colour, light_direction, light_colour, ambient_colour, camera_position,
        fog_colour, fog;
};

// [copies]

namespace {

// Appends the copy's model matrix, the inverse transpose of its upper 3×3 (so
// that normals stay perpendicular under any scale) and its tint.
void AppendInstance(std::vector<float>& out, const Matrix4x4& model, Color tint) {
    out.insert(out.end(), model.Data(), model.Data() + 16);
    // A scale of (2, 1, 1), for instance, gives the diagonal (0.5, 1, 1). The shader normalises
    // the result, so only the direction matters.
    const Matrix4x4 inverse_transpose = model.Inverse().Transpose();
    // Written column by column, as GLSL's mat3 constructor takes the three attributes.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out.push_back(inverse_transpose.Get(r, c));
    }
    out.insert(out.end(), {tint.r, tint.g, tint.b, tint.a});
}

}  // namespace

// [frame]

InstancedPass::InstancedPass(GlFlavour flavour) {
    programs_.push_back(
        std::make_unique<Program>("Instanced/Standard", kInstancedLitVertex, flavour));
    programs_.push_back(
        std::make_unique<Program>("Instanced/Unlit", kInstancedUnlitVertex, flavour));
    // Comes last, so a program that throws while building leaves no buffer behind; the destructor
    // does not run for a half-built object. The store itself is allocated in Draw.
    glGenBuffers(1, &instance_buffer_);
}

InstancedPass::~InstancedPass() {
    if (instance_buffer_ != 0)
        glDeleteBuffers(1, &instance_buffer_);
}

// Works in three steps: gather one Entry per visible copy and sub-mesh, sort the entries so that
// equal looks are neighbours, then upload the copies in that order and draw run by run. The result
// refers to stats_, which the next Draw overwrites.
const InstancedStats& InstancedPass::Draw(Engine& engine, const InstancedFrame& frame,
                                          const RenderSettings& settings, GpuMeshCache& meshes) {
    stats_ = InstancedStats{};
    // Clearing keeps the vectors' capacity, so a steady scene soon stops allocating here.
    entries_.clear();
    instance_data_.clear();
    const auto planes = FrustumPlanes(frame.view_projection);
    for (const Handle<InstancedMeshRenderer>& handle :
         engine.FindComponents<InstancedMeshRenderer>()) {
        const InstancedMeshRenderer& renderer = *handle.Get();
        if (!renderer.IsEnabled() || renderer.materials.empty() || renderer.instances.empty())
            continue;
        const GameObject& object = renderer.GetGameObject();
        const Handle<MeshFilter> filter = object.GetComponent<MeshFilter>();
        const Mesh* mesh = filter.IsLive() ? filter->GetSharedMesh().Get() : nullptr;
        if (mesh == nullptr || mesh->GetVertexCount() == 0)
            continue;
        // The entries keep this address until the draws below, so Acquire calls for later meshes
        // must not move it.
        const GpuMesh& gpu = meshes.Acquire(*mesh);
        // With two materials on a mesh of six sub-meshes, only sub-meshes 0 and 1 are drawn.
        const std::size_t drawn = std::min(renderer.materials.size(), gpu.sub_meshes.size());
        const Matrix4x4 object_model = object.GetTransform().GetLocalToWorldMatrix();
        bool any = false;
        for (const InstancedMeshRenderer::Instance& instance : renderer.instances) {
            const bool one_part = instance.sub_mesh >= 0;
            // A copy naming a sub-mesh without a material is dropped before the view test, so it
            // counts as neither drawn nor culled.
            if (one_part && static_cast<std::size_t>(instance.sub_mesh) >= drawn)
                continue;
            // The placement applies first, then the object's transform.
            const Matrix4x4 model = object_model * instance.placement;
            // The test uses the bounds of the whole mesh, even for a copy that draws a single
            // sub-mesh.
            if (OutsideFrustum(planes, model, model.MultiplyPoint3x4(gpu.local_center), gpu)) {
                ++stats_.instances_culled;
                continue;
            }
            // Taken before the append, so it is the number of copies already stored: 58 floats
            // give index 2.
            const auto index =
                static_cast<std::uint32_t>(instance_data_.size() / kFloatsPerInstance);
            AppendInstance(instance_data_, model, instance.tint);
            // The copy's floats are stored once, however many sub-meshes it draws; each entry
            // refers back to them by index.
            for (std::size_t k = 0; k < drawn; ++k) {
                if (gpu.sub_meshes[k].index_count == 0 ||
                    (one_part && k != static_cast<std::size_t>(instance.sub_mesh)))
                    continue;
                // The entry points into the renderer's own list, so `materials` must not change
                // before Draw returns.
                const Material& material = renderer.materials[k];
                const Shader& shader = material.GetShader();
                const std::uint32_t base = shader.IsLit() ? kLit : kUnlit;
                // Fog needs both the shader's and the settings' consent; an unlit material without
                // it gets 1 + 2 = 3.
                const std::uint32_t program =
                    shader.HasFog() && settings.fog ? base : base + kNoFog;
                entries_.push_back(
                    {&material, &gpu, static_cast<std::uint32_t>(k), program, index});
                any = true;
            }
        }
        if (any)
            ++stats_.objects_drawn;
    }
    // With nothing to draw, the upload and all the drawing state are skipped; the culled count is
    // still reported.
    if (entries_.empty())
        return stats_;

    // Program comes first because switching it costs the most uniform calls. Colour is compared by
    // value, so different materials of equal colour can share a draw. The mesh is ordered by
    // address, which only serves to bring its copies together, and the copy's index settles ties.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        const Color& ca = a.material->color;
        const Color& cb = b.material->color;
        return std::tie(a.program, ca.r, ca.g, ca.b, ca.a, a.mesh, a.sub_mesh, a.instance) <
               std::tie(b.program, cb.r, cb.g, cb.b, cb.a, b.mesh, b.sub_mesh, b.instance);
    });
    // An instanced draw reads consecutive records, so the copies are laid out again in sorted
    // order. A copy drawing three sub-meshes appears three times, once in each run.
    staging_.clear();
    staging_.reserve(entries_.size() * kFloatsPerInstance);
    for (const Entry& entry : entries_) {
        const float* copy = instance_data_.data() + entry.instance * kFloatsPerInstance;
        staging_.insert(staging_.end(), copy, copy + kFloatsPerInstance);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // A new store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
                 staging_.data(), GL_STREAM_DRAW);

    // Matches no program id, so the first run always binds its program.
    std::uint32_t bound_program = ~0u;
    const Program* program = nullptr;
    for (std::size_t first = 0; first < entries_.size();) {
        const Entry& run = entries_[first];
        std::size_t end = first + 1;
        // Extends the run over entries that can share a draw. These must be the fields the sort
        // puts ahead of `instance`, or equal entries would be scattered over several draws.
        while (end < entries_.size() && entries_[end].program == run.program &&
               entries_[end].mesh == run.mesh && entries_[end].sub_mesh == run.sub_mesh &&
               entries_[end].material->color == run.material->color)
            ++end;
        // Ids 0 and 2 are the same GL program with different fog values, so going from one to the
        // other must set the uniforms again.
        if (run.program != bound_program) {
            bound_program = run.program;
            program = programs_[run.program % kNoFog].get();
            glUseProgram(program->program.Id());
            ++stats_.program_switches;
            glUniformMatrix4fv(program->view_projection, 1, GL_FALSE, frame.view_projection.Data());
            glUniform3f(program->camera_position, frame.camera_position.x, frame.camera_position.y,
                        frame.camera_position.z);
            glUniform3f(program->light_direction, frame.light_direction.x, frame.light_direction.y,
                        frame.light_direction.z);
            glUniform3f(program->light_colour, frame.light_color.r, frame.light_color.g,
                        frame.light_color.b);
            const Color a = settings.ambient_color, f = settings.fog_color;
            glUniform3f(program->ambient_colour, a.r, a.g, a.b);
            glUniform3f(program->fog_colour, f.r, f.g, f.b);
            if (run.program >= kNoFog) {
                // A zero scale makes the shader's fog factor 0 at every distance.
                glUniform2f(program->fog, 0.0f, 0.0f);
            } else {
                // Fog from 60 to 400 has a range of 340, so a point 230 units away gets (230 - 60)
                // / 340 = 0.5. The floor prevents a division by zero when the end is not beyond
                // the start.
                const float range = std::max(settings.fog_end - settings.fog_start, 0.0001f);
                glUniform2f(program->fog, settings.fog_start, 1.0f / range);
            }
        }
        const Color& c = run.material->color;
        glUniform4f(program->colour, c.r, c.g, c.b, c.a);

        // The mesh's own vertex array, with the copies' attributes pointed into
        // this run's part of the instance buffer for the draw and switched off
        // again after it, so the plain path finds the array as the cache made it.
        glBindVertexArray(run.mesh->vertex_array);
        // glVertexAttribPointer records the buffer bound at this moment, so this must come before
        // the loop.
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        // The draw call counts its copies from 0, so the run's start goes into the pointers
        // instead: a run starting at entry 10 begins at byte 1160.
        const std::size_t base = first * static_cast<std::size_t>(kInstanceStride);
        const GLint sizes[kInstanceAttributes] = {4, 4, 4, 4, 3, 3, 3, 4};
        std::size_t offset = 0;
        for (GLuint a = 0; a < kInstanceAttributes; ++a) {
            const GLuint location = kFirstInstanceAttribute + a;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, sizes[a], GL_FLOAT, GL_FALSE, kInstanceStride,
                                  GlBufferOffset(base + offset));
            // Advances the attribute once per copy instead of once per vertex.
            glVertexAttribDivisor(location, 1);
            offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
        }
        const GpuMesh::SubMesh& sub = run.mesh->sub_meshes[run.sub_mesh];
        const auto copies = static_cast<GLsizei>(end - first);
        // The indices come from the buffer held by the mesh's vertex array; the offset is in
        // bytes, hence the factor for 32-bit indices.
        glDrawElementsInstanced(GL_TRIANGLES, sub.index_count, GL_UNSIGNED_INT,
                                GlBufferOffset(sub.first_index * sizeof(std::uint32_t)), copies);
        for (GLuint a = 0; a < kInstanceAttributes; ++a) {
            glVertexAttribDivisor(kFirstInstanceAttribute + a, 0);
            glDisableVertexAttribArray(kFirstInstanceAttribute + a);
        }
        ++stats_.draw_calls;
        stats_.instances_drawn += copies;
        stats_.triangles +=
            static_cast<std::uint64_t>(sub.index_count / 3) * static_cast<std::uint64_t>(copies);
        first = end;
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    return stats_;
}

}  // namespace platform::gfx
