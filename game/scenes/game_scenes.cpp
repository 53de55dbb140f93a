/*
 * Ties each scene name to the function that builds it, then sets the starting road.
 */
#include "game/scenes/game_scenes.h"

#include <string>

#include "game/game_settings.h"
#include "platform/scene/scene_manager.h"

namespace game::scenes {

void RegisterGameScenes(platform::SceneManager& scenes, const GameSceneOptions& options) {
    scenes.RegisterScene(std::string(MENU_SCENE), BuildMenuScene);
    // The lambda holds its own copy of the options: the default argument is a temporary, gone
    // before a later load.
    scenes.RegisterScene(std::string(GAME_SCENE),
                         [options](platform::Scene& scene) { BuildGameScene(scene, options); });
    scenes.RegisterScene(std::string(SHOP_SCENE), BuildShopScene);
    ChooseRoad(options.road);
}

}  // namespace game::scenes
