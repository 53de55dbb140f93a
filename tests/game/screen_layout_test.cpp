// The game's screens laid out on a 16:9 desktop window and on 9:16 and 9:19.5
// phones held upright: every element stays on the screen (in portrait inside the
// safe margins), no two elements of one screen (or of one page of a paged panel,
// such as the settings) overlap, every text fits its box, and every button is
// big enough for a thumb.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/crash_effect.h"
#include "game/ghost_car.h"
#include "game/menuscript.h"
#include "game/records.h"
#include "game/records_view.h"
#include "game/road_choice.h"
#include "game/road_menu.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ui_layout.h"
#include "game/trigger_driver.h"
#include "platform/app/presentation.h"
#include "platform/scene/scene.h"
#include "platform/services/offline_ad_provider.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "tests/game/game_test_support.h"
#include "tests/platform/render/gfx_test_support.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::gfx::ScreenRect;
using platform::gfx::UiElement;

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {1080, 1920}, {1080, 2340}};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Describe(const ScreenRect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// The screen `element` belongs to: the top object of its hierarchy (a menu, a
// panel over it, the HUD, the pause menu, the crash screen), and within a paged
// panel the page it lies on (an object named "...Page"), since one page shows at
// a time.
std::string ScreenName(const UiElement& element) {
    const platform::Transform* transform = &element.GetGameObject().GetTransform();
    std::string page;
    for (;;) {
        const std::string& name = transform->GetGameObject().GetName();
        if (page.empty() && name.size() > 4 && name.ends_with("Page"))
            page = name;
        if (!transform->GetParent().IsLive())
            break;
        transform = transform->GetParent().Get();
    }
    const std::string root = transform->GetGameObject().GetName();
    return page.empty() ? root : root + "/" + page;
}

class ScreenLayout : public ::testing::TestWithParam<Screen> {
protected:
    ScreenLayout() {
        world_.engine.GetTime().SetTimeScale(1.0f);
        game::scenes::RegisterGameScenes(world_.engine.GetSceneManager());
    }
    ~ScreenLayout() override { game::triggerDriver::canJump = true; }

    static platform::gfx::PresentationOptions Options() {
        platform::gfx::PresentationOptions options;
        options.window = gfx_test::SmallWindow(GetParam().width, GetParam().height);
        options.audio = false;
        return options;
    }

    // Checks every element of the running scene, shown or hidden, screen by screen;
    // `prepare` may fill the screens first.
    void CheckScene(std::string_view scene, const std::function<void()>& prepare = {}) {
        SCOPED_TRACE(std::string(scene));
        world_.engine.GetSceneManager().LoadSceneNow(std::string(scene));
        world_.engine.RunFrames(2, 1.0f / 60.0f);
        if (prepare)
            prepare();
        platform::gfx::GuiContext& gui = presentation_.GetGui();
        const float w = gui.ScreenWidth();
        const float h = gui.ScreenHeight();
        const bool portrait = h > w;
        const float scale = gui.UiScale();
        // Portrait margins in points; landscape keeps a few points clear.
        const float side = portrait ? game::scenes::SAFE_SIDE * scale * 0.99f : 4.0f;
        const float top = portrait ? game::scenes::SAFE_TOP * scale * 0.99f : 4.0f;
        const float bottom = portrait ? game::scenes::SAFE_BOTTOM * scale * 0.99f : 4.0f;
        const float touch = gui.MinTouchSize();
        // The game shows its banner at the bottom centre of every screen.
        const platform::OfflineAdProvider::Options ad_options;
        const ScreenRect banner{w * (1.0f - ad_options.banner_width_fraction) / 2.0f,
                                h * (1.0f - ad_options.banner_height_fraction),
                                w * ad_options.banner_width_fraction,
                                h * ad_options.banner_height_fraction};

        std::map<std::string, std::vector<std::pair<std::string, ScreenRect>>> screens;
        for (const auto& element : world_.engine.FindComponents<UiElement>(true)) {
            const std::string name = element->GetGameObject().GetName();
            const ScreenRect r = element->RectFor(w, h).Resolve(w, h, scale);
            SCOPED_TRACE(name + " " + Describe(r));
            const auto* panel = dynamic_cast<const platform::gfx::UiPanel*>(element.Get());
            const bool full_screen = r.width >= w && r.height >= h;
            if (r.width > 0.0f && !full_screen) {
                // A panel is a backdrop: it may reach half way into the margins.
                const float share = panel ? 0.5f : 1.0f;
                EXPECT_GE(r.x, side * share) << "leaves the screen at the left";
                EXPECT_GE(r.y, top * share) << "leaves the screen at the top";
                EXPECT_LE(r.x + r.width, w - side * share) << "leaves the screen at the right";
                EXPECT_LE(r.y + r.height, h - bottom * share) << "leaves the screen at the bottom";
            }
            std::string text;
            float font_size = 1.0f;
            if (const auto* label = dynamic_cast<const platform::gfx::UiText*>(element.Get())) {
                text = label->GetText();
                font_size = label->font_size;
            }
            if (const auto* button = dynamic_cast<const platform::gfx::UiButton*>(element.Get())) {
                text = button->label;
                font_size = button->font_size;
                EXPECT_GE(r.height, touch) << "too low for a thumb";
                EXPECT_GE(r.width, touch) << "too narrow for a thumb";
                EXPECT_FALSE(Overlap(r, banner)) << "lies under the advertising banner";
            }
            if (!text.empty()) {
                const float size = gui.BaseFontSize() * font_size;
                const ImVec2 extent =
                    gui.FontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
                EXPECT_LE(extent.x, r.width) << "\"" << text << "\" is cut off";
                EXPECT_LE(extent.y, r.height) << "\"" << text << "\" is cut off";
            }
            if (panel == nullptr &&
                dynamic_cast<const game::CrashEffect*>(element.Get()) == nullptr)
                screens[ScreenName(*element)].emplace_back(name, r);
        }
        for (const auto& [screen, listed] : screens) {
            // A page shares its panel with the panel's own elements (title, tabs, foot).
            std::vector<std::pair<std::string, ScreenRect>> elements = listed;
            if (const std::size_t slash = screen.find('/'); slash != std::string::npos) {
                if (const auto panel = screens.find(screen.substr(0, slash));
                    panel != screens.end())
                    elements.insert(elements.end(), panel->second.begin(), panel->second.end());
            }
            for (std::size_t i = 0; i < elements.size(); ++i) {
                for (std::size_t j = i + 1; j < elements.size(); ++j) {
                    EXPECT_FALSE(Overlap(elements[i].second, elements[j].second))
                        << screen << ": " << elements[i].first << " "
                        << Describe(elements[i].second) << " and " << elements[j].first << " "
                        << Describe(elements[j].second);
                }
            }
        }
    }

    game_test::ScratchFolder folder_;
    game_test::TestSettings settings_{folder_.path()};
    game_test::EngineWithPhysics world_;
    platform::gfx::Presentation presentation_{world_.engine, Options()};
};

TEST_P(ScreenLayout, EveryScreenFitsWithoutOverlapsOrCutOffText) {
    for (std::string_view scene : {game::MENU_SCENE, game::SHOP_SCENE, game::GAME_SCENE})
        CheckScene(scene);
}

// The road choice, the records and the ghost's gap at their longest: ten runs of
// the largest figures a day of driving gives (a score climbs about one a second;
// seven digits and 100 000 km leave room), the longest code, the longest refusal
// of a typed code.
TEST_P(ScreenLayout, TheRoadRecordsAndGhostScreensFitAtTheirLongest) {
    game::ChooseRoad(game::RoadOfSeed(UINT64_MAX));
    for (int i = 0; i < 12; ++i)
        game::RecordRun({9999999, 99999999.0, 359999.0, {2027, 12, 28}, UINT64_MAX});
    auto open = [&](std::string_view panel) {
        for (const auto& menu : world_.engine.FindComponents<game::menuscript>()) {
            for (const auto& shown : menu->panels)
                shown->SetActive(shown->GetName() == panel);
        }
    };
    CheckScene(game::MENU_SCENE, [&] {
        const auto view = world_.engine.FindComponents<game::RecordsView>(true).front();
        view->OpenRecords();
        view->ToggleScope();
        EXPECT_EQ(view->columns[3]->GetText().substr(0, 9), "99:59:59\n");
        const auto roads = world_.engine.FindComponents<game::RoadMenu>(true).front();
        roads->code_field->text = "GZZZZZZZZZZZZ0";
        EXPECT_FALSE(roads->ChooseCode());
        open("Roads");
    });
    CheckScene(game::GAME_SCENE, [&] {
        const auto ghost = world_.engine.FindComponents<game::GhostCar>().front();
        ghost->gap_text->SetText("GHOST " + game::FormatGap(-88.8));
    });
    game::ChooseRoad(game::ClassicRoad());
}

// On the crash panel the road's code and its Copy button stand clear of the
// figures above them and of Retry below: apart, not just not overlapping.
TEST_P(ScreenLayout, TheCrashPanelsCodeRowHasAirAboveAndBelow) {
    world_.engine.GetSceneManager().LoadSceneNow(std::string(game::GAME_SCENE));
    world_.engine.RunFrames(2, 1.0f / 60.0f);
    platform::gfx::GuiContext& gui = presentation_.GetGui();
    const float w = gui.ScreenWidth();
    const float h = gui.ScreenHeight();
    // The crash screen is hidden until a crash: its elements are looked up hidden.
    auto place = [&](const char* name) {
        for (const auto& element : world_.engine.FindComponents<UiElement>(true)) {
            if (element->GetGameObject().GetName() == name)
                return element->RectFor(w, h).Resolve(w, h, gui.UiScale());
        }
        ADD_FAILURE() << "no element named " << name;
        return ScreenRect{};
    };
    const struct {
        const char* upper;
        const char* lower;
    } kPairs[] = {{"TIME Value", "RoadCode"},
                  {"TOP SPEED Value", "CopyCodeButton"},
                  {"RoadCode", "RetryButton"},
                  {"CopyCodeButton", "RetryButton"}};
    for (const auto& pair : kPairs) {
        SCOPED_TRACE(std::string(pair.upper) + " over " + pair.lower);
        const ScreenRect upper = place(pair.upper);
        const ScreenRect lower = place(pair.lower);
        EXPECT_GE(lower.y - (upper.y + upper.height), 8.0f * gui.UiScale())
            << Describe(upper) << " and " << Describe(lower);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& param_info) {
                             return std::to_string(param_info.param.width) + "x" +
                                    std::to_string(param_info.param.height);
                         });

}  // namespace
