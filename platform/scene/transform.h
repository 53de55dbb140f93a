// Transform: the placement of a scene object (every object has exactly one).
//
// Local placement is position, rotation and scale relative to the parent (or
// the world for a root). World placement follows the chain: a point p of the
// object maps to parent-space as rotation·(scale ⊙ p) + position, and so on up
// to the root. TransformPoint and InverseTransformPoint are exact inverses up
// to float rounding (a zero scale component maps to 0 on the way back).
// Children are kept in the order they were attached.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace platform {

/// Axes for Translate and Rotate.
enum class Space { SELF, WORLD };

class Transform final : public CloneableComponent<Transform> {
public:
    Transform() = default;
    /// Copies the local placement; parent and children are not copied.
    Transform(const Transform& other);

    // Local placement.
    Vector3 GetLocalPosition() const { return local_position_; }
    void SetLocalPosition(Vector3 position);
    Quaternion GetLocalRotation() const { return local_rotation_; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 GetLocalScale() const { return local_scale_; }
    void SetLocalScale(Vector3 scale);
    Vector3 GetLocalEulerAngles() const { return local_rotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // World placement. Setting keeps the parent and changes the local values.
    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale as the product of the chain's scales (exact without rotated
    /// non-uniform scales).
    Vector3 GetLossyScale() const;

    /// World directions of the object's own axes: rotation·(0, 0, 1), ·(1, 0, 0), ·(0, 1, 0).
    Vector3 GetForward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 GetRight() const { return GetRotation() * Vector3::Right(); }
    Vector3 GetUp() const { return GetRotation() * Vector3::Up(); }

    // Hierarchy.
    /// The parent's transform, or none for a root.
    Handle<Transform> GetParent() const;
    Transform* GetParentPointer() const { return parent_; }
    /// Attaches under `parent` (none makes the object a root), last among the parent's
    /// children. With `world_position_stays` the world position and rotation are kept
    /// (and the scale as far as a scale can be kept); without it the local values are
    /// kept and the world placement moves with the new parent. Fails with
    /// platform::Error when `parent` is this object or one of its descendants,
    /// or lies in another scene; a `parent` handle that is set but destroyed fails
    /// with MissingObjectError.
    void SetParent(Handle<Transform> parent, bool world_position_stays = true);
    /// Makes the object a root, keeping its world placement.
    void DetachFromParent() { SetParent({}, true); }
    std::size_t GetChildCount() const { return children_.size(); }
    /// Child `index` in attach order; std::out_of_range past the end.
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& GetChildren() const { return children_; }
    /// The top of this object's hierarchy (itself for a root).
    Transform& GetRoot();
    /// Whether this transform is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;

    // Point mapping.
    /// Local point to world point (position, rotation and scale of the whole chain).
    Vector3 TransformPoint(Vector3 point) const;
    /// World point to local point; the exact inverse of TransformPoint.
    Vector3 InverseTransformPoint(Vector3 point) const;
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(GetRotation()) * direction;
    }
    /// Local vector to world vector (rotation and scale, no translation).
    Vector3 TransformVector(Vector3 vector) const;
    Matrix4x4 GetLocalToWorldMatrix() const;
    Matrix4x4 GetWorldToLocalMatrix() const { return GetLocalToWorldMatrix().Inverse(); }

    // Motion.
    /// Moves by `offset`. In SELF space the offset is turned by the world rotation
    /// (scale does not apply); in WORLD space it is added as it is.
    void Translate(Vector3 offset, Space space = Space::SELF);
    /// Turns by Euler angles: in SELF space about the object's own axes
    /// (rotation · e), in WORLD space about the world axes (e · rotation).
    void Rotate(Vector3 euler_degrees, Space space = Space::SELF);
    /// Turns so that the forward axis points at `target`, with `world_up` as up;
    /// nothing happens when `target` is the object's position.
    void LookAt(Vector3 target, Vector3 world_up = Vector3::Up());

    /// Bumped on every change of this transform's local placement or parent; other
    /// layers (physics, rendering) compare it to notice changes.
    std::uint64_t GetVersion() const { return version_; }

private:
    friend class GameObject;
    friend class Engine;
    void Unlink();
    void Touch() { ++version_; }

    Vector3 local_position_;
    Quaternion local_rotation_;
    Vector3 local_scale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
};

}  // namespace platform
