// vPTool: a framework object the manager can register under an alias.
#pragma once

#include "framework/vp_object.h"

namespace vexaPLY {

class vPTool : public vPObject {
public:
    using vPObject::vPObject;
};

}  // namespace vexaPLY
