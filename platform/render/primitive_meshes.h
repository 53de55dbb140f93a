// Ready-made meshes for tools, tests and benchmarks.
#pragma once

#include <string>

#include "platform/base/handle.h"
#include "platform/math/vector3.h"
#include "platform/scene/mesh.h"

namespace platform::gfx {

/// The sub-mesh order of CreateBoxMesh: one face each.
enum class BoxFace { RIGHT, LEFT, UP, DOWN, FORWARD, BACK };

/// A box of `size` centred on the origin: 24 vertices (four per face, with the
/// face's normal and uv 0..1), six sub-meshes of two triangles in BoxFace order,
/// every triangle clockwise seen from outside. A negative or non-finite size is a
/// programming error (SEAMROAD_ASSERT); without assertions a negative size mirrors
/// the box and a non-finite one fails as Mesh::SetVertices does.
Handle<Mesh> CreateBoxMesh(Vector3 size = Vector3::One(), std::string name = "Box");

}  // namespace platform::gfx
