/*
 * Turns runs into bytes and back, keeps one run per seed, and answers where a kept run was at a
 * time or distance. KeepGhostIfBest first calls LoadGhost, and writes only when the new run beats
 * what came back. Loading passes every file through DecodeGhost, whose order checks are what the
 * binary searches in PoseAt and TimeAtDistance rely on. Without a data folder, both use a map in
 * memory instead of files.
 */
#include "game/ghost.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>

#include "game/data_files.h"
#include "game/seed_code.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"

namespace game {

static_assert(std::endian::native == std::endian::little,
              "the ghost file is written in the machine's byte order, little-endian");

namespace {

constexpr char kMagic[8] = {'S', 'R', 'G', 'H', 'O', 'S', 'T', '\0'};
constexpr std::uint32_t kVersion = 1;
// The terms follow the order in which EncodeGhost writes the fields and add up to 52 bytes.
// DecodeGhost demands an exact file size, so a field added to one must be added to the other and
// here.
constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 4 + 4 + 4 + 8 + 8 + 4;
constexpr std::size_t kFrameBytes = 9 * 4;

bool show_ghost = true;

// Stands in for the files when there is no data folder; its ghosts last until the process ends.
std::map<std::uint64_t, GhostRun>& MemoryGhosts() {
    static std::map<std::uint64_t, GhostRun> ghosts;
    return ghosts;
}

// The argument's type sets how many bytes are written, which is why EncodeGhost casts the flag and
// the frame count to 32 bits.
template <typename T>
void Put(std::string& bytes, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

// Get does not check for the end of the bytes. DecodeGhost therefore compares the size with the
// header before the first read, and with the full length before reading frames.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    T Get() {
        T value;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// A full tie answers false, so the ghost already kept stays.
bool GhostRun::Beats(const GhostRun& other) const {
    if (score != other.score)
        return score > other.score;
    return seconds > other.seconds;
}

std::optional<GhostFrame> GhostRun::PoseAt(float time) const {
    // Written as a negated comparison so that a NaN time also gives no pose.
    if (frames.empty() || !(time <= frames.back().time))
        return std::nullopt;
    const auto after =
        std::lower_bound(frames.begin(), frames.end(), time,
                         [](const GhostFrame& frame, float t) { return frame.time < t; });
    // Returning at the first frame also keeps the step back to the previous frame below within the
    // vector.
    if (after == frames.begin() || after->time == time)
        return *after;
    const GhostFrame& a = *(after - 1);
    const GhostFrame& b = *after;
    // The search leaves a.time < time < b.time, so the divisor is above zero. For frames at 1.00
    // and 1.05, time 1.02 gives t = 0.4.
    const float t = (time - a.time) / (b.time - a.time);
    GhostFrame pose;
    pose.time = time;
    pose.distance = Mix(a.distance, b.distance, t);
    pose.position = {Mix(a.position.x, b.position.x, t), Mix(a.position.y, b.position.y, t),
                     Mix(a.position.z, b.position.z, t)};
    pose.rotation = platform::Quaternion::Slerp(a.rotation, b.rotation, t);
    return pose;
}

std::optional<float> GhostRun::TimeAtDistance(float driven) const {
    if (frames.empty() || !(driven <= frames.back().distance))
        return std::nullopt;
    const auto after =
        std::lower_bound(frames.begin(), frames.end(), driven,
                         [](const GhostFrame& frame, float d) { return frame.distance < d; });
    // Distances may repeat while the car stands still; the search then finds the earliest frame.
    // With distances 10, 10 and 12, asking for 10 gives the first frame's time.
    if (after == frames.begin() || after->distance == driven)
        return after->time;
    const GhostFrame& a = *(after - 1);
    const GhostFrame& b = *after;
    return Mix(a.time, b.time, (driven - a.distance) / (b.distance - a.distance));
}

std::string EncodeGhost(const GhostRun& run) {
    if (run.frames.size() > MAX_GHOST_FRAMES)
        throw GhostError("a ghost keeps at most " + std::to_string(MAX_GHOST_FRAMES) + " frames");
    std::string bytes(kMagic, sizeof kMagic);
    Put(bytes, kVersion);
    Put(bytes, run.seed);
    Put(bytes, run.score);
    Put(bytes, run.road_form);
    Put(bytes, static_cast<std::uint32_t>(run.autopilot ? 1 : 0));
    Put(bytes, run.seconds);
    Put(bytes, run.distance);
    Put(bytes, static_cast<std::uint32_t>(run.frames.size()));
    for (const GhostFrame& frame : run.frames) {
        for (const float value :
             {frame.time, frame.distance, frame.position.x, frame.position.y, frame.position.z,
              frame.rotation.x, frame.rotation.y, frame.rotation.z, frame.rotation.w})
            Put(bytes, value);
    }
    return bytes;
}

GhostRun DecodeGhost(const std::string& bytes) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw GhostError("not a ghost file (no \"SRGHOST\" mark)");
    Reader in(bytes);
    // Steps over the eight mark bytes, already compared above.
    in.Get<std::uint64_t>();
    const auto version = in.Get<std::uint32_t>();
    if (version != kVersion)
        throw GhostError("version " + std::to_string(version) + " is not " +
                         std::to_string(kVersion));
    GhostRun run;
    run.seed = in.Get<std::uint64_t>();
    run.score = in.Get<std::int32_t>();
    run.road_form = in.Get<std::uint32_t>();
    const auto flags = in.Get<std::uint32_t>();
    if (flags > 1)
        throw GhostError("unknown flags " + std::to_string(flags));
    run.autopilot = flags == 1;
    run.seconds = in.Get<double>();
    run.distance = in.Get<double>();
    if (!std::isfinite(run.seconds) || run.seconds < 0.0 || !std::isfinite(run.distance) ||
        run.distance < 0.0)
        throw GhostError("the run's time or distance is out of range");
    const auto count = in.Get<std::uint32_t>();
    // Checked before the resize below, so a damaged count cannot ask for a huge allocation.
    if (count > MAX_GHOST_FRAMES)
        throw GhostError(std::to_string(count) + " frames is more than the " +
                         std::to_string(MAX_GHOST_FRAMES) + " a ghost keeps");
    // Neither missing nor trailing bytes are accepted: two frames need exactly 52 + 2 × 36 = 124
    // bytes.
    if (bytes.size() != kHeaderBytes + count * kFrameBytes)
        throw GhostError("the file has " + std::to_string(bytes.size()) + " bytes; " +
                         std::to_string(count) + " frames need " +
                         std::to_string(kHeaderBytes + count * kFrameBytes));
    run.frames.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        GhostFrame& frame = run.frames[i];
        float v[9];
        for (float& value : v) {
            value = in.Get<float>();
            if (!std::isfinite(value))
                throw GhostError("frame " + std::to_string(i) +
                                 " holds a value that is not finite");
        }
        frame.time = v[0];
        frame.distance = v[1];
        frame.position = {v[2], v[3], v[4]};
        frame.rotation = {v[5], v[6], v[7], v[8]};
        // This is the squared length, so the tolerance of 0.001 allows the length itself to be off
        // by about 0.0005.
        const float norm = v[5] * v[5] + v[6] * v[6] + v[7] * v[7] + v[8] * v[8];
        if (std::fabs(norm - 1.0f) > 1e-3f)
            throw GhostError("frame " + std::to_string(i) + "'s rotation is not a unit quaternion");
        // Time must rise strictly, while distance may stay the same for a car that stands still.
        if (i > 0 &&
            !(frame.time > run.frames[i - 1].time && frame.distance >= run.frames[i - 1].distance))
            throw GhostError("frame " + std::to_string(i) + " does not follow the one before");
    }
    return run;
}

std::filesystem::path GhostFile(const std::filesystem::path& folder, std::uint64_t seed) {
    return folder / "ghosts" / (EncodeSeedCode(seed) + ".ghost");
}

std::optional<GhostRun> LoadGhost(std::uint64_t seed) {
    const std::optional<std::filesystem::path> folder = GameDataFolder();
    if (!folder) {
        const auto found = MemoryGhosts().find(seed);
        return found == MemoryGhosts().end() ? std::nullopt : std::optional(found->second);
    }
    const std::filesystem::path file = GhostFile(*folder, seed);
    std::string bytes;
    try {
        // The limit is the size of the largest valid file, 52 + 36000 × 36 = 1296052 bytes.
        if (!ReadBoundedFile(file, kHeaderBytes + MAX_GHOST_FRAMES * kFrameBytes, bytes))
            return std::nullopt;
        GhostRun run = DecodeGhost(bytes);
        // The seed inside must match the one that named the file, or a renamed or copied file
        // would replay on the wrong road.
        if (run.seed != seed)
            throw GhostError("it is the ghost of another road (" + EncodeSeedCode(run.seed) + ")");
        if (run.road_form != GHOST_ROAD_FORM)
            throw GhostError("it was driven on road form " + std::to_string(run.road_form) +
                             ", not " + std::to_string(GHOST_ROAD_FORM));
        return run;
    } catch (const std::exception& error) {
        // Every standard exception from the block above ends here, whether from reading, decoding
        // or the two checks, and the caller just sees no ghost.
        SetAsideDamagedFile(file, error.what());
        return std::nullopt;
    }
}

bool KeepGhostIfBest(const GhostRun& run) {
    if (run.frames.empty())
        return false;
    // Loading also sets a damaged file aside, which normally frees the name for the new ghost.
    const std::optional<GhostRun> kept = LoadGhost(run.seed);
    if (kept && !run.Beats(*kept))
        return false;
    const std::optional<std::filesystem::path> folder = GameDataFolder();
    if (!folder) {
        MemoryGhosts()[run.seed] = run;
        return true;
    }
    const std::filesystem::path file = GhostFile(*folder, run.seed);
    try {
        std::error_code missing;
        // A damaged file that could not be set aside is left for the player to see.
        if (!kept && std::filesystem::exists(std::filesystem::symlink_status(file, missing))) {
            platform::LogWarning("ghost: " + file.string() +
                                 " is kept as it is; this run's "
                                 "ghost is not written");
            return false;
        }
        // The folder may not exist before the first ghost is kept; if it already does, this
        // changes nothing.
        std::filesystem::create_directories(file.parent_path());
        platform::WriteFileAtomically(file, EncodeGhost(run));
        return true;
    } catch (const std::exception& error) {
        platform::LogWarning(std::string("ghost: ") + error.what());
        return false;
    }
}

// Only the display depends on this flag: GhostCar asks it once at its start, while KeepGhostIfBest
// keeps ghosts whatever it says.
bool GhostShown() {
    return show_ghost;
}

void ShowGhost(bool shown) {
    show_ghost = shown;
}

}  // namespace game
