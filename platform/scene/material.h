// Material: how a surface is drawn — a shader found by name and its settings.
// A plain value: copying a material copies its settings.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/scene/shader.h"

namespace platform {

class Material {
public:
    /// A material with the shader's default look (white, smoothness 0.5, not metallic).
    explicit Material(const Shader& shader);
    /// A material made with the shader registered as `shader_name`; fails with
    /// platform::Error naming the shader when there is none.
    static Material FromShaderName(std::string_view shader_name);

    const Shader& GetShader() const { return *shader_; }
    void SetShader(const Shader& shader) { shader_ = &shader; }

    std::string name;
    Color color = Color::White();
    float smoothness = 0.5f;
    float metallic = 0.0f;

private:
    const Shader* shader_;
};

}  // namespace platform
