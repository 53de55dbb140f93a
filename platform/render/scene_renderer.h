// SceneRenderer: draws the active scene through its main camera.
//
// Every enabled MeshRenderer on an object active in the hierarchy, whose
// object has a MeshFilter with a live mesh, is drawn: sub-mesh k with material
// k (sub-meshes beyond the materials are not drawn). A material's shader picks
// the GL program: lit shaders ("Standard" and any registered as lit) get the
// sun and ambient light, the rest draw their colour; shaders with fog blend
// into the fog colour with distance; "Road" also paints the road's markings.
// An enabled Environment in the scene replaces Settings() for its frames. Objects whose bounds lie
// outside the view are skipped. Draws are sorted by program, material and mesh so that state
// changes are few, and the per-frame lists are reused, so a frame allocates
// nothing per draw.
//
// Sections:
//   RenderStats     what the last frame drew
//   SceneRenderer   programs, mesh cache, frame
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/handle.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/instanced_pass.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_program.h"
#include "platform/render/window.h"
#include "platform/scene/material.h"

namespace platform {
class Engine;
class MeshRenderer;
}  // namespace platform

namespace platform::gfx {

struct RenderStats {
    int draw_calls = 0;        // glDrawElements calls for meshes (the sky not counted)
    int objects_drawn = 0;     // renderers with at least one sub-mesh drawn
    int objects_culled = 0;    // renderers outside the view
    int program_switches = 0;  // glUseProgram calls for meshes
    std::uint64_t triangles = 0;
};

/// Needs the window's GL context current for its whole life.
class SceneRenderer {
public:
    /// Compiles the built-in programs for `flavour`; throws platform::Error when
    /// one does not build.
    explicit SceneRenderer(GlFlavour flavour);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the active scene of `engine` into a `viewport`-sized default framebuffer.
    /// Without a camera the frame is cleared to black. Frees the GPU copies of
    /// destroyed meshes first. Throws platform::Error (from the camera) when
    /// the main camera's settings are out of range.
    void Render(Engine& engine, PixelSize viewport);
    /// Clears colour and depth to `color` and draws nothing.
    void Clear(Color color, PixelSize viewport);

    /// The look used when the scene has no enabled Environment.
    RenderSettings& Settings() { return settings_; }
    const RenderStats& LastStats() const { return stats_; }
    GpuMeshCache& MeshCache() { return meshes_; }
    /// The drawing of InstancedMeshRenderers; its stats count in LastStats too.
    const InstancedPass& Instanced() const { return *instanced_; }

    /// The camera the last Render used, or none.
    Handle<Camera> LastCamera() const { return last_camera_; }

private:
    struct MeshProgram;
    struct DrawItem {
        const Material* material;
        const GpuMesh* mesh;
        std::uint32_t sub_mesh;
        std::uint32_t program;
        std::uint32_t transform;  // into transforms_
        float distance;           // squared, from the camera to the centre of the object's box
    };
    struct ObjectTransform {
        Matrix4x4 model;
        float normal_matrix[9];
    };

    std::uint32_t ProgramFor(const Shader& shader) const;
    void DrawSky(const Matrix4x4& view_projection, Vector3 forward);
    void SetFrameUniforms(const MeshProgram& program, const Matrix4x4& view_projection,
                          Vector3 camera_position, Vector3 light_direction, Color light_color);
    void SetHeadlightUniforms(const MeshProgram& program);

    RenderSettings settings_;
    const RenderSettings* frame_settings_ =
        &settings_;  // this frame's: settings_ or an Environment's
    RenderStats stats_;
    GpuMeshCache meshes_;
    std::vector<std::unique_ptr<MeshProgram>> programs_;  // 0 road, 1 lit, 2 unlit
    // The road with its headlights' pool, drawn in place of program 0 while they shine.
    std::unique_ptr<MeshProgram> road_headlights_;
    bool headlights_on_ = false;
    std::unique_ptr<InstancedPass> instanced_;
    std::unique_ptr<ShaderProgram> sky_;
    GLint sky_inverse_view_projection_ = -1;
    GLint sky_horizon_ = -1;
    GLint sky_zenith_ = -1;
    GLint sky_ground_ = -1;
    GLint sky_ground_fade_ = -1;
    GLint sky_columns_ = -1;
    GLint sky_rows_ = -1;
    GLuint empty_vertex_array_ = 0;
    Handle<Camera> last_camera_;
    std::vector<DrawItem> items_;
    std::vector<ObjectTransform> transforms_;
};

}  // namespace platform::gfx
