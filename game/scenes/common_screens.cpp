/*
 * Assembles a frame cap object and a console overlay with its buttons and line view. The component
 * that runs the console sits on an object of its own; the button callbacks capture its handle and
 * call into it. The panel lies on layer 40, and the title, buttons and lines on 41, above it.
 */
#include "game/scenes/common_screens.h"

#include "game/log_console.h"
#include "game/player_frame_cap.h"
#include "game/scenes/ui_layout.h"
#include "platform/render/frame_pacer.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::gfx::UiRect;

void BuildCommonScreens() {
    Handle<GameObject> cap = GameObject::Create("PlayerFrameCap");
    cap->AddComponent<platform::gfx::FrameRateCap>()->frames_per_second = 0.0f;
    cap->AddComponent<PlayerFrameCap>();

    // Over everything else (layers 40 and up), across the top of the screen.
    Handle<GameObject> console = MakeUiObject("LogConsole", {});
    AddPanel(console, "ConsolePanel",
             {UiRect::Stretched(0.0f, 0.0f, 1.0f, 0.62f, 6.0f),
              PortraitRow(SAFE_TOP - 12, 800, SAFE_SIDE * 0.5f)},
             40)
        ->color = {0.02f, 0.03f, 0.05f, 0.93f};
    AddText(console, "ConsoleTitle", "Log",
            {{0, 0, 0, 0, 20, 14, 120, 58}, PortraitBox(SAFE_TOP, 160, 50)}, 1.2f, 41);
    // Kept off the console's own object, so that hiding the console leaves this component's object
    // active.
    Handle<LogConsole> keeper = GameObject::Create("LogConsoleKeeper")->AddComponent<LogConsole>();
    keeper->console = console;
    // Landscape offsets count from the right edge: this button spans -540 to -320 and Copy starts
    // at -308, a gap of 12.
    keeper->filter_button = AddButton(
        console, "ConsoleFilter", ConsoleFilterLabel(platform::LogLevel::INFO),
        {{1, 0, 1, 0, -540, 14, -320, 58}, PortraitCell(SAFE_TOP + 70, TOUCH_ROW, 0, 3)},
        [keeper] { keeper->CycleFilter(); }, 41);
    keeper->copy_button = AddButton(
        console, "ConsoleCopy", "Copy",
        {{1, 0, 1, 0, -308, 14, -168, 58}, PortraitCell(SAFE_TOP + 70, TOUCH_ROW, 1, 3)},
        [keeper] { keeper->Copy(); }, 41);
    AddButton(
        console, "ConsoleClose", "Close",
        {{1, 0, 1, 0, -156, 14, -16, 58}, PortraitCell(SAFE_TOP + 70, TOUCH_ROW, 2, 3)},
        [keeper] { keeper->Close(); }, 41);
    Handle<GameObject> lines = MakeUiObject("ConsoleLines", console);
    Handle<LogConsoleView> view = lines->AddComponent<LogConsoleView>();
    view->rect = UiRect::Stretched(0.0f, 0.0f, 1.0f, 0.62f, 0.0f);
    view->rect.offset_min_x = 20;
    // The title and buttons end at 58, so the lines start 10 below them.
    view->rect.offset_min_y = 68;
    view->rect.offset_max_x = -20;
    view->rect.offset_max_y = -16;
    // In portrait the lines start 12 below the button row, which begins at SAFE_TOP + 70 and is
    // TOUCH_ROW high.
    view->portrait_rect = PortraitRow(SAFE_TOP + 70 + TOUCH_ROW + 12, 560, SAFE_SIDE + 8);
    view->sort_order = 41;
    keeper->view = view;
    console->SetActive(false);
}

}  // namespace game::scenes
