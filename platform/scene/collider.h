// Collider: the base of components that give their object a shape for physics.
//
// Colliders here are data only. The physics layer (platform/physics) finds
// them (Engine::FindComponents, Engine::AddComponentListener) and polls them
// each fixed step: a change of a field, of the object's world placement or of
// a mesh's version is picked up at the next step. With `is_trigger` the shape
// does not collide but reports contacts: physics calls
// Engine::SendTriggerEnter / SendTriggerExit, which run OnTriggerEnter /
// OnTriggerExit on the components of the objects involved.
#pragma once

#include "platform/scene/component.h"

namespace platform {

class Collider : public Component {
public:
    /// Reports contacts instead of colliding.
    bool is_trigger = false;

protected:
    /// Physics takes every collider in (see Component::IsPhysicsPart).
    Collider() { MarkPhysicsPart(); }
    Collider(const Collider&) = default;
};

}  // namespace platform
