// ProceduralInteger: a procedural parameter of signed 32-bit integer type.
#pragma once

#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_parameter.h"

namespace Pavix {

class ProceduralInteger : public ProceduralParameter<Integer> {
public:
    using ProceduralParameter::ProceduralParameter;
};

}  // namespace Pavix
