// vPLODSystem: a node's level-of-detail work, run by the frame update just
// before the node's own Update. Not a framework object.
#pragma once

namespace vexaPLY {

class vPConcrete;

class vPLODSystem {
public:
    /// `node` is the node served; a non-owning back reference (the node owns the system).
    explicit vPLODSystem(vPConcrete* node) : concrete_artifact(node) {}
    virtual ~vPLODSystem() = default;
    vPLODSystem(const vPLODSystem&) = delete;
    vPLODSystem& operator=(const vPLODSystem&) = delete;

    virtual void Update() = 0;

    vPConcrete* concrete_artifact;
};

}  // namespace vexaPLY
