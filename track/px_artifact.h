// PXArtifact: the abstract base of every concrete artifact that lives in the
// scene. It is bound to one scene object, mirrors parent changes of the node
// tree into the scene hierarchy and destroys its scene object when it ends.
//
// Thread: the frame thread only (every operation touches scene objects).
#pragma once

#include <memory>

#include "framework/vp_concrete.h"
#include "platform/base/handle.h"
#include "platform/scene/game_object.h"

namespace Pavix {

class PXArtifact : public vexaPLY::vPConcrete {
public:
    using vPConcrete::vPConcrete;
    /// Clears the back reference of its scene object's ArtifactDataAccess when the
    /// scene object outlives the artifact.
    ~PXArtifact() override;

    /// The bound scene object; none until set. The engine owns it; the artifact
    /// only asks for its destruction in Terminate.
    platform::Handle<platform::GameObject> scene_object;

    void SetSceneObject(platform::Handle<platform::GameObject> new_scene_object) {
        scene_object = new_scene_object;
    }
    platform::Handle<platform::GameObject> GetSceneObject() const { return scene_object; }

    /// Asks the engine to destroy the scene object when it is live; nothing else
    /// (the field keeps its value, the node stays in the tree). Safe to repeat.
    void Terminate() override;

    /// Mirrors the new parent link into the scene: null makes the scene object a
    /// root that keeps its world placement; a parent PXArtifact becomes the scene
    /// parent and the local placement is kept. Never throws: a failure (a parent
    /// that is not a PXArtifact, a missing scene object on either side) is written
    /// to the error log as "Pavix.PXArtifact.OnParentNodeSet: <error>" and the
    /// scene hierarchy stays as it was.
    void OnParentNodeSet(const std::shared_ptr<vexaPLY::vPConcrete>& new_parent) override;
    void OnChildNodeAdd(const std::shared_ptr<vexaPLY::vPConcrete>& child_node) override {
        static_cast<void>(child_node);
    }
    void OnChildNodeRemove(const std::shared_ptr<vexaPLY::vPConcrete>& child_node) override {
        static_cast<void>(child_node);
    }
};

}  // namespace Pavix
