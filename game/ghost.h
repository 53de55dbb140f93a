// Ghost runs: the car's pose through a run, sampled at GHOST_RATE_HZ of run time,
// with the run's seed and score, kept per seed as "ghosts/<seed code>.ghost" beside
// the stored settings, and replayed in later runs on that seed.
//
// File form (little-endian): the 8 bytes "SRGHOST\0", u32 version (1), u64 seed,
// i32 score, u32 road form (GHOST_ROAD_FORM: the road's shape rules the run was
// driven on), u32 flags (bit 0: the autopilot drove), f64 seconds, f64 distance,
// u32 frame count, then per frame f32 time, f32 distance, f32 position x y z and
// f32 rotation x y z w. At most MAX_GHOST_FRAMES frames (30 minutes).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace game {

inline constexpr double GHOST_RATE_HZ = 20.0;
inline constexpr std::size_t MAX_GHOST_FRAMES = 30 * 60 * 20;
/// Changes when the road of a seed changes shape; ghosts of another form are foreign.
inline constexpr std::uint32_t GHOST_ROAD_FORM = 1;

/// The car's pose at one moment of a run.
struct GhostFrame {
    /// Seconds of run time.
    float time = 0.0f;
    /// Units driven by then.
    float distance = 0.0f;
    platform::Vector3 position;
    platform::Quaternion rotation = platform::Quaternion::Identity();
};

/// A run as a ghost: its road, result and poses.
struct GhostRun {
    std::uint64_t seed = 0;
    std::int32_t score = 0;
    std::uint32_t road_form = GHOST_ROAD_FORM;
    bool autopilot = false;
    double seconds = 0.0;
    double distance = 0.0;
    /// In order of time.
    std::vector<GhostFrame> frames;

    /// Whether this run is better than `other` (a higher score, then a longer time).
    bool Beats(const GhostRun& other) const;

    /// The pose at run time `time`, interpolated between the frames around it
    /// (the first frame before it). None past the last frame or without frames.
    std::optional<GhostFrame> PoseAt(float time) const;
    /// The run time at which the ghost had driven `driven` units; none past its end.
    std::optional<float> TimeAtDistance(float driven) const;
};

/// A ghost file that cannot be used; the message says what is wrong.
class GhostError : public platform::Error {
public:
    using Error::Error;
};

/// The file's bytes for `run`; throws GhostError for more than MAX_GHOST_FRAMES.
std::string EncodeGhost(const GhostRun& run);
/// The run in `bytes`; throws GhostError for a foreign or damaged file (wrong
/// magic, version or size, a value that is not finite, times out of order, a
/// rotation that is not a unit quaternion).
GhostRun DecodeGhost(const std::string& bytes);

/// "<folder>/ghosts/<code>.ghost".
std::filesystem::path GhostFile(const std::filesystem::path& folder, std::uint64_t seed);

/// The ghost kept for `seed` beside the stored settings, if any. A damaged or
/// foreign file (or one of another seed or road form) is set aside as "*.bad"
/// with a warning. Never throws.
std::optional<GhostRun> LoadGhost(std::uint64_t seed);
/// Keeps `run` as the ghost of its seed when it beats the one kept (or none is).
/// Answers whether it was written; a failed write is logged, never thrown.
bool KeepGhostIfBest(const GhostRun& run);

/// Whether later runs show the ghost (--ghost / --no-ghost; on by default).
bool GhostShown();
void ShowGhost(bool shown);

}  // namespace game
