/*
 * Keeps the chosen ball colour in the settings store as an index into BALL_COLOURS. Choose writes
 * the index, and ShowSelection reads it back through ChosenBallColour, so the label shows what is
 * stored.
 */
#include "game/shop_menu.h"

#include <string>

#include "game/game_settings.h"
#include "game/key_capture.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/services/settings_store.h"

namespace game {

const BallColour& ChosenBallColour() {
    const int index = Settings().GetInt(BALL_COLOUR_KEY, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= BALL_COLOURS.size())
        return BALL_COLOURS[0];
    return BALL_COLOURS[static_cast<std::size_t>(index)];
}

void shopmenu::Start() {
    ShowSelection();
}

void shopmenu::Update() {
    // An Escape press already taken by key capture in this frame must not also leave the shop.
    if (platform::Input::Current().GetKeyDown(platform::Key::ESCAPE) &&
        !KeyCapture::TookKeysThisFrame())
        Back();
}

void shopmenu::Choose(std::size_t index) {
    if (index >= BALL_COLOURS.size())
        return;
    Settings().SetInt(BALL_COLOUR_KEY, static_cast<int>(index));
    ShowSelection();
}

void shopmenu::Back() {
    platform::Engine::Instance().GetSceneManager().LoadScene(MENU_SCENE);
}

void shopmenu::ShowSelection() {
    // `selection` must be set before Start, which already writes to it.
    selection->SetText("Chosen: " + std::string(ChosenBallColour().name));
}

}  // namespace game
