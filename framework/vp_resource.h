// vPResource: anything a generator can fill or read; carries a 64-bit seed.
#pragma once

#include <cstdint>

#include "framework/vp_object.h"

namespace vexaPLY {

class vPResource : public vPObject {
public:
    using vPObject::vPObject;

    virtual void SetSeed(std::uint64_t new_seed) { seed = new_seed; }
    virtual std::uint64_t GetSeed() const { return seed; }

protected:
    std::uint64_t seed = 0;
};

}  // namespace vexaPLY
