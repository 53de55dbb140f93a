// StandardBlock: the block every track piece carries, 10 wide, 3 high, 5 long.
#pragma once

#include "mesh/block.h"

namespace Pavix {

class StandardBlock : public Block {
public:
    using Block::Block;

    /// Holds nothing to release.
    void Terminate() override {}

protected:
    /// Block's parameters with "width" 10, "height" 3 and "length" 5 (current and
    /// default values).
    void Setup() override;
};

}  // namespace Pavix
