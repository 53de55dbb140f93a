// vPLODRule: one level-of-detail rule, a test on a node and an action on it.
// Not a framework object (no identity); made by vexaPLY::Create, which runs the
// rule's Setup right after construction.
#pragma once

#include "framework/vp_object.h"

namespace vexaPLY {

class vPConcrete;

class vPLODRule {
public:
    explicit vPLODRule(CreationKey) {}
    virtual ~vPLODRule() = default;
    vPLODRule(const vPLODRule&) = delete;
    vPLODRule& operator=(const vPLODRule&) = delete;

    virtual void Setup() = 0;
    /// The rule's test on `node`.
    virtual bool Validate(vPConcrete& node) = 0;
    /// The rule's action on `node`.
    virtual void Execute(vPConcrete& node) = 0;
};

}  // namespace vexaPLY
