// The game under faults: a plug-in library that is missing, one without an
// entry, a noise plug-in that answers false, a template without its settings
// component, a scene the build does not have. Each error reaches the log and
// the error line on screen, and the game goes on: the spawner tries again at
// its next interval, the menu still answers.
//
// The plug-in cases run a copy of this test program from a scratch folder that
// holds the chosen plug-in files, because the loader looks next to the program
// first and a library once opened stays open for the process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/error_line.h"
#include "game/menuscript.h"
#include "game/real_time_track.h"
#include "game/scenes/game_scenes.h"
#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/services/ad_service.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "tests/game/game_test_support.h"
#include "track/artifact_data_access.h"
#include "track/default_track_template.h"
#include "track/track_piece_editor.h"

namespace {

using platform::GameObject;
using platform::Handle;

constexpr float kStep = 1.0f / 60.0f;

/// The engine as the game runs it: a failing component is logged, the frame goes on.
struct LoggingEngine {
    platform::Engine engine;
    platform::Physics physics{engine};
};

void Press(platform::Engine& engine, const std::string& label) {
    for (const auto& button : engine.FindComponents<platform::gfx::UiButton>()) {
        if (button->label == label) {
            button->on_click();
            return;
        }
    }
    FAIL() << "no button labelled " << label;
}

std::string ErrorLineText() {
    const Handle<GameObject> object = GameObject::Find("ErrorText");
    return object.IsLive() ? object->GetComponent<platform::gfx::UiText>()->GetText() : "<none>";
}

std::size_t ErrorLinesWith(const platform::CapturedLog& log, const std::string& part) {
    std::size_t count = 0;
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.level == platform::LogLevel::ERROR && entry.line.find(part) != std::string::npos)
            ++count;
    return count;
}

std::size_t LivePieces(platform::Engine& engine) {
    return engine.FindComponents<Pavix::ArtifactDataAccess>().size();
}

TEST(FaultTest, ATemplateWithoutItsEditorFailsEachSpawnAndTheNextIntervalTriesAgain) {
    game::ClearGameError();
    LoggingEngine world;
    const Handle<GameObject> piece_template = Pavix::CreateTrackPieceTemplate();
    platform::Destroy(piece_template->GetComponent<Pavix::TrackPieceEditor>());
    Pavix::CreateTrackController(piece_template);
    auto spawner = GameObject::Create("Track")->AddComponent<game::RealTimeTrack>();
    const Handle<GameObject> hud = GameObject::Create("HUD");
    auto line = hud->AddComponent<game::ErrorLine>();
    line->text = hud->AddComponent<platform::gfx::UiText>();
    world.engine.RunFrame(0.1f);  // the editor's removal completes at the end of the frame

    platform::CapturedLog log;
    const std::string missing = "the track piece has no TrackPieceEditor";
    std::vector<int> failing_frames;
    for (int frame = 2; frame <= 15; ++frame) {
        const std::size_t before = ErrorLinesWith(log, missing);
        world.engine.RunFrame(0.1f);
        if (ErrorLinesWith(log, missing) != before)
            failing_frames.push_back(frame);
    }
    // Every half second one attempt, each reported once, naming the spawner.
    EXPECT_EQ(failing_frames, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(ErrorLinesWith(log, "Update of game::RealTimeTrack on 'Track': " + missing), 3u);
    EXPECT_EQ(line->text->GetText(), "Error: a road piece could not be made: " + missing);
    // No half-made piece stays behind, and none is kept as the next one's parent.
    EXPECT_EQ(LivePieces(world.engine), 0u);
    EXPECT_EQ(spawner->track_piece, nullptr);
    EXPECT_FLOAT_EQ(spawner->point_z, 3.0f);
}

TEST(FaultTest, PlayWithASceneTheBuildLacksShowsTheErrorAndTheMenuStillWorks) {
    game::ClearGameError();
    game_test::ScratchFolder folder;
    game_test::TestSettings settings(folder.path());
    platform::InstallAdvertising(nullptr);
    LoggingEngine world;
    platform::SceneManager& scenes = world.engine.GetSceneManager();
    // The menu's Play asks for "Game", which this build of scenes leaves out.
    scenes.RegisterScene("Menu", game::scenes::BuildMenuScene);
    scenes.RegisterScene("ball_shop", game::scenes::BuildShopScene);
    scenes.LoadSceneNow("Menu");
    world.engine.RunFrames(5, kStep);
    EXPECT_EQ(ErrorLineText(), "");

    platform::CapturedLog log;
    Press(world.engine, "Play");
    world.engine.RunFrames(3, kStep);
    EXPECT_EQ(ErrorLinesWith(log, "menuscript: cannot play \"Game\""), 1u);
    EXPECT_NE(ErrorLinesWith(log, "Game"), 0u);
    EXPECT_EQ(ErrorLineText().rfind("Error: cannot play \"Game\": ", 0), 0u) << ErrorLineText();
    const auto menu = world.engine.FindComponents<game::menuscript>().front();
    EXPECT_FALSE(menu->loadingScreenOBJ->IsActiveSelf());
    EXPECT_EQ(menu->GetLoad(), nullptr);
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "Menu");

    // Play may be pressed again (and fails the same way), and the shop still opens.
    Press(world.engine, "Play");
    world.engine.RunFrame(kStep);
    EXPECT_EQ(ErrorLinesWith(log, "menuscript: cannot play \"Game\""), 2u);
    Press(world.engine, "Shop");
    world.engine.RunFrames(2, kStep);
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "ball_shop");
}

// Run only as a child of PluginFaultTest, from a folder with the plug-ins it
// chose: the whole game from the menu, then a second and a half of driving.
TEST(PluginFaultChild, DISABLED_TheGameShowsThePluginErrorAndKeepsTrying) {
    const char* expected_text = std::getenv("SEAMROAD_FAULT_EXPECT");
    ASSERT_NE(expected_text, nullptr);
    std::vector<std::string> expected;
    std::stringstream parts(expected_text);
    for (std::string part; std::getline(parts, part, '|');)
        expected.push_back(part);

    game_test::ScratchFolder folder;
    game_test::TestSettings settings(folder.path());
    platform::InstallAdvertising(nullptr);
    LoggingEngine world;
    platform::CapturedLog log;
    game::scenes::RegisterGameScenes(world.engine.GetSceneManager());
    world.engine.GetSceneManager().LoadSceneNow("Menu");
    world.engine.RunFrames(5, kStep);
    Press(world.engine, "Play");
    world.engine.RunFrames(3, kStep);
    ASSERT_EQ(world.engine.GetSceneManager().GetActiveScene().GetName(), "Game");
    world.engine.RunFrames(95, kStep);

    const std::string shown = ErrorLineText();
    EXPECT_EQ(shown.rfind("Error: a road piece could not be made: ", 0), 0u) << shown;
    for (const std::string& part : expected) {
        EXPECT_NE(shown.find(part), std::string::npos) << part << " not in: " << shown;
        // Logged at each attempt: three spawn times in a second and a half.
        std::size_t spawn_failures = 0;
        for (const platform::LogEntry& entry : log.Entries())
            if (entry.line.find("Update of game::RealTimeTrack") != std::string::npos &&
                entry.line.find(part) != std::string::npos)
                ++spawn_failures;
        EXPECT_EQ(spawn_failures, 3u) << part;
    }
    EXPECT_EQ(LivePieces(world.engine), 0u);
    EXPECT_GT(world.engine.GetTime().GetTime(), 1.5);  // the game goes on
}

struct PluginFault {
    const char* name;
    const char* noise_plugin;  // copied in as the noise plug-in; null: none
    const char* expected;      // '|'-separated parts of the error
};

class PluginFaultTest : public ::testing::TestWithParam<PluginFault> {};

TEST_P(PluginFaultTest, TheErrorIsLoggedAndShownAndEverySpawnTriesAgain) {
    const PluginFault& fault = GetParam();
    game_test::ScratchFolder folder;
    const std::filesystem::path program = folder.path() / "game_tests";
    std::filesystem::copy_file("/proc/self/exe", program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::filesystem::copy_file(SEAMROAD_RANDOM_PLUGIN,
                               folder.path() / "libMersenneTwisterPlugin_v1.so");
    if (fault.noise_plugin != nullptr)
        std::filesystem::copy_file(fault.noise_plugin, folder.path() / "libLibNoisePlugin_v2.so");

    const std::filesystem::path output = folder.path() / "child.txt";
    const std::string command = "SEAMROAD_FAULT_EXPECT='" + std::string(fault.expected) + "' '" +
                                program.string() +
                                "' --gtest_also_run_disabled_tests"
                                " --gtest_filter=PluginFaultChild.* >'" +
                                output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, PluginFaultTest,
    ::testing::Values(
        PluginFault{"NoiseLibraryMissing", nullptr,
                    "cannot open native library \"LibNoisePlugin_v2\"|libLibNoisePlugin_v2.so"},
        PluginFault{"NoiseEntryMissing", SEAMROAD_NOISE_WITHOUT_ENTRY,
                    "LibNoisePlugin_v2|\"GeneratePoints\""},
        PluginFault{"NoiseAnswersFalse", SEAMROAD_NOISE_ANSWERS_FALSE,
                    "DistortionGenerator.Generate(): Não foi possível gerar os pontos"}),
    [](const ::testing::TestParamInfo<PluginFault>& case_info) { return case_info.param.name; });

}  // namespace
