/*
 * Builds a GL program from two shader bodies, each prefixed with a header that suits the GL
 * flavour, and owns it until destruction. The constructor compiles both stages, links them and
 * drops the stage objects, so a constructed ShaderProgram is always linked. Any failure throws
 * Error with the driver's log, after the GL objects made so far are deleted.
 */
#include "platform/render/shader_program.h"

#include <utility>
#include <vector>

#include "platform/base/errors.h"

namespace platform::gfx {
namespace {

std::string InfoLog(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length includes the terminating null, so 1 also means an empty log.
    if (length <= 1)
        return "(no log)";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (is_program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(const std::string& program_name, GLenum stage, std::string_view header,
               std::string_view body) {
    const GLuint shader = glCreateShader(stage);
    // The header goes first because #version must precede all other code. Explicit lengths are
    // passed since a string_view need not end in a null.
    const GLchar* parts[] = {header.data(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it is copied before the delete.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw Error("shader \"" + program_name + "\": the " +
                    (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " stage does not compile: " + log);
    }
    return shader;
}

}  // namespace

std::string_view ShaderHeader(GlFlavour flavour) {
    switch (flavour) {
        case GlFlavour::ES_30:
            // ES has no noperspective qualifier, so SCREEN_LINEAR expands to nothing here, while
            // on desktop it turns perspective correction off. ES fragment shaders also have no
            // default float precision, so the header sets one.
            return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                   "#define SCREEN_LINEAR\n";
        case GlFlavour::DESKTOP_CORE_33:
            break;
    }
    return "#version 330 core\n#define SCREEN_LINEAR noperspective\n";
}

ShaderProgram::ShaderProgram(std::string name, std::string_view vertex_body,
                             std::string_view fragment_body, GlFlavour flavour)
    : name_(std::move(name)) {
    const std::string_view header = ShaderHeader(flavour);
    const GLuint vertex = Compile(name_, GL_VERTEX_SHADER, header, vertex_body);
    GLuint fragment = 0;
    try {
        fragment = Compile(name_, GL_FRAGMENT_SHADER, header, fragment_body);
    } catch (...) {
        // Compile cleans up only its own shader, so the finished vertex stage must be released
        // here before the error moves on.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // A linked program no longer needs its stages. Deleting a shader that is still attached only
    // marks it, so detaching first lets it be freed at once.
    glDetachShader(program_, vertex);
    glDetachShader(program_, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(program_, true);
        // The destructor does not run when a constructor throws, so the program is deleted by
        // hand.
        glDeleteProgram(program_);
        throw Error("shader \"" + name_ + "\" does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0)
        glDeleteProgram(program_);
}

GLint ShaderProgram::UniformLocation(const char* uniform) const {
    // GL returns -1 for a name that is not an active uniform, including one the linker removed as
    // unused; glUniform calls silently ignore that location.
    return glGetUniformLocation(program_, uniform);
}

}  // namespace platform::gfx
