/*
 * Replays a frame of Dear ImGui draw lists as scissored, textured triangles from one shared vertex
 * buffer and one shared index buffer. Draw joins the lists end to end in memory, SetUpState sets
 * blending, projection and bindings, and the joined bytes are uploaded into the buffers it has
 * just bound. Each command then finds its data through running offsets, with PointVertices
 * shifting the attributes to its first vertex. The font atlas travels as a GL name stored in its
 * texture id, so UploadFontAtlas has to run before text is drawn.
 */
#include "platform/ui/gui_renderer.h"

#include <imgui.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/render/shader_program.h"

namespace platform::gfx {
namespace {

// The three locations are the ones PointVertices fills and the constructor enables; change them
// together.
constexpr std::string_view kGuiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr std::string_view kGuiFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    o_colour = v_colour * texture(u_texture, v_uv);
}
)";

// Follows Dear ImGui's build setting: ImDrawIdx is 16 bits by default, but its configuration may
// make it 32.
constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

// The id is an integer carried in a handle and is never dereferenced; this undoes the cast in
// UploadFontAtlas.
GLuint TextureName(ImTextureID id) {
    return static_cast<GLuint>(reinterpret_cast<std::intptr_t>(id));
}

template <typename T>
void Append(std::vector<unsigned char>& bytes, const ImVector<T>& items) {
    const std::size_t size = static_cast<std::size_t>(items.Size) * sizeof(T);
    // An empty ImVector may hold a null Data, which memcpy must not be given even for zero bytes.
    if (size == 0)
        return;
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    std::memcpy(bytes.data() + at, items.Data, size);
}

}  // namespace

GuiRenderer::GuiRenderer(GlFlavour flavour)
    : program_(std::make_unique<ShaderProgram>("Gui", kGuiVertex, kGuiFragment, flavour)) {
    projection_ = program_->UniformLocation("u_projection");
    glUseProgram(program_->Id());
    // The program keeps this value, so texture unit 0 is chosen once here; glUniform1i acts on the
    // program in use, hence the glUseProgram around it.
    glUniform1i(program_->UniformLocation("u_texture"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glGenBuffers(1, &index_buffer_);
    // The index buffer belongs to the vertex array; the attributes are pointed
    // into the vertex buffer per draw list (see PointVertices).
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    for (GLuint location = 0; location < 3; ++location)
        glEnableVertexAttribArray(location);
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "seamroad_gui_renderer";
    // Every flavour honours VtxOffset: the attributes start at the command's
    // first vertex, so no base-vertex draw is needed.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

GuiRenderer::~GuiRenderer() {
    ImGuiIO& io = ImGui::GetIO();
    if (font_texture_ != 0) {
        glDeleteTextures(1, &font_texture_);
        // The atlas outlives this texture, so it must not go on naming a deleted one.
        io.Fonts->SetTexID(ImTextureID{});
    }
    glDeleteBuffers(1, &index_buffer_);
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
}

// The GL name stays the same across uploads: glTexImage2D gives the existing texture new storage,
// so the atlas may change size. The pixels belong to the atlas and are not freed here.
void GuiRenderer::UploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (font_texture_ == 0)
        glGenTextures(1, &font_texture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_texture_);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are tightly packed whatever SDL or a caller left as the row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_texture_)));
}

// Leaves the vertex array (with its index buffer) and the vertex buffer bound, which the uploads
// in Draw rely on. Also run in mid-frame for ImDrawCallback_ResetRenderState.
void GuiRenderer::SetUpState(const ImDrawData& draw_data, PixelSize drawable) {
    // Straight (not premultiplied) alpha; the destination's alpha gathers
    // coverage instead of being overwritten.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha example: source 0.5 over destination 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.width, drawable.height);

    // Dear ImGui's points, top left (DisplayPos) to bottom right, onto clip
    // space with y up; the renderer never moves the clip origin.
    const float left = draw_data.DisplayPos.x;
    // For a 1280 by 720 display at origin 0, x = 0 maps to -1 and x = 1280 to 1, while y = 0 maps
    // to 1 and y = 720 to -1. Draw has already turned away zero sizes, which would divide by zero
    // here.
    const float right = draw_data.DisplayPos.x + draw_data.DisplaySize.x;
    const float top = draw_data.DisplayPos.y;
    const float bottom = draw_data.DisplayPos.y + draw_data.DisplaySize.y;
    // clang-format off
    const float projection[16] = {  // column by column
        2.0f / (right - left), 0.0f, 0.0f, 0.0f,
        0.0f, 2.0f / (top - bottom), 0.0f, 0.0f,
        0.0f, 0.0f, -1.0f, 0.0f,
        (right + left) / (left - right), (top + bottom) / (bottom - top), 0.0f, 1.0f,
    };
    // clang-format on
    glUseProgram(program_->Id());
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
}

// Indices count from the command's own first vertex, so the attributes start there: with the
// default 20-byte ImDrawVert, first_vertex 100 begins at byte 2000.
void GuiRenderer::PointVertices(std::size_t first_vertex) {
    const std::size_t base = first_vertex * sizeof(ImDrawVert);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    // Each attribute records the array buffer bound at the time of the call, and a user callback
    // may have left another one bound.
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(base + offsetof(ImDrawVert, uv)));
    // Normalised: colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          GlBufferOffset(base + offsetof(ImDrawVert, col)));
}

void GuiRenderer::Draw(const ImDrawData& draw_data, PixelSize drawable) {
    if (drawable.width <= 0 || drawable.height <= 0 || draw_data.DisplaySize.x <= 0.0f ||
        draw_data.DisplaySize.y <= 0.0f)
        return;

    // Clearing keeps the capacity, so later frames of similar size need no new allocation.
    vertices_.clear();
    indices_.clear();
    for (int n = 0; n < draw_data.CmdListsCount; ++n) {
        Append(vertices_, draw_data.CmdLists[n]->VtxBuffer);
        Append(indices_, draw_data.CmdLists[n]->IdxBuffer);
    }
    SetUpState(draw_data, drawable);
    // A new store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size()), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size()), indices_.data(),
                 GL_STREAM_DRAW);

    const ImVec2 clip_origin = draw_data.DisplayPos;
    const ImVec2 clip_scale = draw_data.FramebufferScale;
    // Where the current list starts in the joined buffers. If list 0 has 400 vertices and 600
    // indices, a command of list 1 with zero offsets reads from vertex 400 and, with 16-bit
    // indices, from byte 1200.
    std::size_t list_vertices = 0;
    std::size_t list_indices = 0;
    for (int n = 0; n < draw_data.CmdListsCount; ++n) {
        const ImDrawList& list = *draw_data.CmdLists[n];
        // Re-pointed only when a command starts at another vertex.
        std::size_t pointed = ~std::size_t{0};
        GLuint bound_texture = ~0u;
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback != nullptr) {
                // This callback value is a marker to compare against, not a function that may be
                // called.
                if (command.UserCallback == ImDrawCallback_ResetRenderState) {
                    SetUpState(draw_data, drawable);
                } else {
                    // Program, blending and vertex array are not set again after the call; a
                    // callback that changes them needs a reset command behind it.
                    command.UserCallback(&list, &command);
                }
                // The callback may have bound a texture or buffer of its own.
                bound_texture = ~0u;
                pointed = ~std::size_t{0};
                continue;
            }
            // Clip rectangles are in points, the scissor in pixels. At scale 2 on a
            // 1440-pixel-high drawable, y from 10 to 60 becomes 20 to 120, so the scissor starts
            // at row 1320 and is 100 high.
            const float min_x = (command.ClipRect.x - clip_origin.x) * clip_scale.x;
            const float min_y = (command.ClipRect.y - clip_origin.y) * clip_scale.y;
            const float max_x = (command.ClipRect.z - clip_origin.x) * clip_scale.x;
            const float max_y = (command.ClipRect.w - clip_origin.y) * clip_scale.y;
            // A negative scissor width or height would be a GL error that leaves the previous
            // command's box in force.
            if (max_x <= min_x || max_y <= min_y || command.ElemCount == 0)
                continue;
            // GL counts scissor rows from the bottom.
            glScissor(static_cast<GLint>(min_x), static_cast<GLint>(drawable.height - max_y),
                      static_cast<GLsizei>(max_x - min_x), static_cast<GLsizei>(max_y - min_y));
            const GLuint texture = TextureName(command.GetTexID());
            if (texture != bound_texture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                bound_texture = texture;
            }
            const std::size_t first_vertex = list_vertices + command.VtxOffset;
            if (first_vertex != pointed) {
                PointVertices(first_vertex);
                pointed = first_vertex;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), kIndexType,
                           GlBufferOffset((list_indices + command.IdxOffset) * sizeof(ImDrawIdx)));
        }
        // Advanced once per list, whatever commands were skipped, to match the order in which
        // Append joined them.
        list_vertices += static_cast<std::size_t>(list.VtxBuffer.Size);
        list_indices += static_cast<std::size_t>(list.IdxBuffer.Size);
    }
    RestoreSceneFrameState(drawable);
}

void RestoreSceneFrameState(PixelSize drawable) {
    glDisable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Sets the colour and alpha factors together, undoing the separate ones from SetUpState.
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_SCISSOR_TEST);
    glScissor(0, 0, drawable.width, drawable.height);
    glViewport(0, 0, drawable.width, drawable.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(0);
    // Released before any other index buffer can be bound, since such a binding would be stored in
    // our vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The unit is selected first because glBindTexture acts on the active one, and a callback may
    // have switched it.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace platform::gfx
