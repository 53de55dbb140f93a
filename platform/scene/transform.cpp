/*
 * Stores only local placement and derives world placement by following parent_ to the root on
 * every call, with nothing cached. World setters convert their value into the parent's space and
 * store the local result. SetParent relinks the tree, restores the world placement if asked, and
 * tells the engine when the object's activity changed. Each change bumps the version of the
 * transform it was made on, so moving a parent does not bump its children.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/base/errors.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {

void RequireFinite(bool finite, const char* operation, const Transform& transform) {
    // Callers check before they write, so a rejected value leaves the transform and its version
    // unchanged.
    if (!finite) {
        throw Error(std::string("Transform.") + operation + ": non-finite value for '" +
                    transform.GetGameObject().GetName() + "'");
    }
}

// Divides component-wise; a zero scale component maps to 0 instead of infinity.
Vector3 DivideByScale(Vector3 v, Vector3 scale) {
    return {scale.x != 0.0f ? v.x / scale.x : 0.0f, scale.y != 0.0f ? v.y / scale.y : 0.0f,
            scale.z != 0.0f ? v.z / scale.z : 0.0f};
}

}  // namespace

// parent_ and children_ must agree in both directions. Copying parent_ would name a parent that
// does not list the copy, so the copy starts unlinked, with version 0.
Transform::Transform(const Transform& other)
    : CloneableComponent<Transform>(other),
      local_position_(other.local_position_),
      local_rotation_(other.local_rotation_),
      local_scale_(other.local_scale_) {}

void Transform::SetLocalPosition(Vector3 position) {
    RequireFinite(position.IsFinite(), "SetLocalPosition", *this);
    local_position_ = position;
    Touch();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    RequireFinite(rotation.IsFinite(), "SetLocalRotation", *this);
    local_rotation_ = rotation;
    Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
    RequireFinite(scale.IsFinite(), "SetLocalScale", *this);
    local_scale_ = scale;
    Touch();
}

Vector3 Transform::GetPosition() const {
    return parent_ != nullptr ? parent_->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(Vector3 position) {
    RequireFinite(position.IsFinite(), "SetPosition", *this);
    // If a scale in the parent chain is zero on some axis, the position along it cannot be
    // recovered and becomes 0 there, so GetPosition may not return the value set.
    local_position_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
    Touch();
}

Quaternion Transform::GetRotation() const {
    return parent_ != nullptr ? parent_->GetRotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    RequireFinite(rotation.IsFinite(), "SetRotation", *this);
    // World rotation is parent · local, so the local part is the parent's inverse times the wanted
    // world rotation.
    local_rotation_ =
        parent_ != nullptr ? Quaternion::Inverse(parent_->GetRotation()) * rotation : rotation;
    Touch();
}

Vector3 Transform::GetLossyScale() const {
    // Scales multiply per component and rotations are ignored: x scale 2 on the parent and 3 here
    // give 6.
    return parent_ != nullptr ? Vector3::Scale(parent_->GetLossyScale(), local_scale_)
                              : local_scale_;
}

Handle<Transform> Transform::GetParent() const {
    return parent_ != nullptr ? Handle<Transform>::Of(*parent_) : Handle<Transform>();
}

void Transform::SetParent(Handle<Transform> parent, bool world_position_stays) {
    Transform* new_parent = parent.IsNone() ? nullptr : &parent.Require();
    GameObject& object = GetGameObject();
    if (new_parent != nullptr) {
        // A cycle would make every walk along parent_ endless, so it is refused before anything is
        // changed.
        if (new_parent == this || new_parent->IsChildOf(*this)) {
            throw Error("cannot attach '" + object.GetName() + "' under '" +
                        new_parent->GetGameObject().GetName() +
                        "': that is the object itself or lies below it");
        }
        if (&new_parent->GetGameObject().GetScene() != &object.GetScene()) {
            throw Error("cannot attach '" + object.GetName() + "' under '" +
                        new_parent->GetGameObject().GetName() +
                        "': the objects belong to different scenes");
        }
    }
    // Returning before Unlink keeps the object's place among its siblings and leaves the version
    // alone.
    if (new_parent == parent_)
        return;

    // Taken before relinking, for comparison with the state under the new parent below.
    const bool was_active = object.IsActiveInHierarchy();
    // The world placement is read only when it is to be kept.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    // These getters go through parent_, so they must run before Unlink clears it.
    if (world_position_stays) {
        position = GetPosition();
        rotation = GetRotation();
        scale = GetLossyScale();
    }
    Unlink();
    parent_ = new_parent;
    if (parent_ != nullptr)
        parent_->children_.push_back(this);
    // Runs once parent_ is the new parent, because the setters convert into its space. For
    // example, world x 5 under an unrotated parent at x 3 with scale 2 becomes local x (5 - 3) / 2
    // = 1, and world scale 4 becomes local scale 2.
    if (world_position_stays) {
        SetPosition(position);
        SetRotation(rotation);
        local_scale_ = parent_ != nullptr ? DivideByScale(scale, parent_->GetLossyScale()) : scale;
    }
    Touch();

    const bool is_active = object.IsActiveInHierarchy();
    // The engine is told last, when links and placement are final, and only if the activity really
    // changed.
    if (Engine* engine = Engine::TryInstance(); engine != nullptr && was_active != is_active) {
        if (is_active) {
            engine->OnActivated(object);
        } else {
            engine->OnDeactivated(object);
        }
    }
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= children_.size()) {
        throw std::out_of_range("child " + std::to_string(index) + " of '" +
                                GetGameObject().GetName() + "' does not exist (it has " +
                                std::to_string(children_.size()) + ")");
    }
    return *children_[index];
}

Transform& Transform::GetRoot() {
    Transform* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    return *root;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as its own child.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other)
            return true;
    }
    return false;
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // Scale, then rotate, then move, one level at a time. Unrotated, with position x 1 and
        // scale 2, point x 3 becomes 7; a parent at x 10 with scale 1 then makes it 17.
        point = t->local_rotation_ * Vector3::Scale(t->local_scale_, point) + t->local_position_;
    }
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    // Undo the chain from the root down: the exact reverse of TransformPoint.
    if (parent_ != nullptr)
        point = parent_->InverseTransformPoint(point);
    // Undoes one level in reverse order: subtract the position, turn back, divide by the scale.
    // World x 17 from the TransformPoint example is 7 after the parent's level, then (7 - 1) / 2 =
    // 3.
    return DivideByScale(Quaternion::Inverse(local_rotation_) * (point - local_position_),
                         local_scale_);
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // Leaves out local_position_, so the x 3 of the TransformPoint example becomes 6 wherever
        // the objects stand.
        vector = t->local_rotation_ * Vector3::Scale(t->local_scale_, vector);
    }
    return vector;
}

Matrix4x4 Transform::GetLocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
    // The parent's matrix stands on the left so that the local placement is applied to a point
    // first.
    return parent_ != nullptr ? parent_->GetLocalToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 offset, Space space) {
    RequireFinite(offset.IsFinite(), "Translate", *this);
    const Vector3 world_offset = space == Space::SELF ? GetRotation() * offset : offset;
    // A root's local space is the world, so the offset can be added directly. For a child,
    // local_position_ is in the parent's space, and SetPosition has to convert.
    if (parent_ == nullptr) {
        local_position_ += world_offset;
        Touch();
    } else {
        SetPosition(GetPosition() + world_offset);
    }
}

void Transform::Rotate(Vector3 euler_degrees, Space space) {
    RequireFinite(euler_degrees.IsFinite(), "Rotate", *this);
    const Quaternion turn = Quaternion::Euler(euler_degrees);
    if (space == Space::SELF) {
        // World rotation becomes parent · local · turn, so the turn is about the object's own axes
        // at any depth, without reading the parent.
        SetLocalRotation(local_rotation_ * turn);
    } else {
        // The turn goes on the left of the full world rotation; SetRotation then takes the
        // parent's share out again.
        SetRotation(turn * GetRotation());
    }
}

void Transform::LookAt(Vector3 target, Vector3 world_up) {
    const Vector3 direction = target - GetPosition();
    // A zero direction defines no forward axis, so the rotation is kept.
    if (direction.SqrMagnitude() == 0.0f)
        return;
    SetRotation(Quaternion::LookRotation(direction, world_up));
}

void Transform::Unlink() {
    if (parent_ == nullptr)
        return;
    // Erasing by value keeps the remaining siblings in attach order.
    std::erase(parent_->children_, this);
    // The parent lost a child, so its version is bumped too; this must come before parent_ is
    // cleared.
    parent_->Touch();
    parent_ = nullptr;
}

}  // namespace platform
