// Sections:
//   [layout]   where the tabs, the rows of a page and the panel's foot sit
//   [pages]    Sound, Picture, Controls, Keys
//   [panel]    the panel, its tabs and the button that opens it
#include "game/scenes/settings_panel.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/key_capture.h"
#include "game/player_settings.h"
#include "game/quality.h"
#include "game/scenes/ui_layout.h"
#include "game/sound_settings.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::gfx::UiButton;
using platform::gfx::UiRect;

namespace {

// [layout] Landscape: a 640 × 500 panel around the screen's centre, rows by their
// centre's distance below it. Portrait: rows by their top on the reference screen,
// all of it above the bottom sixth, where the advertising banner lies.
constexpr float kPanelWidth = 640.0f;
// Reaches 250 above and below the centre, which has to hold everything from the title at -216 to
// the Close button, whose lower edge is at 205 + 22 = 227.
constexpr float kPanelHeight = 500.0f;
// Centres are 60 apart and a control is 44 high, which leaves 16 between rows. This table and the
// portrait one are indexed by the same row number, so a page has room for rows 0 to 3 and a fifth
// needs an entry in both.
constexpr float kRowDy[] = {-85.0f, -25.0f, 35.0f, 95.0f};
constexpr float kPortraitRowTop[] = {384.0f, 500.0f, 616.0f, 732.0f};
// Portrait: the label takes this share of a row's width, the control the rest.
constexpr float kPortraitLabelShare = 0.4f;
// Portrait rectangles hang from the screen's middle, 640 below the reference top.
constexpr float kPortraitMiddle = 640.0f;
// Tied to the page names, to the switch that builds the pages and to the 1.5 that centres the
// tabs; a change here has to reach all of them.
constexpr int kPages = 4;
// A tab's colours when not chosen: the UI's usual button.
constexpr platform::Color kTabColour{0.16f, 0.42f, 0.85f, 0.95f};
// The order is that of the switch in BuildSettingsPanel. The names also serve as object names,
// giving "SoundPage" and "SoundTab".
constexpr const char* kPageNames[kPages] = {"Sound", "Picture", "Controls", "Keys"};

// In portrait the label stops 8 before the 40% line and the control starts 8 after it, so the two
// share a row with 16 between them. Row 0 has its top at 384 - 640 = -256 from the screen's
// middle.
Place LabelPlace(int row) {
    return {
        UiRect{0.5f, 0.5f, 0.5f, 0.5f, -290.0f, kRowDy[row] - 20.0f, -60.0f, kRowDy[row] + 20.0f},
        UiRect{0.0f, 0.5f, kPortraitLabelShare, 0.5f, 48.0f, kPortraitRowTop[row] - kPortraitMiddle,
               -8.0f, kPortraitRowTop[row] + TOUCH_ROW - kPortraitMiddle}};
}

// `portrait_height` changes only the portrait box, which grows or shrinks about the middle of the
// row; a slider of height 60 thus stays level with its label.
Place ControlPlace(int row, float portrait_height = TOUCH_ROW) {
    const float middle = kPortraitRowTop[row] + TOUCH_ROW * 0.5f - kPortraitMiddle;
    return {
        UiRect{0.5f, 0.5f, 0.5f, 0.5f, -40.0f, kRowDy[row] - 22.0f, 290.0f, kRowDy[row] + 22.0f},
        UiRect{kPortraitLabelShare, 0.5f, 1.0f, 0.5f, 8.0f, middle - portrait_height * 0.5f, -48.0f,
               middle + portrait_height * 0.5f}};
}

Place TabPlace(int tab) {
    // Gives centres at -222, -74, 74 and 222. With a width of 140 each, the tabs lie 8 apart and
    // reach from -292 to 292, inside the panel's 320 on either side.
    const float x = (static_cast<float>(tab) - 1.5f) * 148.0f;
    return {UiRect{0.5f, 0.5f, 0.5f, 0.5f, x - 70.0f, -172.0f, x + 70.0f, -128.0f},
            PortraitCell(268, TOUCH_ROW, tab, kPages, 40, 12)};
}

// A page of rows: a label at the left of each row (above it in portrait) and
// its control beside (below) it.
struct Page {
    // The builders receive a Page by value, but the handle in it still names the one page object,
    // so widgets added through a copy land on the same page.
    Handle<GameObject> object;
    int rows = 0;

    void Label(int row, const std::string& name, const std::string& text) {
        AddText(object, name + "Label", text, LabelPlace(row), 1.0f, 11)->alignment =
            platform::gfx::UiText::Alignment::LEFT;
    }

    // A button that shows a value and moves it on when pressed.
    Handle<UiButton> Cycle(int row, const std::string& name, const std::string& label,
                           std::function<std::string()> next) {
        // The button starts with an empty label, and the caller has to set the first one on the
        // returned handle; `next` runs only on a press.
        Label(row, name, label);
        Handle<UiButton> button =
            AddButton(object, name + "Button", "", ControlPlace(row), nullptr, 11);
        // Set after creation because the handler needs the button's own handle. `next` stores the
        // change before the label is touched, and the button is checked for life after that call,
        // so the change is kept even if the button is gone by then.
        button->on_click = [button, next] {
            const std::string shown = next();
            if (button.IsLive())
                button->label = shown;
        };
        return button;
    }

    Handle<platform::gfx::UiSlider> Slider(int row, const std::string& name,
                                           const std::string& label, float low, float high,
                                           float value, std::function<void(int)> changed) {
        Label(row, name, label);
        Handle<platform::gfx::UiSlider> slider =
            AddSlider(object, name, ControlPlace(row, 60.0f), 11);
        slider->min_value = low;
        slider->max_value = high;
        slider->value = value;
        // The menu's loading bar comes from the same AddSlider and leaves this alone; here the
        // player is meant to drag it.
        slider->interactable = true;
        // Rounds to the nearest whole number, so 62.4 arrives as 62 and 62.5 as 63. Nothing here
        // compares it with the last value: `changed` runs on each callback, even when the rounded
        // number is the same.
        slider->on_value_changed = [changed](float moved) {
            changed(static_cast<int>(std::lround(moved)));
        };
        return slider;
    }
};

// Changes one field of the stored player settings and stores them all.
void ChangePlayer(const std::function<void(PlayerSettings&)>& change) {
    // Starts from the current settings, so fields that `change` leaves alone keep their values.
    // `change` is called before this function returns, which is why callers may capture their
    // locals by reference.
    PlayerSettings settings = CurrentPlayerSettings();
    change(settings);
    StorePlayerSettings(settings);
}

// A cap of 0 stands for no number of its own; 60 would read "60 a second".
std::string FrameCapLabel(int cap) {
    return cap == 0 ? "As the display" : std::to_string(cap) + " a second";
}
std::string TextSizeLabel(TextSize size) {
    return size == TextSize::LARGEST ? "Largest" : size == TextSize::LARGE ? "Large" : "Normal";
}
std::string PaletteLabel(Palette palette) {
    return palette == Palette::COLOUR_SAFE ? "Colour-blind safe" : "Standard";
}
std::string ControlsLabel(TouchControls controls) {
    return controls == TouchControls::JOYSTICK ? "On-screen stick" : "Touch halves";
}
std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

// [pages]
void BuildSoundPage(Page page) {
    // The page's own copy of the sound settings; every change is stored whole.
    auto sound = std::make_shared<SoundSettings>(LoadSoundSettings());
    // Each entry names its field by a pointer to member, so a single loop can build the three
    // sliders and one callback body can write to whichever field it was given.
    const struct {
        const char* name;
        const char* label;
        int SoundSettings::*field;
    } kVolumes[] = {{"MasterVolume", "Master", &SoundSettings::master},
                    {"MusicVolume", "Music", &SoundSettings::music},
                    {"EffectsVolume", "Effects", &SoundSettings::effects}};
    for (int row = 0; row < 3; ++row) {
        // `volume` refers to an array that ends with this function, so the callback copies the
        // member pointer out of it. The settings themselves live on through the shared pointer
        // that the callbacks hold.
        const auto& volume = kVolumes[row];
        page.Slider(row, volume.name, volume.label, 0.0f, 100.0f,
                    static_cast<float>((*sound).*volume.field),
                    [sound, field = volume.field](int value) {
                        (*sound).*field = value;
                        StoreSoundSettings(*sound);
                    });
    }
    // The row is labelled "Sound" while the field is `mute`, so the shown word is the inverse:
    // mute = true reads "Off".
    page.Cycle(3, "Mute", "Sound",
               [sound] {
                   sound->mute = !sound->mute;
                   StoreSoundSettings(*sound);
                   return OnOff(!sound->mute);
               })
        ->label = OnOff(!sound->mute);
}

void BuildPicturePage(Page page, const std::function<void()>& recolour) {
    page.Cycle(0, "Quality", "Quality",
               [] {
                   // Reads the stored choice afresh on each press instead of remembering the last
                   // one shown.
                   const QualityChoice next = NextQualityChoice(StoredQualityChoice());
                   StoreQualityChoice(next);
                   return std::string(QualityChoiceName(next));
               })
        ->label = std::string(QualityChoiceName(StoredQualityChoice()));
    page.Cycle(1, "FrameCap", "Frame cap",
               [] {
                   // Carries the new cap out of the change function, so the label shows just what
                   // was stored.
                   int chosen = 0;
                   ChangePlayer([&chosen](PlayerSettings& s) {
                       // The next offered cap after the current one (a cap set by hand
                       // in the file goes back to the first).
                       std::size_t next = 0;
                       // The remainder wraps the last choice round to index 0. If no entry
                       // matches, `next` keeps its starting 0.
                       for (std::size_t i = 0; i < FRAME_CAP_CHOICES.size(); ++i) {
                           if (FRAME_CAP_CHOICES[i] == s.frame_cap)
                               next = (i + 1) % FRAME_CAP_CHOICES.size();
                       }
                       s.frame_cap = chosen = FRAME_CAP_CHOICES[next];
                   });
                   return FrameCapLabel(chosen);
               })
        ->label = FrameCapLabel(CurrentPlayerSettings().frame_cap);
    page.Cycle(2, "TextSize", "Text size",
               [] {
                   ChangePlayer([](PlayerSettings& s) {
                       // Steps 0, 1, 2 and back to 0, which counts on the text sizes being
                       // numbered that way; another size would need a new divisor here and a case
                       // in TextSizeLabel.
                       s.text_size = static_cast<TextSize>((static_cast<int>(s.text_size) + 1) % 3);
                   });
                   return TextSizeLabel(CurrentPlayerSettings().text_size);
               })
        ->label = TextSizeLabel(CurrentPlayerSettings().text_size);
    page.Cycle(3, "Palette", "Colours",
               [recolour] {
                   ChangePlayer([](PlayerSettings& s) {
                       s.palette = s.palette == Palette::STANDARD ? Palette::COLOUR_SAFE
                                                                  : Palette::STANDARD;
                   });
                   // Has to follow the store: it ends in show_page, which reads the palette from
                   // the current settings and would otherwise paint the tab in the old accent.
                   recolour();
                   return PaletteLabel(CurrentPlayerSettings().palette);
               })
        ->label = PaletteLabel(CurrentPlayerSettings().palette);
}

void BuildControlsPage(Page page) {
    page.Slider(0, "SteerSensitivity", "Steering", static_cast<float>(MIN_STEER_SENSITIVITY),
                static_cast<float>(MAX_STEER_SENSITIVITY),
                static_cast<float>(CurrentPlayerSettings().steer_sensitivity), [](int value) {
                    // `value` is copied into the change, and only this field is replaced.
                    ChangePlayer([value](PlayerSettings& s) { s.steer_sensitivity = value; });
                });
    page.Cycle(1, "TouchControls", "Touch",
               [] {
                   ChangePlayer([](PlayerSettings& s) {
                       s.controls = s.controls == TouchControls::HALVES ? TouchControls::JOYSTICK
                                                                        : TouchControls::HALVES;
                   });
                   return ControlsLabel(CurrentPlayerSettings().controls);
               })
        ->label = ControlsLabel(CurrentPlayerSettings().controls);
    page.Cycle(2, "Hand", "Hand",
               [] {
                   ChangePlayer([](PlayerSettings& s) { s.left_handed = !s.left_handed; });
                   // Read back after the store, so the button shows the setting as it now stands.
                   return std::string(CurrentPlayerSettings().left_handed ? "Left" : "Right");
               })
        ->label = CurrentPlayerSettings().left_handed ? "Left" : "Right";
    page.Cycle(3, "ReduceMotion", "Reduce motion",
               [] {
                   ChangePlayer([](PlayerSettings& s) { s.reduce_motion = !s.reduce_motion; });
                   return OnOff(CurrentPlayerSettings().reduce_motion);
               })
        ->label = OnOff(CurrentPlayerSettings().reduce_motion);
}

void BuildKeysPage(Page page, Handle<KeyCapture> capture) {
    // Shared because the refresh callback below outlives this function and needs the buttons each
    // time it runs.
    auto buttons = std::make_shared<std::array<Handle<UiButton>, ACTION_COUNT>>();
    // Rows and actions share their numbers, so ACTION_COUNT must not exceed the four rows that the
    // layout tables hold.
    for (int row = 0; row < ACTION_COUNT; ++row) {
        const auto action = static_cast<Action>(row);
        const std::string name = "Key" + std::to_string(row);
        page.Label(row, name, std::string(ActionName(action)));
        (*buttons)[static_cast<std::size_t>(row)] = AddButton(
            page.object, name + "Button", "", ControlPlace(row),
            [capture, action] { capture->Begin(action); }, 11);
    }
    // Rewrites all rows rather than just the one that changed, so a rebinding that affects several
    // actions shows everywhere.
    capture->on_change = [buttons, capture] {
        for (int row = 0; row < ACTION_COUNT; ++row) {
            const auto action = static_cast<Action>(row);
            const Handle<UiButton>& button = (*buttons)[static_cast<std::size_t>(row)];
            if (!button.IsLive())
                continue;
            // At most one row matches, as a single action is waited for; the others show their
            // current key.
            const bool waiting = capture->IsWaiting() && capture->WaitingFor() == action;
            button->label =
                waiting ? "Press a key"
                        : std::string(platform::KeyName(CurrentPlayerSettings().KeyFor(action)));
        }
    };
    // The buttons were made with empty labels; this first call fills them in.
    capture->on_change();
}

}  // namespace

// [panel]
void BuildSettingsPanel(Handle<GameObject> canvas, Handle<menuscript> menu, Place button) {
    Handle<GameObject> panel = MakeUiObject("Settings", {});
    AddPanel(panel, "SettingsPanel",
             {UiRect::Centered(0.5f, 0.5f, kPanelWidth, kPanelHeight), PortraitRow(190, 840, 16)},
             10)
        ->color = {0.05f, 0.07f, 0.12f, 1.0f};
    AddText(panel, "SettingsTitle", "Settings",
            {FromCentre(-216, 560, 40), PortraitRow(202, 56, 40)}, 1.6f, 11);
    // One capture on the panel serves the Keys page, the tabs and the Close button, so each of
    // them can end a pending "press a key".
    Handle<KeyCapture> capture = panel->AddComponent<KeyCapture>();
    capture->message = AddText(panel, "SettingsMessage", "",
                               {FromCentre(150, 600, 30), PortraitRow(846, 44, 40)}, 0.85f, 11);

    std::vector<Handle<GameObject>> pages;
    std::vector<Handle<UiButton>> tabs;
    // The Picture page needs a way to repaint the tabs before any tab exists. It therefore gets
    // this shared, still empty function, which is filled in once pages and tabs are complete;
    // calling it earlier would throw std::bad_function_call.
    auto show_page = std::make_shared<std::function<void(int)>>();
    for (int i = 0; i < kPages; ++i) {
        Page page{MakeUiObject(std::string(kPageNames[i]) + "Page", panel)};
        switch (i) {
            case 0:
                BuildSoundPage(page);
                break;
            case 1:
                // The chosen tab takes the new palette's accent at once.
                BuildPicturePage(page, [show_page] { (*show_page)(1); });
                break;
            case 2:
                BuildControlsPage(page);
                break;
            default:
                BuildKeysPage(page, capture);
                break;
        }
        // The pages lie on top of one another in the same rows, so no more than one may be active.
        page.object->SetActive(i == 0);
        pages.push_back(page.object);
    }
    for (int i = 0; i < kPages; ++i) {
        tabs.push_back(AddButton(
            panel, std::string(kPageNames[i]) + "Tab", kPageNames[i], TabPlace(i),
            [show_page, i] { (*show_page)(i); }, 11));
    }
    *show_page = [pages, tabs, capture](int shown) {
        // Changing tabs, repainting after a palette change and reopening the panel all pass
        // through here, so none of them leaves a key capture waiting.
        capture->Cancel();
        // Looked up on each call, not captured, so that a new palette takes effect.
        const platform::Color chosen = HighlightAccentOf(CurrentPlayerSettings().palette);
        for (int i = 0; i < kPages; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (pages[index].IsLive())
                pages[index]->SetActive(i == shown);
            if (tabs[index].IsLive()) {
                tabs[index]->color = i == shown ? chosen : kTabColour;
                tabs[index]->text_color = i == shown ? platform::Color{0.05f, 0.05f, 0.08f, 1.0f}
                                                     : platform::Color::White();
            }
        }
    };
    (*show_page)(0);
    AddButton(
        panel, "CloseSettings", "Close",
        {FromCentre(205, 200, 44), PortraitRow(904, TOUCH_ROW, 72)},
        [panel, capture] {
            // Ends a pending capture before hiding, so that a key pressed later in the menu is not
            // taken as a binding.
            capture->Cancel();
            panel->SetActive(false);
        },
        11);
    panel->SetActive(false);
    menu->panels.push_back(panel);

    AddButton(canvas, "SettingsButton", "Settings", button, [panel, menu, show_page] {
        // One panel at a time, like the menu's other panels.
        for (const Handle<GameObject>& other : menu->panels) {
            // The list is read at the time of the press, so it includes panels added after this
            // one, and this panel too. That is why the panel is activated only after the loop.
            if (other.IsLive())
                other->SetActive(false);
        }
        (*show_page)(0);
        panel->SetActive(true);
    });
}

}  // namespace game::scenes
