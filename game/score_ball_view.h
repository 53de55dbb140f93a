// ScoreBallView: the score ball as the player sees it. The score ball itself is
// a physics body that climbs steadily (its height is the score) far from the
// road; this component puts its own object, a round ball in the shop's colour,
// beside the road ahead of the car, floating higher the higher the score: it
// rises quickly at first and ever more slowly, `base_height` + `rise` × (1 −
// e^(−score / `rise_scale`)) above the car, so it stays in view however long the
// run. Only the picture follows the car; the score ball's body is not touched.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

class ScoreBallView final : public platform::CloneableComponent<ScoreBallView> {
public:
    /// The score ball (its world height is the score) and the car it is shown beside.
    platform::Handle<platform::Transform> scoreball;
    platform::Handle<platform::Transform> car;
    /// Where beside the car: ahead along its heading, to its left, and how high.
    float ahead = 30.0f;
    float to_left = 9.0f;
    float base_height = 2.0f;
    float rise = 8.0f;
    float rise_scale = 80.0f;

    void LateUpdate() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// The height above the car shown for `score`.
    float HeightFor(float score) const;
};

}  // namespace game
