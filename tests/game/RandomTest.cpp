#include "FakeWindow.h"
#include "GameRandom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

using namespace game;

TEST(GameRandom, FirstDrawsBelowFourFromSeedZero) {
    GameRandom random;
    std::vector<std::uint32_t> draws;
    draws.reserve(8);
    for (int i = 0; i < 8; ++i)
        draws.push_back(random.Below(4));
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{0, 0, 3, 0, 1, 2, 1, 0}));
}

TEST(GameRandom, SeedWrapsModuloTwoToThe32AndDrawsStayBelowN) {
    GameRandom random;
    random.RandomSeed = 0xFFFFFFFFu;
    const auto draw = random.Below(9);
    EXPECT_EQ(random.RandomSeed, 4160191484u); // (2^32 - 1) x M + 1 = 2^32 - M + 1
    EXPECT_EQ(draw, static_cast<std::uint32_t>((4160191484ull * 9) >> 32));
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(random.Below(6), 6u);
}

TEST(GameRandom, ClockSeedIsTheUtcTimeOfDayInMilliseconds) {
    using namespace std::chrono;
    // 2026-12-15 23:30:15.250 UTC: past midnight in any time zone east of UTC.
    const sys_days day = year{2026} / 12 / 15;
    const auto when = day + hours{23} + minutes{30} + seconds{15} + milliseconds{250};
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Pacific/Kiritimati", 1); // UTC+14: local time would be another day
    tzset();
    EXPECT_EQ(MillisecondsOfDayUtc(when), ((23u * 60 + 30) * 60 + 15) * 1000 + 250);
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(GameRandom, NewGameReseedsFromTheWindowClockBetweenTheTwoShuffles) {
    GameState state;
    FakeWindow window(state);
    window.clock = 45296789; // 12:34:56.789
    NewGame(state, window);

    // Replay the target shuffle from the clock seed: same order.
    GameState expected;
    expected.Random.RandomSeed = window.clock;
    for (int i = 0; i < 31; ++i) {
        const auto a = expected.Random.Below(6);
        const auto b = expected.Random.Below(6);
        std::swap(expected.TargetNames[a], expected.TargetNames[b]);
        std::swap(expected.TargetDefinitions[a], expected.TargetDefinitions[b]);
    }
    EXPECT_EQ(state.TargetNames, expected.TargetNames);
    EXPECT_EQ(state.TargetDefinitions, expected.TargetDefinitions);
    EXPECT_EQ(state.Random.RandomSeed, expected.Random.RandomSeed);
}

TEST(GameRandom, FirstGameOfARunAsksTheDeckInStartOrder) {
    for (const std::uint32_t clock : {0u, 1u, 45296789u, 86399999u}) {
        GameState state;
        const auto startDeck = state.Definitions;
        FakeWindow window(state);
        window.clock = clock;
        NewGame(state, window);
        EXPECT_EQ(state.Definitions, startDeck) << "clock " << clock;
    }
}

TEST(GameRandom, LaterGamesShuffleTheDeckFromTheClockSeededState) {
    GameState state;
    FakeWindow window(state);
    window.clock = 45296789;
    NewGame(state, window);
    const auto firstDeck = state.Definitions;
    NewGame(state, window);
    EXPECT_NE(state.Definitions, firstDeck);
}
