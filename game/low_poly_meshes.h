// Small meshes built in code for the game's own looks (the car, its wheels and
// shadow, the score ball): few vertices, flat faces where the shape has edges,
// every triangle facing outward (clockwise seen from outside, so that its
// (b − a) × (c − a) points away from the shape), one sub-mesh each.
#pragma once

#include <span>
#include <string>

#include "platform/base/handle.h"
#include "platform/math/vector2.h"
#include "platform/scene/mesh.h"

namespace game {

/// A prism across x from −`half_width` to `half_width` whose side view is the
/// convex polygon `profile`, given as (z, y) points in order around it (either
/// way round). Flat normals. Throws std::invalid_argument for fewer than three
/// points or a half width that is not positive.
platform::Handle<platform::Mesh> CreatePrismMesh(std::span<const platform::Vector2> profile,
                                                 float half_width, std::string name);

/// A cylinder along x (a wheel): `segments` sides of `radius`, from −`half_width`
/// to `half_width`, smooth around and flat at the ends. Throws
/// std::invalid_argument for fewer than three segments or a size that is not positive.
platform::Handle<platform::Mesh> CreateCylinderMesh(float radius, float half_width, int segments,
                                                    std::string name);

/// A sphere of `radius` about the origin with `rings` bands from pole to pole and
/// `segments` around, smooth normals. Throws std::invalid_argument for fewer than
/// two rings, three segments or a radius that is not positive.
platform::Handle<platform::Mesh> CreateSphereMesh(float radius, int rings, int segments,
                                                  std::string name);

/// A flat ellipse in the x-z plane facing up (+y), half axes `radius_x` and
/// `radius_z`, of `segments` sides. Throws std::invalid_argument for fewer than
/// three segments or a radius that is not positive.
platform::Handle<platform::Mesh> CreateDiscMesh(float radius_x, float radius_z, int segments,
                                                std::string name);

}  // namespace game
