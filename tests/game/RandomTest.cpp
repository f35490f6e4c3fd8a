#include "FakeWindow.h"
#include "GameRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// At 12:34:56.789 UTC a first game puts the targets in this order: the
// shuffle draws a then b below 6, 31 times, from the clock's seed. Any other
// draw, count or seed gives another order.
TEST(GameRandom, AKnownTimeOfDayGivesAKnownOrderOfTargets) {
    GameState state;
    FakeWindow window(state);
    window.clock = 45296789;
    NewGame(state, window);
    EXPECT_EQ(state.TargetNames,
              (std::array<std::string, TargetCount>{"Lexique", "Glossaire", "Bibliographie",
                                                    "Sommaire", "Index", "Table des matières"}));
}

// The target shuffle starts from the clock's seed whatever came before it:
// the same time of day moves the targets the same way from any order they are
// in, and a millisecond later moves them another way.
TEST(GameRandom, TheTargetShuffleDependsOnTheTimeOfDayAlone) {
    GameState fresh;
    FakeWindow freshWindow(fresh);
    freshWindow.clock = 45296789;
    NewGame(fresh, freshWindow);

    GameState played; // three games in, its generator and its targets elsewhere
    FakeWindow playedWindow(played);
    for (const std::uint32_t clock : {1u, 777u, 86399999u}) {
        playedWindow.clock = clock;
        NewGame(played, playedWindow);
    }
    const auto before = played.TargetNames;
    playedWindow.clock = 45296789;
    NewGame(played, playedWindow);

    const GameState start;
    for (int k = 0; k < TargetCount; ++k) {
        // Where the fresh game's k-th target came from, the played game's
        // k-th target came from too.
        const auto from =
            std::find(start.TargetNames.begin(), start.TargetNames.end(), fresh.TargetNames[k]) -
            start.TargetNames.begin();
        EXPECT_EQ(played.TargetNames[k], before[from]) << "position " << k;
    }

    GameState later;
    FakeWindow laterWindow(later);
    laterWindow.clock = 45296790;
    NewGame(later, laterWindow);
    EXPECT_NE(later.TargetNames, fresh.TargetNames);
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
