// Quality levels: the stored choice, the automatic choice from measured frames,
// and what the low level leaves out of the game scene.
#include "game/quality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/car_look.h"
#include "game/roadside_scenery.h"
#include "game/scenes/game_scenes.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_filter.h"
#include "platform/services/ad_service.h"
#include "tests/game/game_test_support.h"

namespace {

using game::QualityChoice;
using game::QualityLevel;

// Each row opens its own folder and store, so a value from one row can't reach the next. 0, 1 and
// 2 read back as AUTO, LOW and HIGH without a word in the log, while 3 and -7 fall back to AUTO
// and leave one entry each.
TEST(QualitySetting, TheStoredChoiceIsReadAndABadOneIsNamedAndCountsAsAuto) {
    const struct {
        int stored;  // < -100: nothing stored
        QualityChoice choice;
        std::size_t warnings;
    } kCases[] = {{-1000, QualityChoice::AUTO, 0}, {0, QualityChoice::AUTO, 0},
                  {1, QualityChoice::LOW, 0},      {2, QualityChoice::HIGH, 0},
                  {3, QualityChoice::AUTO, 1},     {-7, QualityChoice::AUTO, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stored);
        game_test::ScratchFolder folder;
        game_test::TestSettings settings(folder.path());
        // -7 is above the sentinel and gets stored, so it tests a bad value; -1000 is below it and
        // leaves the key absent, which must not warn.
        if (c.stored > -100)
            settings.store().SetInt(game::QUALITY_KEY, c.stored);
        // Opened after the value is written, so the entries counted below come from the read.
        platform::CapturedLog log;
        EXPECT_EQ(game::StoredQualityChoice(), c.choice);
        const auto entries = log.Entries();
        // Fatal on a mismatch, because entries[0] is read next and would be out of range on an
        // empty list.
        ASSERT_EQ(entries.size(), c.warnings);
        if (c.warnings > 0) {
            const std::string named = "\"quality\" is " + std::to_string(c.stored);
            EXPECT_NE(entries[0].line.find(named), std::string::npos) << entries[0].line;
        }
    }
}

// AUTO follows the measurement in both directions, while LOW and HIGH are each paired with the
// measurement that would give the opposite level.
TEST(QualitySetting, TheChoiceStandsOverTheMeasuredLevelExceptForAuto) {
    const struct {
        QualityChoice choice;
        bool measured_low;
        QualityLevel level;
    } kCases[] = {{QualityChoice::AUTO, false, QualityLevel::HIGH},
                  {QualityChoice::AUTO, true, QualityLevel::LOW},
                  {QualityChoice::LOW, false, QualityLevel::LOW},
                  {QualityChoice::HIGH, true, QualityLevel::HIGH}};
    for (const auto& c : kCases) {
        game_test::ScratchFolder folder;
        game_test::TestSettings settings(folder.path());
        game::StoreQualityChoice(c.choice);
        // The fallback of -1 matches none of the stored choices, so a choice that was never
        // written fails here.
        EXPECT_EQ(settings.store().GetInt(game::QUALITY_KEY, -1), static_cast<int>(c.choice));
        // The level passed is LOW in each row and only the flag varies. With the flag false AUTO
        // still gives HIGH, so the level counts only when the flag is set.
        game::SetMeasuredQuality(QualityLevel::LOW, c.measured_low);
        EXPECT_EQ(game::CurrentQuality(), c.level) << static_cast<int>(c.choice);
    }
    // The last row leaves a measured LOW behind, and the settings that end with each pass don't
    // hold it. Without this call a later test in the same process could start from it.
    game::SetMeasuredQuality(QualityLevel::HIGH, false);
}

// The two mixed rows tell a median from a mean. The fast one has a median of 5 ms but a mean of
// about 21.9, which would wrongly give LOW; the slow one has a median of 25 but a mean of exactly
// 20, which would wrongly give HIGH. A median equal to the threshold still counts as HIGH.
TEST(QualityAuto, TheMedianFrameAgainstTheThresholdPicksTheLevel) {
    const struct {
        const char* what;
        std::vector<double> frame_ms;
        QualityLevel level;
    } kCases[] = {
        {"no frames", {}, QualityLevel::HIGH},
        {"a steady 60 Hz", std::vector<double>(60, 16.7), QualityLevel::HIGH},
        {"fast with a few hitches", {5, 5, 6, 5, 90, 5, 70, 6, 5}, QualityLevel::HIGH},
        {"slow with a few quick ones", {25, 26, 4, 27, 25, 3, 30}, QualityLevel::LOW},
        {"just at the threshold", {20, 20, 20}, QualityLevel::HIGH},
        {"just above it", {20.5, 20.5, 20.5}, QualityLevel::LOW},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(game::ChooseQualityFromFrames(c.frame_ms, game::AUTO_LOW_ABOVE_MS), c.level)
            << c.what;
}

// The expected values are 1.25 capped periods, but not less than 20 ms. A cap of 60 gives 16.667 *
// 1.25 = 20.833, and a cap of 120 gives 10.417, so 20 stands. Without the raise, a game held to 30
// frames a second would always measure as slow. A cap of 0 leaves the plain threshold.
TEST(QualityAuto, AFrameCapRaisesTheThresholdAboveTheCappedPeriod) {
    const struct {
        int cap;
        double threshold_ms;
    } kCases[] = {{0, 20.0}, {120, 20.0}, {60, 20.833}, {30, 41.667}};
    for (const auto& c : kCases)
        EXPECT_NEAR(game::AutoLowAboveMs(c.cap), c.threshold_ms, 1e-3) << c.cap;
}

/// The game scene at `choice`, a few frames in, with the road laid.
class QualityScene {
public:
    // The choice is stored before the scene loads, so the scene is built at that level. This
    // relies on settings_ being open already, which the member order ensures.
    explicit QualityScene(QualityChoice choice) {
        platform::InstallAdvertising(nullptr);
        game::StoreQualityChoice(choice);
        game::scenes::GameSceneOptions options;
        options.autopilot = true;
        game::scenes::RegisterGameScenes(world_.engine.GetSceneManager(), options);
        world_.engine.GetSceneManager().LoadSceneNow("Game");
        world_.engine.GetTime().SetTimeScale(1.0f);
        world_.engine.RunFrames(3, 1.0f / 60.0f);
    }

    // Counts drawn parts, not spots. A piece without scenery has no live copies and adds nothing.
    std::size_t SceneryCopies() {
        std::size_t copies = 0;
        for (const auto& scenery : world_.engine.FindComponents<game::RoadsideScenery>()) {
            if (scenery->GetCopies().IsLive())
                copies += scenery->GetCopies()->instances.size();
        }
        return copies;
    }
    std::size_t ScenerySpots() {
        std::size_t spots = 0;
        for (const auto& scenery : world_.engine.FindComponents<game::RoadsideScenery>())
            spots += 2 * static_cast<std::size_t>(scenery->ShownSpotsPerSide());
        return spots;
    }
    // Takes the first CarLook without a check, so the scene must hold a car. Asking for the state
    // in the hierarchy also catches a shadow hidden through a parent.
    bool ShadowShown() {
        return world_.engine.FindComponents<game::CarLook>().front()->shadow->IsActiveInHierarchy();
    }
    std::size_t GroundVertices() {
        return platform::GameObject::Find("Ground")
            ->GetComponent<platform::MeshFilter>()
            ->GetSharedMesh()
            ->GetVertexCount();
    }

private:
    // The order of these members matters: the settings need the folder's path, and on the way out
    // the engine ends before the settings and the folder it may still use.
    game_test::ScratchFolder folder_;
    game_test::TestSettings settings_{folder_.path()};
    game_test::EngineWithPhysics world_;
};

// Plain values, so they can be compared after the scene they came from is gone.
struct SceneFigures {
    std::size_t copies, spots, ground_vertices;
    bool shadow;
};

// The scene ends with this call, so the two levels are never loaded side by side and name lookups
// such as "Ground" can't find the other one's object.
SceneFigures FiguresAt(QualityChoice choice) {
    QualityScene scene(choice);
    return {scene.SceneryCopies(), scene.ScenerySpots(), scene.GroundVertices(),
            scene.ShadowShown()};
}

TEST(QualityInTheGame, TheLowLevelThinsTheSceneryDropsTheShadowAndCoarsensTheGround) {
    const SceneFigures high = FiguresAt(QualityChoice::HIGH);
    EXPECT_TRUE(high.shadow);
    EXPECT_EQ(high.ground_vertices, 29u * 29u);
    const SceneFigures low = FiguresAt(QualityChoice::LOW);
    // Without this, a scene with no scenery would pass the next check as 0 * 2 == 0.
    ASSERT_GT(high.spots, 0u);
    EXPECT_EQ(low.spots * 2, high.spots) << "one spot a side instead of two";
    EXPECT_LT(low.copies, high.copies);
    EXPECT_GT(low.copies, 0u) << "the low level still shows the road's speed";
    EXPECT_FALSE(low.shadow);
    // 29 vertices a side make 28 cells and 15 make 14, so the low level halves the grid each way:
    // 225 vertices instead of 841.
    EXPECT_EQ(low.ground_vertices, 15u * 15u);
}

}  // namespace
