// The parameter kinds are header-defined; their templates are instantiated here
// once for the whole program.
#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/procedural_integer.h"
#include "framework/parameters/procedural_ulong.h"
#include "framework/parameters/seed.h"
#include "framework/parameters/ulong.h"
#include "framework/parameters/unsigned_integer.h"

namespace Pavix {

template class TypedParameter<float>;
template class TypedParameter<std::int32_t>;
template class TypedParameter<std::uint32_t>;
template class TypedParameter<std::uint64_t>;
template class ProceduralParameter<Float>;
template class ProceduralParameter<Integer>;
template class ProceduralParameter<Ulong>;

}  // namespace Pavix
