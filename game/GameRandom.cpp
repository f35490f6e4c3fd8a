#include "GameRandom.h"

namespace game {

std::uint32_t GameRandom::Below(std::uint32_t n) {
    RandomSeed = RandomSeed * Multiplier + 1; // wraps modulo 2^32
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandomSeed) * n) >> 32);
}

std::uint32_t MillisecondsOfDayUtc(std::chrono::system_clock::time_point when) {
    // system_clock counts from the Unix epoch in UTC, so the remainder modulo
    // one day is the UTC time of day whatever the local time zone is.
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch());
    auto ofDay = sinceEpoch % days(1);
    if (ofDay < milliseconds::zero())
        ofDay += days(1);
    return static_cast<std::uint32_t>(ofDay.count());
}

} // namespace game
