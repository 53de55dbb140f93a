// MeshFilter: the component that holds the mesh its object's renderer draws
// (and that a mesh collider usually takes too).
//
// Two ways to reach the mesh, as engines have them:
//   - the shared mesh: a plain reference; the filter does not own it and many
//     filters may share one mesh (GetSharedMesh / SetSharedMesh);
//   - the own mesh (GetMesh / SetMesh): reading it while the filter shows a mesh
//     it does not own makes a private copy first, assigns the copy and returns
//     it, so changes touch this object only. The copy is owned by the scene the
//     filter belongs to and is destroyed when that scene ends. A mesh given
//     through SetMesh counts as the filter's own and is returned as it is.
#pragma once

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/mesh.h"

namespace platform {

class MeshFilter final : public CloneableComponent<MeshFilter> {
public:
    MeshFilter() = default;
    /// A clone shares the original's mesh and owns none of its own.
    MeshFilter(const MeshFilter& other);

    Handle<Mesh> GetSharedMesh() const { return mesh_; }
    void SetSharedMesh(Handle<Mesh> mesh);
    /// The filter's own mesh (see above); none when the filter shows no live mesh.
    Handle<Mesh> GetMesh();
    /// Shows `mesh` and treats it as the filter's own (none clears the filter).
    void SetMesh(Handle<Mesh> mesh);

private:
    Handle<Mesh> mesh_;
    Handle<Mesh> own_mesh_;
};

}  // namespace platform
