// Helpers the scene builders lay their screens out with: UI objects under a
// parent object, each carrying one anchored element (see platform/ui/ui_rect.h
// for the anchors and reference pixels), placed once for landscape and, where
// it differs, once for portrait.
//
// The reference screen (see GuiContext::UiScale) is 720 high in landscape and
// 1280 high and 540 to 720 wide in portrait; the portrait helpers below take
// positions from its top, and keep the column centred on taller screens.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_field.h"

namespace game::scenes {

/// Where an element sits: `landscape` on screens wider than high, `portrait`
/// (when set) on the others.
struct Place {
    platform::gfx::UiRect landscape;
    std::optional<platform::gfx::UiRect> portrait;

    Place(platform::gfx::UiRect everywhere) : landscape(everywhere) {}  // NOLINT: one place
    Place(platform::gfx::UiRect wide, platform::gfx::UiRect tall)
        : landscape(wide), portrait(tall) {}
};

/// Portrait safe margins in reference pixels: clear of a notch or camera at the
/// top, a home bar at the bottom and rounded corners at the sides.
inline constexpr float SAFE_TOP = 72.0f;
inline constexpr float SAFE_BOTTOM = 56.0f;
inline constexpr float SAFE_SIDE = 24.0f;
/// Height of a portrait button: 9 mm at a phone's 400 dpi on the widest phones
/// of the reference (a UI scale of 1.5) is 95 reference pixels.
inline constexpr float TOUCH_ROW = 100.0f;

/// A portrait row from `top` to `top` + `height` (reference pixels from the top),
/// across the screen with `side` reference pixels left clear at each side.
platform::gfx::UiRect PortraitRow(float top, float height, float side = SAFE_SIDE);
/// Cell `column` of `columns` equal cells of a portrait row, `gap` apart.
platform::gfx::UiRect PortraitCell(float top, float height, int column, int columns,
                                   float side = SAFE_SIDE, float gap = 16.0f);
/// A `width` × `height` portrait box, its top at `top`, centred across the screen.
platform::gfx::UiRect PortraitBox(float top, float width, float height);
/// A landscape box `width` × `height` whose centre lies `dy` reference pixels below
/// the screen's centre.
platform::gfx::UiRect FromCentre(float dy, float width, float height);

/// A UI object named `name` under `parent` (a root when none).
platform::Handle<platform::GameObject> MakeUiObject(std::string name,
                                                    platform::Handle<platform::GameObject> parent);

/// Elements drawn in `layer` lie over those of lower layers.
platform::Handle<platform::gfx::UiPanel> AddPanel(platform::Handle<platform::GameObject> parent,
                                                  std::string name, Place place, int layer = 0);
platform::Handle<platform::gfx::UiText> AddText(platform::Handle<platform::GameObject> parent,
                                                std::string name, std::string text, Place place,
                                                float font_size = 1.0f, int layer = 0);
platform::Handle<platform::gfx::UiButton> AddButton(platform::Handle<platform::GameObject> parent,
                                                    std::string name, std::string label,
                                                    Place place, std::function<void()> on_click,
                                                    int layer = 0);
platform::Handle<platform::gfx::UiSlider> AddSlider(platform::Handle<platform::GameObject> parent,
                                                    std::string name, Place place, int layer = 0);

/// A one-line text entry showing `placeholder` while empty.
platform::Handle<platform::gfx::UiTextField> AddTextField(
    platform::Handle<platform::GameObject> parent, std::string name, std::string placeholder,
    Place place, int layer = 0);

/// A camera object tagged "MainCamera" at `position` looking along `forward`.
platform::Handle<platform::GameObject> MakeCamera(std::string name, platform::Vector3 position,
                                                  platform::Vector3 forward);
/// A sun turned by Euler angles `degrees`.
platform::Handle<platform::GameObject> MakeSun(platform::Vector3 degrees);

}  // namespace game::scenes
