// InstancedPass: the scene renderer's drawing of InstancedMeshRenderer
// components. Each frame it places every copy in the world, leaves out those
// whose bounding sphere lies outside the view, sorts the rest by program,
// colour and mesh, uploads one buffer of per-copy data (model matrix, normal
// matrix, tint) and draws each run of copies that look the same with one
// glDrawElementsInstanced. Its programs light and fog per vertex exactly as
// "Standard" and "Unlit/Color" do, with the copy's tint on the material colour.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/gl.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/render_settings.h"
#include "platform/render/window.h"

namespace platform {
class Engine;
class Material;
}  // namespace platform

namespace platform::gfx {

class ShaderProgram;

/// What the pass takes of the frame the scene renderer draws.
struct InstancedFrame {
    Matrix4x4 view_projection;
    Vector3 camera_position;
    /// Normalised; the way the light travels (from the sun towards the ground).
    Vector3 light_direction;
    Color light_color;
};

/// What the last Draw drew.
struct InstancedStats {
    int draw_calls = 0;        // glDrawElementsInstanced calls
    int objects_drawn = 0;     // components with at least one copy drawn
    int instances_drawn = 0;   // copies drawn, counted once per sub-mesh
    int instances_culled = 0;  // copies outside the view
    int program_switches = 0;
    std::uint64_t triangles = 0;
};

/// Needs the GL context current for its whole life.
class InstancedPass {
public:
    /// Compiles the lit and the unlit instanced program for `flavour`; throws
    /// platform::Error when one does not build.
    explicit InstancedPass(GlFlavour flavour);
    ~InstancedPass();
    InstancedPass(const InstancedPass&) = delete;
    InstancedPass& operator=(const InstancedPass&) = delete;

    /// Draws the enabled InstancedMeshRenderers of objects active in `engine`'s
    /// scene into the bound framebuffer, with the depth, cull and blend state the
    /// caller set; meshes come from `meshes`. Leaves no program or vertex array
    /// bound and every vertex array as it found it.
    const InstancedStats& Draw(Engine& engine, const InstancedFrame& frame,
                               const RenderSettings& settings, GpuMeshCache& meshes);
    const InstancedStats& LastStats() const { return stats_; }

private:
    struct Program;
    struct Entry {
        const Material* material;
        const GpuMesh* mesh;
        std::uint32_t sub_mesh;
        std::uint32_t program;   // into programs_, with kNoFog added for a program without fog
        std::uint32_t instance;  // into instance_data_, in units of one copy
    };

    std::vector<std::unique_ptr<Program>> programs_;  // 0 lit, 1 unlit
    GLuint instance_buffer_ = 0;
    std::vector<Entry> entries_;
    std::vector<float> instance_data_;  // per copy as placed, before sorting
    std::vector<float> staging_;        // per drawn copy, in draw order
    InstancedStats stats_;
};

}  // namespace platform::gfx
