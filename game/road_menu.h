// RoadMenu: the menu's choice of road. The "Road" button shows the road the next
// run drives on; its panel offers the classic road, a new random road, today's
// road and a road from a typed seed code. A mistyped code is refused with a
// message naming the wrong character, and the chosen road stays as it was.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_field.h"

namespace game {

class RoadMenu final : public platform::CloneableComponent<RoadMenu> {
public:
    /// The menu's button that opens `panel`; its label names the chosen road.
    platform::Handle<platform::gfx::UiButton> road_button;
    /// The panel with the choices.
    platform::Handle<platform::GameObject> panel;
    /// Where a code is typed.
    platform::Handle<platform::gfx::UiTextField> code_field;
    /// The chosen road and its code, or why a code was refused.
    platform::Handle<platform::gfx::UiText> message;

    /// Shows the chosen road.
    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    void OpenRoads();
    void CloseRoads();
    /// Each chooses the road of the next run and closes the panel.
    void ChooseClassic();
    void ChooseRandom();
    void ChooseToday();
    /// Chooses the road of the code in `code_field` and closes the panel; a code
    /// that names no seed leaves the choice as it was and shows why in `message`.
    /// Answers whether the code was taken.
    bool ChooseCode();

private:
    void ShowChoice();
};

}  // namespace game
