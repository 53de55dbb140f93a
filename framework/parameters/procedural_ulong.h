// ProceduralUlong: a procedural parameter of unsigned 64-bit integer type.
#pragma once

#include "framework/parameters/procedural_parameter.h"
#include "framework/parameters/ulong.h"

namespace Pavix {

class ProceduralUlong : public ProceduralParameter<Ulong> {
public:
    using ProceduralParameter::ProceduralParameter;
};

}  // namespace Pavix
