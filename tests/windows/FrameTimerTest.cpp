#include "FrameTimer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The application counts as active only once one of its windows is.
struct ActiveApplication : ::testing::Test {
    QWidget window;
    void SetUp() override {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST_F(ActiveApplication, EnablingStartsAFreshTimeBase) {
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    FrameTimer timer([&] { ticks.push_back(clock.elapsed()); });
    timer.SetEnabled(false);
    timer.SetInterval(40);
    QTest::qWait(100); // time passing while disabled must not count
    clock.start();
    timer.SetEnabled(true);
    QTest::qWait(20);
    EXPECT_TRUE(ticks.empty()) << "ticked " << ticks.front() << " ms after enabling";
    // How soon the ticks come is the scheduler's business on a busy machine;
    // what counts is that none comes early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 5000));
    EXPECT_GE(ticks.front(), 39);
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], 39) << "no catch-up ticks";
    timer.SetEnabled(false);
    const auto count = ticks.size();
    QTest::qWait(100);
    EXPECT_EQ(ticks.size(), count) << "ticks while disabled";
}

TEST_F(ActiveApplication, TicksNeverOutrunTheDisplay) {
    int ticks = 0;
    FrameTimer timer([&] { ++ticks; });
    timer.SetInterval(1);
    timer.SetRefreshRate(50); // one tick every 20 ms at most
    EXPECT_EQ(timer.Period(), 20);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(300);
    // A busy machine may hold the ticks back, never bring them sooner.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    const auto elapsed = clock.elapsed();
    EXPECT_LE(ticks, elapsed / 20 + 1);
}

TEST_F(ActiveApplication, ANewIntervalTakesEffectWithoutARestart) {
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    FrameTimer timer([&] { ticks.push_back(clock.elapsed()); });
    timer.SetInterval(1000);
    timer.SetEnabled(false);
    clock.start();
    timer.SetEnabled(true);
    QTest::qWait(30);
    timer.SetInterval(50); // measured from when the timer was enabled
    // The first tick comes at 50 ms, or as soon after as a busy machine
    // lets it: long before the old interval's 1000 ms either way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }, 900));
    EXPECT_GE(ticks.front(), 49);
    EXPECT_LT(ticks.front(), 1000);
}
