// MeshCollider: a collider whose shape is a triangle mesh (all sub-meshes),
// in the object's local space, scaled and placed by its transform.
#pragma once

#include "platform/base/handle.h"
#include "platform/scene/collider.h"
#include "platform/scene/mesh.h"

namespace platform {

class MeshCollider final : public CloneableComponent<MeshCollider, Collider> {
public:
    /// The shape; none or a destroyed mesh means no shape. Shared, not owned.
    Handle<Mesh> shared_mesh;
    /// Use the convex hull of the mesh instead of its triangles (needed for a
    /// collider on a moving rigid body).
    bool convex = false;
};

}  // namespace platform
