#include "FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <random>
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
    EXPECT_FALSE(disabled.pacer.TickDueAtDisplayFrame(10000));
    Paced background;
    background.pacer.SetForeground(false);
    EXPECT_FALSE(background.DueAt(10000));
    EXPECT_FALSE(background.pacer.TickDueAtDisplayFrame(10000));
}

namespace {

// A display that shows frames to a pacer, at times given to a tenth of a
// millisecond as browsers give them; `jitter` moves each frame by up to that
// many milliseconds either way, as a busy compositor does.
struct Display {
    double hz = 60;
    double jitter = 0;
    Paced paced;
    std::mt19937 random{34};
    std::vector<int> ticked; // the frames that showed a tick

    double Time(int frame) {
        double t = frame * 1000.0 / hz;
        if (jitter > 0)
            t += std::uniform_real_distribution<double>(-jitter, jitter)(random);
        return std::floor(t * 10) / 10;
    }

    void Show(int first, int last) {
        for (int frame = first; frame <= last; ++frame) {
            paced.now = Time(frame);
            if (paced.pacer.TickDueAtDisplayFrame(paced.now))
                ticked.push_back(frame);
        }
    }
};

} // namespace

// Each speed ticks at 1000 / interval a second, or once a frame where the
// display is slower than that, on the refresh rates that players' screens
// have, however the frames jitter (Firefox's come up to a couple of
// milliseconds off the display's beat). Ten seconds of frames each.
TEST(FramePacer, DisplayFramesTickEachSpeedAtItsRateAt60To144Hz) {
    struct Case {
        double hz;
        int interval;
        double perSecond;
    };
    const Case cases[] = {
        {60, 100, 10},  {60, 50, 20},  {60, 25, 40},  {60, 10, 60},   {60, 1, 60},
        {120, 100, 10}, {120, 50, 20}, {120, 25, 40}, {120, 10, 100}, {120, 1, 120},
        {144, 100, 10}, {144, 50, 20}, {144, 25, 40}, {144, 10, 100}, {144, 1, 144},
    };
    constexpr int Seconds = 10;
    constexpr double Jitter = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, interval " << c.interval);
        Display d;
        d.hz = c.hz;
        d.jitter = Jitter;
        d.paced.pacer.SetInterval(c.interval);
        d.Show(1, static_cast<int>(Seconds * c.hz));
        EXPECT_NEAR(static_cast<double>(d.ticked.size()) / Seconds, c.perSecond,
                    0.02 * c.perSecond);
        // No tick is lost on the way: the next comes at most a frame (and the
        // jitter, either way) later than its interval.
        const double frame = 1000.0 / c.hz;
        const double longest =
            std::max(static_cast<double>(c.interval), frame) + frame + 2 * Jitter;
        for (std::size_t i = 1; i < d.ticked.size(); ++i)
            ASSERT_LE((d.ticked[i] - d.ticked[i - 1]) * frame, longest)
                << "at frame " << d.ticked[i];
    }
}

// Frame by frame at 60 Hz, which frames show a tick. Each case starts at
// "Moyenne" (25 ms) with the pacer's time base at 0; frame n is shown at
// n / 60 s.
TEST(FramePacer, DisplayFramesShowTicksWhereTheDesktopWouldPresentThem) {
    struct Case {
        const char* what;
        std::function<void(Display&)> play;
        std::vector<int> ticked;
    };
    const Case cases[] = {
        {"Moyenne: 40 ticks a second, on frames one or two refreshes apart",
         [](Display& d) { d.Show(1, 12); },
         {2, 3, 5, 6, 8, 9, 11, 12}},
        {"after a stall the late frame ticks, and the next comes an interval after it",
         [](Display& d) {
             d.Show(1, 3);
             d.Show(30, 35);
         },
         {2, 3, 30, 32, 33, 35}},
        {"Très rapide: one tick a frame, and one only after a stall",
         [](Display& d) {
             d.paced.pacer.SetInterval(1);
             d.Show(1, 3);
             d.Show(30, 32);
         },
         {1, 2, 3, 30, 31, 32}},
        {"enabling again starts a fresh time base",
         [](Display& d) {
             d.Show(1, 3);
             d.paced.pacer.SetEnabled(false);
             d.Show(4, 9);
             d.paced.now = 155;
             d.paced.pacer.SetEnabled(true);
             d.Show(10, 14);
         },
         {2, 3, 11, 13, 14}},
        {"coming back to the foreground starts a fresh time base",
         [](Display& d) {
             d.Show(1, 3);
             d.paced.pacer.SetForeground(false);
             d.Show(4, 9);
             d.paced.now = 155;
             d.paced.pacer.SetForeground(true);
             d.Show(10, 14);
         },
         {2, 3, 11, 13, 14}},
        {"a new interval counts from when the previous tick fell due",
         [](Display& d) {
             d.Show(1, 3);
             d.paced.pacer.SetInterval(100);
             d.Show(4, 12);
         },
         {2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Display d;
        d.paced.pacer.SetInterval(25);
        c.play(d);
        EXPECT_EQ(d.ticked, c.ticked);
    }
}
