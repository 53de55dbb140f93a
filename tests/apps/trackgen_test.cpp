// seamroad-trackgen run as a separate process: the worked road, determinism of
// the digest, the three output forms and the refusal of bad options.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The status stays -1 when the program could not be started or was ended by a signal, so it
// matches neither of the expected exit codes, 0 and 2.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads a pipe to its end.
std::string Drain(int fd) {
    std::string text;
    char buffer[65536];
    // A return of 0 means that every write end of the pipe is closed, so the caller must have
    // closed its own copy first.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Drain takes over the descriptor; the caller must not close it again.
    close(fd);
    return text;
}

// Runs the program with `arguments`; stderr goes to a file so that neither pipe
// can fill up while the other is read.
Outcome Trackgen(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{SEAMROAD_TRACKGEN};
    // The list must be complete before the loop below takes pointers into its strings, as a later
    // insertion could move them.
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    int out_pipe[2];
    EXPECT_EQ(pipe(out_pipe), 0);
    char err_path[] = "/tmp/trackgen_test_err_XXXXXX";
    const int err_fd = mkstemp(err_path);
    EXPECT_GE(err_fd, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they were added, before the program starts.
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    pid_t pid = 0;
    Outcome run;
    // The first word is used as a path as it stands; unlike posix_spawnp, this call does not
    // search PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this write end left open, Drain would never see the end of the pipe and the test would
    // hang.
    close(out_pipe[1]);
    EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
    // Output is read before the wait: a child with more output than the pipe holds would block on
    // writing and never exit.
    run.out = Drain(out_pipe[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    // Opening the file by its path gives a read position of its own at the start; err_fd shares
    // its position with the child, which has moved it by writing.
    std::ifstream err_file(err_path);
    std::stringstream err_text;
    err_text << err_file.rdbuf();
    run.err = err_text.str();
    close(err_fd);
    unlink(err_path);
    return run;
}

// Each range has equal ends, which pins the angles, so the expected corners can be worked out by
// hand.
const std::vector<std::string> kCurvedRoad = {"--pieces",
                                              "3",
                                              "--curvature-range",
                                              "100,100",
                                              "--inclination-range",
                                              "90,90",
                                              "--tilt-range",
                                              "90,90",
                                              "--size",
                                              "10,3,5"};

// A failed run is reported with its error text first; parse then throws if the output is not JSON.
nlohmann::json Json(const Outcome& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

TEST(Trackgen, TheCurvedRoadTurnsTenDegreesPerPiece) {
    const nlohmann::json road = Json(Trackgen(kCurvedRoad));
    // No --seed is passed, so this is the program's default.
    EXPECT_EQ(road["seed"], 666);
    ASSERT_EQ(road["pieces"].size(), 3u);
    const float tan10 = std::tan(10.0f * 0.0174532924f);
    const auto& first = road["pieces"][0];
    EXPECT_EQ(first["index"], 0);
    EXPECT_EQ(first["point_z"], 1.0);
    EXPECT_EQ(first["angles"]["curvature"], 100.0);
    for (const char* corner : {"front_upper_right", "front_bottom_right"}) {
        // Half the length 5, less half the width 10 times tan 10° (0.17633): 2.5 - 0.88163 =
        // 1.61837. The left corner mirrors it at 3.38163.
        EXPECT_NEAR(first["corners"][corner][2].get<double>(), 2.5 - 5 * tan10, 1e-5) << corner;
    }
    EXPECT_NEAR(first["corners"]["front_upper_left"][2].get<double>(), 2.5 + 5 * tan10, 1e-5);

    const auto& second = road["pieces"][1];
    EXPECT_EQ(second["point_z"], 2.0);
    // The order is x, y, z, w. A turn of 10° about y holds the sine and cosine of half the angle:
    // 0.08716 and 0.99619.
    const auto& q = second["rotation"];
    EXPECT_NEAR(q[0].get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(q[1].get<double>(), std::sin(5.0 * M_PI / 180.0), 1e-6);
    EXPECT_NEAR(q[2].get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(q[3].get<double>(), std::cos(5.0 * M_PI / 180.0), 1e-6);
    EXPECT_EQ(second["coupling_point"][1], nlohmann::json::parse("[0.0, 10.0, 0.0]"));
    // The back end of each piece lies on the front end of the one before.
    for (const char* end : {"upper_left", "upper_right", "bottom_left", "bottom_right"}) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(second["world_corners"][std::string("back_") + end][axis].get<double>(),
                        first["world_corners"][std::string("front_") + end][axis].get<double>(),
                        1e-4);
        }
    }
    const std::string hash = road["hash"];
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(Trackgen, TheDigestIsRepeatableAndFollowsTheSeed) {
    // Two separate processes must agree, so the digest may not depend on anything that changes
    // from run to run.
    EXPECT_EQ(Json(Trackgen(kCurvedRoad))["hash"], Json(Trackgen(kCurvedRoad))["hash"]);
    // The curvature range has real width here, so that the seed has something to vary.
    const std::vector<std::string> varying = {"--pieces", "20", "--curvature-range", "80,100"};
    auto seed1 = varying, seed2 = varying;
    seed1.insert(seed1.end(), {"--seed", "1"});
    seed2.insert(seed2.end(), {"--seed", "2"});
    EXPECT_NE(Json(Trackgen(seed1))["hash"], Json(Trackgen(seed2))["hash"]);
}

TEST(Trackgen, MeshFormatsCarryOneGroupPerFaceKind) {
    const Outcome obj = Trackgen({"--pieces", "4", "--format", "obj"});
    ASSERT_EQ(obj.status, 0) << obj.err;
    std::istringstream lines(obj.out);
    std::size_t faces = 0, groups = 0, vertices = 0, outward = 0;
    std::vector<std::array<double, 3>> v, vn;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v" || kind == "vn") {
            std::array<double, 3> xyz{};
            words >> xyz[0] >> xyz[1] >> xyz[2];
            (kind == "v" ? v : vn).push_back(xyz);
        }
        faces += kind == "f";
        groups += kind == "usemtl";
        vertices += kind == "v";
        if (kind == "f") {
            // Counter-clockwise seen from outside: (b - a) x (c - a) along the normal.
            std::size_t index[3];
            for (std::size_t& i : index) {
                std::string corner;
                words >> corner;
                // A corner reads as numbers parted by slashes, the vertex first. OBJ counts from
                // 1, so "7/..." becomes index 6.
                i = std::stoul(corner.substr(0, corner.find('/'))) - 1;
            }
            const auto &a = v[index[0]], &b = v[index[1]], &c = v[index[2]];
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                     u[0] * w[1] - u[1] * w[0]};
            // The normal is looked up by the vertex number, not by the corner's own normal number.
            // This relies on the file listing one vn for each v, in the same order.
            const auto& n = vn[index[0]];
            // Adds 1 when the dot product is positive; a triangle without area gives 0 and is not
            // counted.
            outward += cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] > 0;
        }
    }
    EXPECT_EQ(outward, faces);
    // Each piece is a box of 6 faces with 2 triangles each. Every face has its own 4 corners,
    // giving 24 vertices a piece, while the 6 material groups are shared by the whole road.
    EXPECT_EQ(faces, 4u * 12u);
    EXPECT_EQ(groups, 6u);
    EXPECT_EQ(vertices, 4u * 24u);

    char path[] = "/tmp/trackgen_test_gltf_XXXXXX";
    // mkstemp has created the file; only its name is needed, as the program opens the path itself.
    close(mkstemp(path));
    const Outcome gltf = Trackgen({"--pieces", "4", "--format", "gltf", "--out", path});
    ASSERT_EQ(gltf.status, 0) << gltf.err;
    EXPECT_TRUE(gltf.out.empty());
    std::ifstream file(path);
    const nlohmann::json model = nlohmann::json::parse(file);
    unlink(path);
    EXPECT_EQ(model["asset"]["version"], "2.0");
    EXPECT_EQ(model["materials"].size(), 6u);
    ASSERT_EQ(model["meshes"].size(), 1u);
    EXPECT_EQ(model["meshes"][0]["primitives"].size(), 6u);
    EXPECT_EQ(model["accessors"][0]["count"], 4 * 24);
}

TEST(Trackgen, BadOptionsAreNamedAndExitWithTwo) {
    const struct {
        std::vector<std::string> arguments;
        const char* named;
    } kCases[] = {
        {{"--size", "10,0,5"}, "--size"},
        {{"--size", "10,3"}, "--size"},
        {{"--curvature-range", "100,80"}, "--curvature-range"},
        {{"--tilt-range", "0,90"}, "--tilt-range"},
        {{"--seed", "abc"}, "--seed"},
        {{"--pieces", "-1"}, "--pieces"},
        {{"--frequency", "1x"}, "--frequency"},
        {{"--octaves", "0"}, "--octaves"},
        {{"--format", "stl"}, "--format"},
        {{"--seed"}, "--seed"},
        {{"--no-such-option"}, "--no-such-option"},
        // A value with a line break is still reported on one line.
        {{"--format", "obj\nrm -rf"}, "--format"},
    };
    for (const auto& c : kCases) {
        // The trace shows at most the option and its first value; the cases with a lone option
        // have no second word to read.
        SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const Outcome run = Trackgen(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // The first line break must be the last character. Empty text would also pass, as npos
        // equals 0 - 1, so the check above is needed with it.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    }
    const Outcome help = Trackgen({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--curvature-range"), std::string::npos);
}

}  // namespace
