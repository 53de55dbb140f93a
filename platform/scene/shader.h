// Shader: a drawing program known by name. This layer keeps the registry of
// names and what each promises; the renderer (platform/render) compiles a program
// for each name it supports.
//
// Built in: "Standard" (lit, with fog), "Unlit/Color" (flat colour) and
// "UI/Default" (unlit, for screen-space panels).
//
// Thread-safe: registration and lookup may happen from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Shader {
public:
    /// The shader named `name` (exact, case-sensitive), or null.
    static const Shader* Find(std::string_view name);
    /// Adds a shader name; answers the existing entry when the name is taken.
    /// An empty name is a programming error (SEAMROAD_ASSERT).
    static const Shader& Register(std::string name, bool lit, bool fog);
    /// Every registered name, in registration order.
    static std::vector<std::string> GetNames();

    const std::string& GetName() const { return name_; }
    /// Whether the program lights surfaces from the scene's light.
    bool IsLit() const { return lit_; }
    /// Whether the program blends distant surfaces into the fog colour.
    bool HasFog() const { return fog_; }

    Shader(std::string name, bool lit, bool fog) : name_(std::move(name)), lit_(lit), fog_(fog) {}

private:
    std::string name_;
    bool lit_;
    bool fog_;
};

}  // namespace platform
