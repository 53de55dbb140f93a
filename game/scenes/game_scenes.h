// The game's three scenes — "Menu", the game scene "Game" and the shop
// "ball_shop" — built as a scene editor would lay them out, and their
// registration with the scene manager.
#pragma once

#include <cstdint>

#include "game/road_choice.h"

namespace platform {
class Scene;
class SceneManager;
}  // namespace platform

namespace game::scenes {

/// What a run of the game scene may change from its scene values.
struct GameSceneOptions {
    /// The road chosen when the scenes are registered; the menu may choose another
    /// (game/road_choice.h), and each game scene is built on the chosen one.
    Road road;
    /// The car follows the road by itself (attract mode).
    bool autopilot = false;
    /// With the autopilot: leave the road after this many seconds of driving; < 0 never.
    float steer_off_after = -1.0f;
};

/// The track piece template's size: 10 wide, 3 high and 50 long, so that a piece
/// every half second keeps ahead of a car driving 30 units per second and more.
inline constexpr float ROAD_WIDTH = 10.0f;
inline constexpr float ROAD_HEIGHT = 3.0f;
inline constexpr float ROAD_LENGTH = 50.0f;

void BuildMenuScene(platform::Scene& scene);
void BuildGameScene(platform::Scene& scene, const GameSceneOptions& options);
void BuildShopScene(platform::Scene& scene);

/// Registers "Menu", "Game" and "ball_shop" and chooses `options.road`.
void RegisterGameScenes(platform::SceneManager& scenes, const GameSceneOptions& options = {});

}  // namespace game::scenes
