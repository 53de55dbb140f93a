/*
 * Places the component's own object beside the car in each late update, taking direction from the
 * car and height from the score ball.
 */
#include "game/score_ball_view.h"

#include <algorithm>
#include <cmath>

namespace game {

void ScoreBallView::RemapReferences(const platform::CloneMap& map) {
    scoreball = map.Map(scoreball);
    car = map.Map(car);
}

// With the defaults, score 0 gives 2, score 80 about 7.06, and the limit is 10. Negative scores
// count as 0.
float ScoreBallView::HeightFor(float score) const {
    return base_height + rise * (1.0f - std::exp(-std::max(score, 0.0f) / rise_scale));
}

void ScoreBallView::LateUpdate() {
    using platform::Vector3;
    if (!scoreball.IsLive() || !car.IsLive())
        return;
    const Vector3 forward = car->GetForward();
    Vector3 heading{forward.x, 0.0f, forward.z};
    // A car pointing straight up or down has no level heading to normalise.
    heading = heading.SqrMagnitude() > 1e-6f ? heading.Normalized() : Vector3::Forward();
    const Vector3 left = Vector3::Cross(heading, Vector3::Up());
    platform::Transform& transform = GetTransform();
    transform.SetPosition(car->GetPosition() + heading * ahead + left * to_left +
                          Vector3::Up() * HeightFor(scoreball->GetPosition().y));
}

}  // namespace game
