// MouseLook: a free look around the car for the camera that the chase camera
// drives. While the game is paused, dragging (mouse or one finger) orbits the
// camera around the car and the wheel zooms; while the node-structure view is
// shown, the same works with the right mouse button held. The chase camera
// takes over again as soon as neither holds: on resume the view is back
// behind the car in that frame. Add it to the camera after its ChaseCamera, so
// it runs after it in LateUpdate. Runs on unscaled time.
#pragma once

#include "platform/math/vector2.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

class MouseLook final : public platform::CloneableComponent<MouseLook> {
public:
    /// What the camera orbits (the car); it looks at a point `pivot_height` above it.
    platform::Handle<platform::Transform> target;
    float pivot_height = 1.2f;
    /// Degrees turned per UI point dragged.
    float degrees_per_point = 0.3f;
    /// Share of the distance one notch of the wheel takes off (or adds).
    float zoom_per_notch = 0.12f;
    float min_distance = 4.0f;
    float max_distance = 90.0f;
    /// Lowest and highest angle of the view above the horizon, degrees.
    float min_pitch = -5.0f;
    float max_pitch = 85.0f;

    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// Whether the free look holds the camera this frame.
    bool IsLooking() const { return looking_; }
    /// Whether the free look is allowed now: paused, or the node view shown with
    /// the right button held.
    static bool LookAllowed();

    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    float Distance() const { return distance_; }

private:
    void TakeOver(platform::Vector3 pivot);
    bool looking_ = false;
    float yaw_ = 0.0f;
    float pitch_ = 20.0f;
    float distance_ = 12.0f;
    bool dragging_ = false;
    platform::Vector2 last_pointer_{};
};

}  // namespace game
