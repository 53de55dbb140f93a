// vPHelper: the plain base of generated data (meshes, blocks, point sets, noise
// lists). Not a framework object: no identity, no hooks, no part in the manager.
#pragma once

namespace vexaPLY {

class vPHelper {
public:
    virtual ~vPHelper() = default;

protected:
    vPHelper() = default;
    vPHelper(const vPHelper&) = default;
    vPHelper& operator=(const vPHelper&) = default;
};

}  // namespace vexaPLY
