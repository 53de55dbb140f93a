// ProceduralFloat: a procedural parameter of 32-bit float type.
#pragma once

#include "framework/parameters/float.h"
#include "framework/parameters/procedural_parameter.h"

namespace Pavix {

class ProceduralFloat : public ProceduralParameter<Float> {
public:
    using ProceduralParameter::ProceduralParameter;
};

}  // namespace Pavix
