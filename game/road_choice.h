// The road of the next run: the classic road (the game scene's own seed), a new
// random road, today's road, or a road from a seed code. The menu and the command
// line choose it; the game scene reads it when it is built, so every run's seed
// comes from here.
#pragma once

#include <cstdint>
#include <string>

#include "game/seed_code.h"

namespace game {

/// The seed of the classic road.
inline constexpr std::uint64_t CLASSIC_SEED = 666;

/// A road: how it was chosen and its seed.
struct Road {
    enum class Kind { CLASSIC, RANDOM, DAILY, CODE };
    Kind kind = Kind::CLASSIC;
    std::uint64_t seed = CLASSIC_SEED;
    /// For DAILY: the day the road belongs to.
    CalendarDate date;

    /// "Classic", "Random", "Today" or "Code".
    std::string KindName() const;
    /// The seed's code (see seed_code.h).
    std::string Code() const { return EncodeSeedCode(seed); }
};

/// The road of CLASSIC_SEED.
Road ClassicRoad();
/// A road on a seed from the kernel's random bytes.
Road RandomRoad();
/// The road of `date` (today's when called with TodayUtc()).
Road DailyRoad(const CalendarDate& date);
/// The road of `seed`, as given by a code or a number: CLASSIC when it is the
/// classic seed, CODE otherwise.
Road RoadOfSeed(std::uint64_t seed);

/// The road the next game scene is built on (the classic road until one is chosen).
/// Frame thread only.
const Road& ChosenRoad();
/// Makes `road` the road of the next game scene built.
void ChooseRoad(const Road& road);

}  // namespace game
