/*
 * A mesh counts as the filter's own while mesh_ equals own_mesh_, so GetMesh copies only when the
 * two differ.
 */
#include "platform/scene/mesh_filter.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

MeshFilter::MeshFilter(const MeshFilter& other)
    : CloneableComponent<MeshFilter>(other), mesh_(other.mesh_) {}

void MeshFilter::SetSharedMesh(Handle<Mesh> mesh) {
    // own_mesh_ is kept, so showing that mesh again later needs no new copy.
    mesh_ = mesh;
}

Handle<Mesh> MeshFilter::GetMesh() {
    if (!mesh_.IsLive())
        return {};
    if (mesh_ == own_mesh_)
        return mesh_;
    Handle<Mesh> copy = Mesh::Instantiate(mesh_);
    GetGameObject().GetScene().AdoptMesh(copy);
    mesh_ = own_mesh_ = copy;
    return copy;
}

void MeshFilter::SetMesh(Handle<Mesh> mesh) {
    mesh_ = own_mesh_ = mesh;
}

}  // namespace platform
