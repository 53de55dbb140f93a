// vPSensor: a second tool kind with nothing of its own.
#pragma once

#include "framework/vp_tool.h"

namespace vexaPLY {

class vPSensor : public vPTool {
public:
    using vPTool::vPTool;
};

}  // namespace vexaPLY
