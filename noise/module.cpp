/*
 * Fills in module headers, drawing a new id for each one these constructors make; copying a header
 * keeps its id.
 */
#include "noise/module.h"

#include "noise/module_id_generator.h"

namespace Ovra::LibNoiseModules {

Module::Module() : Module(ModuleType::DEFAULT, 0, 0) {}

Module::Module(ModuleType type, std::int32_t sources, std::int32_t controls)
    : module_type(type),
      source_module_count(sources),
      control_module_count(controls),
      id(ModuleIDGenerator::NewIDOfInstance()) {}

}  // namespace Ovra::LibNoiseModules
