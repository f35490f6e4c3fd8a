#include "FramePacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using game::FramePacer;

namespace {

// A pacer on a clock that only moves when a test says so.
struct Paced {
    double now = 0;
    FramePacer pacer{[this] { return now; }};

    bool DueAt(double t) {
        now = t;
        return pacer.TickDue();
    }
};

} // namespace

// A tick is due from one period, less a millisecond of slack, after the
// previous one; the period is the interval, or one refresh of the display
// when that is longer (a 60-Hz refresh is ceil(16.7) = 17 ms).
TEST(FramePacer, ATickIsDueFromAPeriodLessTheSlackOnwards) {
    struct Case {
        int interval;
        double refreshHz;
        double at;
        bool due;
    };
    const Case cases[] = {
        {50, 0, 48, false}, {50, 0, 49, true},    {50, 0, 50, true},   {100, 0, 98, false},
        {100, 0, 99, true}, {25, 0, 23, false},   {25, 0, 24, true},   {1, 0, 0, true},
        {1, 50, 18, false}, {1, 50, 19, true},    {1, 50, 20, true},   {10, 60, 15, false},
        {10, 60, 16, true}, {100, 60, 98, false}, {100, 60, 99, true},
    };
    for (const Case& c : cases) {
        Paced p;
        p.pacer.SetInterval(c.interval);
        p.pacer.SetRefreshRate(c.refreshHz);
        EXPECT_EQ(p.DueAt(c.at), c.due)
            << "interval " << c.interval << ", refresh " << c.refreshHz << " Hz, at " << c.at;
    }
}

// What moves the time base, and what does not: each case sets the pacer up
// (its clock starts at 0, interval 50), then the next tick must come neither
// a millisecond before `edge` nor later than it.
TEST(FramePacer, TheTimeBaseMovesAtEachTickAndAtEachFreshStartOnly) {
    struct Case {
        const char* what;
        std::function<void(Paced&)> setUp;
        double edge;
    };
    const Case cases[] = {
        {"a late tick is not followed by a catch-up tick",
         [](Paced& p) { ASSERT_TRUE(p.DueAt(130)); }, 179},
        {"enabling starts a fresh time base",
         [](Paced& p) {
             p.pacer.SetEnabled(false);
             p.now = 200;
             p.pacer.SetEnabled(true);
         },
         249},
        {"enabling an enabled timer changes nothing",
         [](Paced& p) {
             p.now = 30;
             p.pacer.SetEnabled(true);
         },
         49},
        {"coming back to the foreground starts a fresh time base",
         [](Paced& p) {
             p.now = 10;
             p.pacer.SetForeground(false);
             p.now = 300;
             p.pacer.SetForeground(true);
         },
         349},
        {"staying in the foreground changes nothing",
         [](Paced& p) {
             p.now = 30;
             p.pacer.SetForeground(true);
         },
         49},
        {"a new interval counts from the previous tick, without a restart",
         [](Paced& p) {
             p.pacer.SetInterval(1000);
             p.now = 30;
             p.pacer.SetInterval(50);
         },
         49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paced p;
        c.setUp(p);
        EXPECT_FALSE(p.DueAt(c.edge - 1));
        EXPECT_TRUE(p.DueAt(c.edge));
    }
}

TEST(FramePacer, NothingIsDueWhileDisabledOrInTheBackground) {
    Paced disabled;
    disabled.pacer.SetEnabled(false);
    EXPECT_FALSE(disabled.DueAt(10000));
    Paced background;
    background.pacer.SetForeground(false);
    EXPECT_FALSE(background.DueAt(10000));
}

// The page hands over its animation frames' times, which the display gives
// to a tenth of a millisecond: here 60-Hz frames, three of which span only
// 49.9 ms. Each speed still ticks on a steady count of frames.
TEST(FramePacer, AnimationFramesAt60HzKeepEachSpeedOnASteadyBeat) {
    const std::pair<int, int> framesPerTick[] = {{100, 6}, {50, 3}, {25, 2}, {10, 1}, {1, 1}};
    for (const auto& [interval, every] : framesPerTick) {
        Paced p;
        p.pacer.SetInterval(interval);
        std::vector<int> ticked;
        for (int frame = 1; frame <= 36; ++frame)
            if (p.DueAt(static_cast<int>(frame * 166.3) / 10.0))
                ticked.push_back(frame);
        std::vector<int> expected;
        for (int frame = every; frame <= 36; frame += every)
            expected.push_back(frame);
        EXPECT_EQ(ticked, expected) << "interval " << interval;
    }
}
