// Helpers the scene builders lay their screens out with: UI objects under a
// parent object, each carrying one anchored element (see platform/gfx/ui_rect.h
// for the anchors and reference pixels).
#pragma once

#include <functional>
#include <string>

#include "platform/game_object.h"
#include "platform/gfx/ui_button.h"
#include "platform/gfx/ui_panel.h"
#include "platform/gfx/ui_rect.h"
#include "platform/gfx/ui_slider.h"
#include "platform/gfx/ui_text.h"

namespace game::scenes {

/// A UI object named `name` under `parent` (a root when none).
platform::Handle<platform::GameObject> MakeUiObject(std::string name,
                                                    platform::Handle<platform::GameObject> parent);

/// Elements drawn in `layer` lie over those of lower layers.
platform::Handle<platform::gfx::UiPanel> AddPanel(platform::Handle<platform::GameObject> parent,
                                                  std::string name, platform::gfx::UiRect rect,
                                                  int layer = 0);
platform::Handle<platform::gfx::UiText> AddText(platform::Handle<platform::GameObject> parent,
                                                std::string name, std::string text,
                                                platform::gfx::UiRect rect, float font_size = 1.0f,
                                                int layer = 0);
platform::Handle<platform::gfx::UiButton> AddButton(platform::Handle<platform::GameObject> parent,
                                                    std::string name, std::string label,
                                                    platform::gfx::UiRect rect,
                                                    std::function<void()> on_click, int layer = 0);
platform::Handle<platform::gfx::UiSlider> AddSlider(platform::Handle<platform::GameObject> parent,
                                                    std::string name, platform::gfx::UiRect rect,
                                                    int layer = 0);

/// A camera object tagged "MainCamera" at `position` looking along `forward`.
platform::Handle<platform::GameObject> MakeCamera(std::string name, platform::Vector3 position,
                                                  platform::Vector3 forward);
/// A sun turned by Euler angles `degrees`.
platform::Handle<platform::GameObject> MakeSun(platform::Vector3 degrees);

}  // namespace game::scenes
