#include "game/scenes/settings_panel.h"

#include <cmath>
#include <memory>
#include <string>

#include "game/quality.h"
#include "game/scenes/ui_layout.h"
#include "game/sound_settings.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::gfx::UiRect;

namespace {

std::string MuteLabel(bool mute) {
    return mute ? "Sound: off" : "Sound: on";
}

std::string QualityLabel(QualityChoice choice) {
    return "Quality: " + std::string(QualityChoiceName(choice));
}

}  // namespace

void BuildSettingsPanel(Handle<GameObject> canvas, Handle<menuscript> menu, Place button) {
    Handle<GameObject> panel = MakeUiObject("Settings", {});
    AddPanel(panel, "SettingsPanel",
             {UiRect::Centered(0.5f, 0.5f, 620, 420), PortraitRow(330, 740, 16)}, 10)
        ->color = {0.05f, 0.07f, 0.12f, 0.97f};
    AddText(panel, "SettingsTitle", "Settings",
            {UiRect::Centered(0.5f, 0.27f, 560, 40), PortraitRow(370, 60, 40)}, 1.6f, 11);

    // The panel's own copy of the settings; every change is stored whole.
    auto settings = std::make_shared<SoundSettings>(LoadSoundSettings());
    struct Row {
        const char* name;
        const char* label;
        int SoundSettings::*field;
        float y;
        // Portrait: the label above its slider, a row each.
        float top;
    };
    for (const Row& row :
         {Row{"MasterVolume", "Master", &SoundSettings::master, 0.37f, 460.0f},
          Row{"MusicVolume", "Music", &SoundSettings::music, 0.46f, 580.0f},
          Row{"EffectsVolume", "Effects", &SoundSettings::effects, 0.55f, 700.0f}}) {
        AddText(panel, std::string(row.name) + "Label", row.label,
                {UiRect::Centered(0.34f, row.y, 160, 30), PortraitRow(row.top, 40, 48)}, 1.0f, 11);
        Handle<platform::gfx::UiSlider> slider = AddSlider(
            panel, row.name,
            {UiRect::Centered(0.56f, row.y, 300, 24), PortraitRow(row.top + 52, 40, 48)}, 11);
        slider->min_value = 0.0f;
        slider->max_value = 100.0f;
        slider->value = static_cast<float>((*settings).*row.field);
        slider->interactable = true;
        slider->on_value_changed = [settings, field = row.field](float value) {
            (*settings).*field = static_cast<int>(std::lround(value));
            StoreSoundSettings(*settings);
        };
    }
    Handle<platform::gfx::UiButton> mute =
        AddButton(panel, "MuteButton", MuteLabel(settings->mute),
                  {UiRect::Centered(0.4f, 0.65f, 240, 44), PortraitCell(830, TOUCH_ROW, 0, 2, 72)},
                  nullptr, 11);
    mute->on_click = [settings, mute] {
        settings->mute = !settings->mute;
        StoreSoundSettings(*settings);
        if (mute.IsLive())
            mute->label = MuteLabel(settings->mute);
    };
    // The picture's quality, beside the sound: Auto, Low, High and round again.
    Handle<platform::gfx::UiButton> quality =
        AddButton(panel, "QualityButton", QualityLabel(StoredQualityChoice()),
                  {UiRect::Centered(0.6f, 0.65f, 240, 44), PortraitCell(830, TOUCH_ROW, 1, 2, 72)},
                  nullptr, 11);
    quality->on_click = [quality] {
        const QualityChoice next = NextQualityChoice(StoredQualityChoice());
        StoreQualityChoice(next);
        if (quality.IsLive())
            quality->label = QualityLabel(next);
    };
    AddButton(
        panel, "CloseSettings", "Close",
        {UiRect::Centered(0.5f, 0.74f, 200, 44), PortraitRow(946, TOUCH_ROW, 72)},
        [panel] { panel->SetActive(false); }, 11);
    panel->SetActive(false);
    menu->panels.push_back(panel);

    AddButton(canvas, "SettingsButton", "Settings", button, [panel, menu] {
        // One panel at a time, like the menu's other panels.
        for (const Handle<GameObject>& other : menu->panels) {
            if (other.IsLive())
                other->SetActive(false);
        }
        panel->SetActive(true);
    });
}

}  // namespace game::scenes
