/*
 * Hands out one shared shader; the function's static makes its registration run only once.
 */
#include "platform/render/road_shader.h"

#include <string>

#include "platform/render/builtin_shaders.h"

namespace platform::gfx {

const Shader& RoadShader() {
    static const Shader& shader = Shader::Register(std::string(kRoadShaderName), true, true);
    return shader;
}

}  // namespace platform::gfx
