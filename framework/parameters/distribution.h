// Distribution: how a value generator draws a procedural parameter's value.
// The random layer's PRNGenerator names it as PRNGenerator::Distribution, with
// the same values in its own scope (PRNGenerator::UNIFORM).
#pragma once

#include <cstdint>

namespace Pavix {

/// Stored as a signed 32-bit integer; a value outside these means no drawing,
/// as NONE does.
enum Distribution : std::int32_t { NONE = 0, UNIFORM = 1, NORMAL = 2, EXPONENCIAL = 3 };

}  // namespace Pavix
