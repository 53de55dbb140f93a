// The game as heard: headless runs with --audio-out, their WAV files measured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/apps/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

// Samples a second in each channel. The measuring functions turn seconds into indexes with it, and
// Record checks that the file's header says the same.
constexpr int kRate = 48000;

struct Wav {
    std::vector<double> left;  // -1..1
};

// Copies the bytes in the machine's own order, which matches a WAV file's on a little-endian
// machine. The caller makes sure that four bytes follow `at`.
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::uint16_t Read16(const std::string& bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Root mean square, a measure of loudness, from `from` up to but not including `to`, in seconds:
// 2.0 to 8.0 covers samples 96000 to 383999. The end is cut to the recording, and an empty range
// gives 0.0, the same as silence, so a test should know the length before it trusts a quiet
// result.
double Rms(const Wav& wav, double from, double to) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(wav.left.size(), static_cast<std::size_t>(to * kRate));
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += wav.left[i] * wav.left[i];
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// Sign changes a second: rises with the engine's pitch.
double CrossingRate(const Wav& wav, double from, double to) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(wav.left.size(), static_cast<std::size_t>(to * kRate));
    int crossings = 0;
    // Starts one sample late because each is compared with the one before. Zero counts as
    // positive, so pure silence has no crossings; a plain 100 Hz tone has about 200 a second.
    for (std::size_t i = first + 1; i < last; ++i)
        crossings += (wav.left[i - 1] < 0.0) != (wav.left[i] < 0.0);
    // Divides by the span asked for, not the part found, so the range must lie inside the
    // recording.
    return crossings / (to - from);
}

// Runs within a test share one folder and one WAV path, so each recording must be read before the
// next run starts.
class SeamroadSound : public ::testing::Test {
protected:
    SeamroadSound() : folder_("sound") {}

    /// Runs the game headless with `arguments` and stored `settings` (JSON text,
    /// empty: none) and answers the sound it wrote.
    Wav Record(std::vector<std::string> arguments, const std::string& settings = "") {
        const std::filesystem::path data = folder_.path() / "data";
        // Settings left by an earlier Record in the same test would otherwise apply to this run.
        std::filesystem::remove_all(data);
        if (!settings.empty()) {
            std::filesystem::create_directories(data / "seamroad");
            std::ofstream(data / "seamroad" / "settings.json") << settings;
        }
        const std::filesystem::path wav_path = folder_.path() / "run.wav";
        // Without this, a run that wrote nothing would be measured by the sound of the run before
        // it.
        std::filesystem::remove(wav_path);
        arguments.insert(arguments.begin(), {SEAMROAD_PROGRAM, "--headless", "--no-render",
                                             "--audio-out", wav_path.string()});
        apps_test::Launch launch;
        launch.arguments = arguments;
        launch.environment = {{"XDG_DATA_HOME", data.string()},
                              {"XDG_STATE_HOME", (folder_.path() / "state").string()}};
        const apps_test::Outcome run = apps_test::Run(launch);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string bytes = apps_test::ReadFile(wav_path);
        Wav wav;
        // The size is tested first, so the header reads below, the last of them at bytes 40 to 43,
        // stay inside the file.
        if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
            bytes.compare(8, 8, "WAVEfmt ") != 0 || bytes.compare(36, 4, "data") != 0) {
            ADD_FAILURE() << "not a WAV file: " << bytes.size() << " bytes";
            return wav;
        }
        EXPECT_EQ(Read16(bytes, 20), 1) << "PCM";
        EXPECT_EQ(Read16(bytes, 22), 2) << "stereo";
        EXPECT_EQ(Read32(bytes, 24), static_cast<std::uint32_t>(kRate));
        EXPECT_EQ(Read16(bytes, 34), 16) << "bits a sample";
        EXPECT_EQ(Read32(bytes, 40), bytes.size() - 44);
        // A stereo frame is four bytes, and only its first sample, the left one, is kept. The cast
        // restores the sign: bytes read as 65535 become -1, not a loud peak.
        for (std::size_t at = 44; at + 4 <= bytes.size(); at += 4)
            wav.left.push_back(static_cast<std::int16_t>(Read16(bytes, at)) / 32768.0);
        return wav;
    }

    test_support::TempDir folder_;
};

// Play is pressed at 0.5 s; the autopilot leaves the road after 8 s of driving.
TEST_F(SeamroadSound, TheMenuTheEngineRisingWithSpeedAndTheCrashAreHeard) {
    const Wav wav = Record({"--autopilot", "--steer-off-after", "8", "--seconds", "14"});
    // 14 s must give 672,000 samples. Stopping here on a shorter file keeps the quiet check at the
    // end from passing on an empty range.
    ASSERT_EQ(wav.left.size(), static_cast<std::size_t>(14 * kRate));
    const double menu = Rms(wav, 0.05, 0.45);
    const double run = Rms(wav, 2.0, 8.0);
    EXPECT_GT(menu, 0.02) << "the menu's music";
    EXPECT_GT(run, 0.05) << "the engine";
    EXPECT_GT(run, menu) << "the engine plays over the music";
    // Both windows last 2 s and lie within the drive, which runs from 0.5 s to about 8.5 s; the
    // later one must cross zero at least 15% more often.
    EXPECT_GT(CrossingRate(wav, 6.5, 8.5), 1.15 * CrossingRate(wav, 1.5, 3.5))
        << "the engine's pitch rises with the speed";
    // The moment of the crash is not fixed, so the loudest of many 0.1 s windows is taken. They
    // start 0.05 s apart and overlap, so a short thump is not lost between two of them.
    double thump = 0.0;
    for (double at = 8.5; at < 12.0; at += 0.05)
        thump = std::max(thump, Rms(wav, at, at + 0.1));
    EXPECT_GT(thump, 1.3 * run) << "the crash's thump";
    EXPECT_LT(Rms(wav, 12.5, 14.0), 0.1 * run) << "quiet after the crash";
}

// Each stored setting that should silence the run does, from the menu to the end.
TEST_F(SeamroadSound, StoredVolumesAreAppliedAndMuteGivesSilence) {
    const std::vector<std::string> run = {"--autopilot", "--seconds", "4"};
    const double loud = Rms(Record(run), 0.0, 4.0);
    // Proves that this run makes sound by default; otherwise the silent runs below would prove
    // nothing.
    ASSERT_GT(loud, 0.05);
    for (const char* settings : {R"({"mute": 1})", R"({"volume_master": 0})",
                                 R"({"volume_music": 0, "volume_effects": 0})"}) {
        SCOPED_TRACE(settings);
        // Exactly zero: a single nonzero sample anywhere in the run would fail this.
        EXPECT_EQ(Rms(Record(run, settings), 0.0, 4.0), 0.0);
    }
    const double half = Rms(Record(run, R"({"volume_master": 50})"), 0.0, 4.0);
    // Loudness should follow the volume in proportion: from 80 to 50 is a factor of 0.625, so a
    // loud run of 0.16 should give 0.10, within 0.008.
    EXPECT_NEAR(half, loud * 0.5 / 0.8, loud * 0.05) << "80 is the master volume's default";
    // The menu has only its music.
    EXPECT_EQ(Rms(Record({"--stay-in-menu", "--seconds", "1"}, R"({"volume_music": 0})"), 0.0, 1.0),
              0.0);
}

TEST_F(SeamroadSound, AnAudioFileThatCannotBeWrittenIsNamed) {
    const std::filesystem::path missing = folder_.path() / "no-such-folder" / "run.wav";
    // A path that is itself a folder ends with status 2, the status of a bad command line; a file
    // in a folder that does not exist ends with status 1. Either way the message must name the
    // path.
    for (const auto& [path, status] : {std::pair{folder_.path(), 2}, std::pair{missing, 1}}) {
        SCOPED_TRACE(path);
        apps_test::Launch launch;
        launch.arguments = {SEAMROAD_PROGRAM, "--headless", "--no-render", "--seconds", "1",
                            "--audio-out",    path.string()};
        launch.environment = {{"XDG_DATA_HOME", (folder_.path() / "data").string()},
                              {"XDG_STATE_HOME", (folder_.path() / "state").string()}};
        const apps_test::Outcome outcome = apps_test::Run(launch);
        EXPECT_EQ(outcome.status, status);
        EXPECT_NE(outcome.err.find(path.string()), std::string::npos) << outcome.err;
    }
}

}  // namespace
