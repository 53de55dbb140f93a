// ProceduralUlong: a procedural parameter of unsigned 64-bit integer type.
#pragma once

#include "framework/parameters/ulong.h"
#include "framework/parameters/procedural_parameter.h"

namespace Pavix {

class ProceduralUlong : public ProceduralParameter<Ulong> {
public:
    using ProceduralParameter::ProceduralParameter;
};

}  // namespace Pavix
