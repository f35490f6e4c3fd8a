#include "Game.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>

using namespace game;

namespace {

// A window that answers at random and keeps nothing, so that any growth of
// the process's memory over a long session is the game's own.
class QuietWindow : public GameWindow {
public:
    explicit QuietWindow(GameState& state)
        : state(state) {}
    GameState& state;
    std::mt19937 rng{7};
    long games = 0;
    long gamesToPlay = 0;
    bool ended = false;

    void ShowMessage(const std::string&) override {}
    EndChoice AskEndOfGame(const std::string&) override {
        ++games;
        return games < gamesToPlay ? EndChoice::Retenter : EndChoice::Abandon;
    }
    void SetDefinitionLabel(const std::string&) override {}
    void SetScoreLabel(const std::string&) override {}
    void PlaceScoreLabel(int) override {}
    void SetTimerEnabled(bool) override {}
    void SetTimerInterval(int) override {}
    void ShowWelcomeDialog() override {}
    int ShowSpeedDialog() override { return 2; }
    bool CanDraw() override { return true; }
    void DrawBoard(BoardForm) override {}
    void DrawArrow(int, int, int) override {}
    void Present() override {}
    bool LaunchActive() override { return rng() % 8 == 0; }
    void EndApplication() override { ended = true; }
    int ClientWidth() const override { return 688; }
    int OuterWidth() const override { return 696; }
    int OuterHeight() const override { return 484; }
    std::uint32_t MillisecondsOfDayUtc() const override { return 45296789; }
};

constexpr long PageKb = 4;

// The process's own memory: its anonymous resident pages (heap and the
// libraries' data, not the program's code, which pages in as new paths run)
// and the bytes the allocator has handed out. The stack is left out: its
// pages stay once its deepest call has touched them, and a path a few bytes
// deeper that the first games happened not to take is no memory kept.
struct Memory {
    long anonymousKb = 0;
    std::size_t heapInUse = 0;
};

Memory Measure() {
    Memory m;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool stack = false;
    while (std::getline(smaps, line)) {
        // A mapping's first line starts with its address, in lower-case hex.
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) ||
                              (line[0] >= 'a' && line[0] <= 'f'))) {
            stack = line.ends_with("[stack]");
            continue;
        }
        if (!stack && line.rfind("Anonymous:", 0) == 0)
            m.anonymousKb += std::stol(line.substr(10));
    }
    m.heapInUse = mallinfo2().uordblks;
    return m;
}

void Play(GameState& state, QuietWindow& window, long games) {
    window.gamesToPlay = window.games + games;
    window.ended = false;
    NewGame(state, window);
    incr(state, window);
    while (!window.ended)
        GameTick(state, window);
}

} // namespace

// 100,000 games in one run: the memory after the last is what it was after the
// first thousand.
TEST(LongSession, HundredThousandGamesUseNoMoreMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    GameState state;
    QuietWindow window(state);
    Play(state, window, 1000);
    const Memory afterThousand = Measure();
    Play(state, window, 99000);
    const Memory atEnd = Measure();
    EXPECT_EQ(window.games, 100000);
    EXPECT_EQ(atEnd.heapInUse, afterThousand.heapInUse);
    // The same bytes in use may come to sit one page higher in the heap, as
    // where the allocator puts a block depends on all that came before it
    // (down to the tests registered in the program): one page, not a leak,
    // which would cost pages by the hundred over 99,000 games.
    EXPECT_LE(atEnd.anonymousKb, afterThousand.anonymousKb + PageKb);
    std::printf("long session: %ld games; after 1000: %ld kB anonymous, %zu heap bytes; "
                "after all: %ld kB, %zu bytes\n",
                window.games, afterThousand.anonymousKb, afterThousand.heapInUse, atEnd.anonymousKb,
                atEnd.heapInUse);
}
