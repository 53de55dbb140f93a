// vPGenerator: the tool kind that does work on a resource.
#pragma once

#include <memory>

#include "framework/vp_resource.h"
#include "framework/vp_tool.h"

namespace vexaPLY {

class vPGenerator : public vPTool {
public:
    using vPTool::vPTool;

    /// Fills `resource`. Each generator states the resource kind it accepts and
    /// fails with InvalidCastError (or MissingObjectError when absent) otherwise.
    virtual void Generate(const std::shared_ptr<vPResource>& resource) = 0;
};

}  // namespace vexaPLY
