/*
 * Creates materials from a shader or its registered name; a material stores just a pointer, so the
 * shader must outlive it.
 */
#include "platform/scene/material.h"

#include <string>

#include "platform/base/errors.h"

namespace platform {

Material::Material(const Shader& shader) : shader_(&shader) {}

Material Material::FromShaderName(std::string_view shader_name) {
    const Shader* shader = Shader::Find(shader_name);
    if (shader == nullptr) {
        throw Error("no shader named '" + std::string(shader_name) + "'");
    }
    return Material(*shader);
}

}  // namespace platform
