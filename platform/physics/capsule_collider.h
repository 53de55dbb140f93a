// CapsuleCollider: a cylinder with half-sphere caps along one local axis.
// `height` is the whole length, caps included; a height below 2 × radius
// gives a sphere. The radius is scaled by the larger world-scale component
// across the axis, the height by the component along it.
#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/collider.h"

namespace platform {

/// The local axis a capsule runs along.
enum class CapsuleDirection { X_AXIS, Y_AXIS, Z_AXIS };

class CapsuleCollider final : public CloneableComponent<CapsuleCollider, Collider> {
public:
    /// Centre of the capsule in local units.
    Vector3 center;
    /// Radius of the cylinder and the caps, local units.
    float radius = 0.5f;
    /// Full length along `direction`, local units.
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y_AXIS;
};

}  // namespace platform
