// scoreball: gives the score ball one upward push when the run starts. The ball's
// height is the score and the car's speed bonus; how it rises afterwards follows
// from its body's settings in the scene.
#pragma once

#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"

namespace game {

class scoreball final : public platform::CloneableComponent<scoreball> {
public:
    /// The score ball's body.
    platform::Handle<platform::Rigidbody> rb;
    /// Size of the upward force (newtons) acting for one physics step.
    float power = 0.0f;

    void Start() override;
};

}  // namespace game
