/*
 * Pushes the body up once, at start, with force `power`.
 */
#include "game/scoreball.h"

namespace game {

void scoreball::Start() {
    rb->AddForce({0.0f, power, 0.0f}, platform::ForceMode::FORCE);
}

}  // namespace game
