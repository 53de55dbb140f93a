/*
 * Keeps one chosen road for the whole program, classic until ChooseRoad overwrites it, and builds
 * the roads that can be put there; building one does not choose it.
 */
#include "game/road_choice.h"

#include <random>

namespace game {

namespace {

Road& Chosen() {
    static Road road;
    return road;
}

}  // namespace

std::string Road::KindName() const {
    switch (kind) {
        case Kind::CLASSIC:
            return "Classic";
        case Kind::RANDOM:
            return "Random";
        case Kind::DAILY:
            return "Today";
        case Kind::CODE:
            return "Code";
    }
    return "Code";
}

Road ClassicRoad() {
    return {};
}

Road RandomRoad() {
    std::random_device bytes;
    // Two draws fill the high and low 32 bits; the cast must come before the shift, or a 32-bit
    // value would be shifted by its full width.
    const std::uint64_t seed = static_cast<std::uint64_t>(bytes()) << 32 | bytes();
    return {Road::Kind::RANDOM, seed, {}};
}

Road DailyRoad(const CalendarDate& date) {
    return {Road::Kind::DAILY, DailySeed(date), date};
}

Road RoadOfSeed(std::uint64_t seed) {
    return {seed == CLASSIC_SEED ? Road::Kind::CLASSIC : Road::Kind::CODE, seed, {}};
}

const Road& ChosenRoad() {
    return Chosen();
}

void ChooseRoad(const Road& road) {
    Chosen() = road;
}

}  // namespace game
