// Rigidbody: makes its object a body that physics moves.
//
// The body takes its shape from the non-trigger colliders on its own object
// (their centres become offsets in a compound shape); with none it still falls,
// as a point mass with the inertia of a 0.5-radius sphere. Its centre of mass
// is the object's origin. Trigger colliders never become part of a body: they
// follow their object's transform.
//
// The fields are scene data; physics reads them every fixed step. Velocities,
// forces and impulses given here reach the body at the next fixed step; after
// each step the body's velocity and its pose (written to the object's world
// position and rotation) come back. Moving the object through its Transform
// between steps teleports the body, keeping its velocity.
//
// A kinematic body is moved by its transform only; velocities and forces given
// to it are dropped, and GetVelocity answers the velocity of its last move. A mass that is not
// positive and finite keeps the body out of the simulation (logged once, naming the object).
#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace platform {

/// How AddForce acts.
enum class ForceMode {
    FORCE,    // a force acting over the next fixed step: Δv = force × step ÷ mass
    IMPULSE,  // an impulse at the next fixed step: Δv = impulse ÷ mass
};

/// Axes along or about which a body may not move.
struct AxisLocks {
    bool x = false;
    bool y = false;
    bool z = false;
};

class Rigidbody final : public CloneableComponent<Rigidbody> {
public:
    /// Physics takes it in (see Component::IsPhysicsPart).
    Rigidbody() { MarkPhysicsPart(); }

    /// Mass in kilograms; must be positive and finite.
    float mass = 1.0f;
    /// Whether the world's gravity acts on the body.
    bool use_gravity = true;
    /// Share of the linear velocity lost per second, in [0, 1] (Bullet's damping).
    float linear_damping = 0.0f;
    /// Share of the angular velocity lost per second, in [0, 1].
    float angular_damping = 0.05f;
    /// Moved only by its transform; pushes dynamic bodies but is not pushed.
    bool is_kinematic = false;
    /// World axes along which the body does not move.
    AxisLocks freeze_position;
    /// World axes about which the body does not turn.
    AxisLocks freeze_rotation;

    /// Linear velocity in world units per second, as of the last fixed step or the
    /// last SetVelocity.
    Vector3 GetVelocity() const { return velocity_; }
    /// Replaces the whole linear velocity. platform::Error when not finite.
    void SetVelocity(Vector3 velocity);
    /// Angular velocity in radians per second about the world axes.
    Vector3 GetAngularVelocity() const { return angular_velocity_; }
    /// Replaces the whole angular velocity. platform::Error when not finite.
    void SetAngularVelocity(Vector3 velocity);
    /// Adds a force (newtons) or an impulse (newton seconds) through the centre of
    /// mass, applied at the next fixed step. Several add up. platform::Error
    /// when not finite.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::FORCE);

private:
    friend class PhysicsWorld;

    Vector3 velocity_;
    Vector3 angular_velocity_;
    Vector3 pending_force_;
    Vector3 pending_impulse_;
    bool velocity_written_ = false;
    bool angular_velocity_written_ = false;
};

}  // namespace platform
