// changebody: when the scene starts, shows the mesh of one object on another
// (the car's body takes the look of a body kept in the scene).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh.h"

namespace game {

class changebody final : public platform::CloneableComponent<changebody> {
public:
    /// Object whose displayed mesh is replaced.
    platform::Handle<platform::GameObject> initialObject;
    /// Object whose mesh is shown instead.
    platform::Handle<platform::GameObject> swapObject;

    /// Fails with platform::MissingObjectError when an object or its MeshFilter is missing.
    void Start() override;

private:
    platform::Handle<platform::GameObject> theTarget;
    platform::Handle<platform::Mesh> swapMesh;
};

}  // namespace game
