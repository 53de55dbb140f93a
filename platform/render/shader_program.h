// One linked GL program built from a common GLSL body.
//
// The shaders of the engine are written once, in the subset that GLSL 3.30 core
// and GLSL ES 3.00 share; the program prepends the header of the context's
// flavour (#version, for ES the default precision, and SCREEN_LINEAR, the
// qualifier of a varying that needs no perspective correction: noperspective
// where the language has it, nothing in GLSL ES 3.00).
#pragma once

#include <string>
#include <string_view>

#include "platform/render/gl.h"
#include "platform/render/window.h"

namespace platform::gfx {

/// The text that starts every shader of `flavour`: its #version line, for
/// GLSL ES the default float and int precision, and the SCREEN_LINEAR macro.
std::string_view ShaderHeader(GlFlavour flavour);

/// A compiled and linked program. Throws platform::Error naming the program
/// and the stage, with the driver's log, when compiling or linking fails.
/// Needs a current GL context for its whole life; not copyable.
class ShaderProgram {
public:
    ShaderProgram(std::string name, std::string_view vertex_body, std::string_view fragment_body,
                  GlFlavour flavour);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    const std::string& Name() const { return name_; }
    GLuint Id() const { return program_; }
    /// Location of a uniform, -1 when the program has none of that name (the
    /// driver may drop uniforms the shader never reads).
    GLint UniformLocation(const char* uniform) const;

private:
    std::string name_;
    GLuint program_ = 0;
};

}  // namespace platform::gfx
