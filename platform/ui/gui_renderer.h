// Draws Dear ImGui's draw data with the renderer's GL (3.3 core, or GLES 3.0,
// which is WebGL 2 in the browser) from one code path.
//
// Nothing in the frame path reads GL state back: in the browser every such read
// waits on the GPU process and stalls the page behind all the drawing queued
// before it. The draw sets each piece of state it needs itself, and afterwards
// puts back, from a fixed list rather than from what it found, the state the
// scene renderer expects when its frame starts (see RestoreSceneFrameState).
//
// Sections:
//   GuiRenderer            program, vertex array, buffers, font texture, draw
//   RestoreSceneFrameState the state handed back after the interface
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/window.h"

struct ImDrawData;

namespace platform::gfx {

class ShaderProgram;

/// The interface's GL objects and its draw. Made for the current Dear ImGui
/// context, which it tells that it draws (its renderer name, and that a draw
/// command's VtxOffset is honoured, so a window's list may pass 65,536
/// vertices with 16-bit indices). Needs the window's GL context current for
/// its whole life; GuiContext makes it after the context and releases it first.
class GuiRenderer {
public:
    /// Builds the program for `flavour`, the vertex array and the two buffers.
    /// Throws platform::Error naming the stage when the program does not build.
    explicit GuiRenderer(GlFlavour flavour);
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    /// Uploads the current font atlas (built by the caller) as an RGBA texture
    /// with linear filtering, replacing the previous one, and makes it the
    /// atlas's texture id. The atlas keeps its pixels; the caller may drop them.
    void UploadFontAtlas();

    /// Draws `draw_data` over the default framebuffer of `drawable` pixels: one
    /// scissored draw per command, textures by GL name (ImTextureID), user
    /// callbacks called in order, ImDrawCallback_ResetRenderState setting the
    /// interface's state again. Ends with RestoreSceneFrameState(drawable).
    /// An empty drawable draws nothing and changes no state.
    void Draw(const ImDrawData& draw_data, PixelSize drawable);

    /// The GL name of the font texture; 0 before the first upload.
    GLuint FontTexture() const { return font_texture_; }

private:
    void SetUpState(const ImDrawData& draw_data, PixelSize drawable);
    void PointVertices(std::size_t first_vertex);

    std::unique_ptr<ShaderProgram> program_;
    GLint projection_ = -1;
    GLuint vertex_array_ = 0;
    GLuint vertex_buffer_ = 0;
    GLuint index_buffer_ = 0;
    GLuint font_texture_ = 0;
    // A frame's vertices and indices of every list, sent in one upload each.
    std::vector<unsigned char> vertices_;
    std::vector<unsigned char> indices_;
};

/// Puts back what the scene renderer (platform/render) expects at the start of
/// its frame, after anything else drew with GL: no blending (blend function
/// ONE, ZERO; equation FUNC_ADD), no scissor test and the scissor box over the
/// drawable, the viewport over the drawable, no depth, stencil or face-culling
/// test, no program, vertex array, array buffer or 2D texture bound, texture
/// unit 0 active. These are GL's initial values for everything that renderer
/// relies on without setting it each frame; it sets the rest itself.
void RestoreSceneFrameState(PixelSize drawable);

}  // namespace platform::gfx
