/*
 * Holds callers' velocity, force and impulse requests in the component's own fields, where they
 * wait for the next fixed step.
 */
#include "platform/physics/rigidbody.h"

#include <string>

#include "platform/base/errors.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

void RequireFinite(const Rigidbody& body, Vector3 v, const char* what) {
    if (v.IsFinite())
        return;
    throw Error(std::string("Rigidbody on '") + body.GetGameObject().GetName() + "': " + what +
                " must be finite");
}

}  // namespace

void Rigidbody::SetVelocity(Vector3 velocity) {
    // Checking before any write means a throw leaves the old velocity and its flag untouched.
    RequireFinite(*this, velocity, "the velocity");
    velocity_ = velocity;
    velocity_written_ = true;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    RequireFinite(*this, velocity, "the angular velocity");
    angular_velocity_ = velocity;
    angular_velocity_written_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    RequireFinite(*this, force, mode == ForceMode::FORCE ? "the force" : "the impulse");
    // Kept apart because only a force scales with step length: at 2 kg and 0.02 s, 10 gives Δv 0.1
    // as force, 5 as impulse.
    if (mode == ForceMode::FORCE) {
        pending_force_ += force;
    } else {
        pending_impulse_ += force;
    }
}

}  // namespace platform
