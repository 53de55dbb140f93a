// The OpenGL API of the renderer. On the desktop its functions come through
// libepoxy (a core 3.3 or GLES 3.0 context); in the browser WebGL 2 is GLES 3.0,
// declared by emscripten's own headers and bound at link time.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>

namespace platform::gfx {

/// A byte offset into the bound buffer, in the pointer form that GL's attribute and
/// draw calls take for it.
inline const void* GlBufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace platform::gfx
