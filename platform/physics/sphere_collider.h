// SphereCollider: a sphere in the object's local space; its radius is scaled by
// the largest component of the object's world scale.
#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/collider.h"

namespace platform {

class SphereCollider final : public CloneableComponent<SphereCollider, Collider> {
public:
    /// Centre of the sphere in local units.
    Vector3 center;
    /// Radius in local units; a negative value counts as its size.
    float radius = 0.5f;
};

}  // namespace platform
