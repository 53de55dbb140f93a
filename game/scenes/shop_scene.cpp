// The shop scene "ball_shop": pick a colour, go back to the menu.
#include <string>

#include "game/scenes/common_screens.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ui_layout.h"
#include "game/shop_menu.h"
#include "platform/render/frame_pacer.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::gfx::UiRect;

// Control stays with the shopmenu component: the colour buttons and Back call into it, and it is
// given the text that shows the selection. Widgets sit on layer 1, above the panel.
void BuildShopScene(platform::Scene& /*scene*/) {
    MakeCamera("Main Camera", {0.0f, 3.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
    MakeSun({50.0f, -30.0f, 0.0f});

    Handle<GameObject> controller = GameObject::Create("ShopController");
    Handle<shopmenu> shop = controller->AddComponent<shopmenu>();

    Handle<GameObject> canvas = MakeUiObject("Canvas", {});
    canvas->AddComponent<platform::gfx::FrameRateCap>();
    AddPanel(canvas, "ShopPanel",
             {UiRect::Centered(0.5f, 0.5f, 640, 560), PortraitRow(SAFE_TOP, 1100, 16)});
    AddText(canvas, "ShopTitle", "Ball shop",
            {UiRect::Centered(0.5f, 0.18f, 560, 60), PortraitRow(120, 80, 40)}, 2.2f, 1);
    AddText(canvas, "ShopHint", "Every colour is free.\nYour car and ball wear it.",
            {UiRect::Centered(0.5f, 0.29f, 560, 54), PortraitRow(220, 70, 40)}, 1.0f, 1);
    // A row of four in landscape, two rows of two in portrait.
    for (std::size_t i = 0; i < BALL_COLOURS.size(); ++i) {
        // Subtracting 1.5 centres four buttons: indices 0 to 3 land at 0.335, 0.445, 0.555 and
        // 0.665 of the width.
        const float x = 0.5f + (static_cast<float>(i) - 1.5f) * 0.11f;
        const int column = static_cast<int>(i % 2);
        // Whole-number division picks the row: index 3 goes to column 1 with its top at 340 + 136
        // = 476 and ends at 596. A third row would start at 612 and run into the selection text at
        // 640.
        const float top = 340.0f + static_cast<float>(i / 2) * 136.0f;
        auto button = AddButton(
            canvas, "Colour" + std::string(BALL_COLOURS[i].name), std::string(BALL_COLOURS[i].name),
            {UiRect::Centered(x, 0.45f, 130, 64), PortraitCell(top, 120, column, 2, 56, 24)},
            [shop, i] { shop->Choose(i); }, 1);
        // The button doubles as the swatch, painted in the colour that its index passes to Choose.
        button->color = BALL_COLOURS[i].color;
    }
    // Starts empty; the component holds the handle through which it can be filled.
    shop->selection =
        AddText(canvas, "Selection", "",
                {UiRect::Centered(0.5f, 0.58f, 400, 40), PortraitRow(640, 60, 40)}, 1.3f, 1);
    AddButton(
        canvas, "BackButton", "Back to the menu",
        {UiRect::Centered(0.5f, 0.72f, 280, 50), PortraitRow(760, TOUCH_ROW, 72)},
        [shop] { shop->Back(); }, 1);
    BuildCommonScreens();
}

}  // namespace game::scenes
