// BoxCollider: an axis-aligned box in the object's local space, scaled and
// placed by its transform.
#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/collider.h"

namespace platform {

class BoxCollider final : public CloneableComponent<BoxCollider, Collider> {
public:
    /// Centre of the box in local units.
    Vector3 center;
    /// Full edge lengths in local units; negative values count as their size.
    Vector3 size = Vector3::One();
};

}  // namespace platform
