#pragma once

#include <chrono>
#include <cstdint>

namespace game {

// The game's own linear congruential generator. It is deliberately not the
// standard library's: the shuffles and the sticking of arrows must follow this
// exact sequence, so that the first game of a run always asks its questions in
// the deck's start order.
class GameRandom {
public:
    static constexpr std::uint32_t Multiplier = 134775813; // 0x08088405

    std::uint32_t RandomSeed = 0;

    // Steps the seed and returns a value in 0..n-1 (n > 0).
    std::uint32_t Below(std::uint32_t n);

    // Seeds from the time of day in UTC, counted in milliseconds since midnight.
    void ReseedFromClock(std::uint32_t millisecondsOfDayUtc) { RandomSeed = millisecondsOfDayUtc; }
};

// Milliseconds since midnight UTC of a point in time (the seed for a new game).
std::uint32_t MillisecondsOfDayUtc(std::chrono::system_clock::time_point when);

} // namespace game
