#pragma once

#include "DesignData.h"

#include <functional>

namespace game {

// When the frame timer's next tick is due: the one pacing rule of the game,
// told the time by whatever drives it (a steady clock on the desktop, the
// display's animation frames in the page).
//
// A tick is due once at least the period has passed since the previous tick
// began, and ticks missed in a stall are never caught up. Enabling the timer,
// and coming back to the foreground, start a fresh time base. Times are in
// milliseconds.
class FramePacer {
public:
    // How early a tick may come and still count as on time. The desktop's
    // clock counts whole milliseconds, and its timer keeps its own beat: a
    // tick that began late is followed by one that comes up to a millisecond
    // early. The page's frames carry the display's times, coarsened to a tenth
    // of a millisecond: three 60-Hz frames may measure 49.9 ms, and the slack
    // keeps a 50-ms interval on every third frame instead of now the third,
    // now the fourth.
    static constexpr double Slack = 1.0;

    using Clock = std::function<double()>;

    // The clock says what time it is, in milliseconds on any steady scale.
    explicit FramePacer(Clock clock);

    // Turning the timer on starts a fresh time base; turning it on again
    // changes nothing.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // Whether the game counts as the foreground application: ticks run only
    // then, and coming back starts a fresh time base.
    void SetForeground(bool foreground);
    bool Foreground() const { return foreground_; }
    bool Running() const { return enabled_ && foreground_; }

    // Takes effect at the next test, measured from the previous tick.
    void SetInterval(int milliseconds) { interval_ = milliseconds; }
    int Interval() const { return interval_; }
    // The display's refresh rate in hertz (0: unknown): ticks never come
    // faster than it refreshes.
    void SetRefreshRate(double hertz);
    // The shortest time between two ticks: the interval, or one refresh.
    int Period() const;

    // Whether a tick is due now; when it is, now becomes the new time base.
    bool TickDue();
    // Whether the display frame shown at `frameTime` shows a tick. As on the
    // desktop, where a tick starts once its interval has passed and only its
    // present waits for the display, the next interval counts from when the
    // tick fell due, not from the frame: 25 ms gives 40 ticks a second at
    // 60 Hz. A tick that fell due a whole interval before its frame (after a
    // stall) starts a fresh time base instead, so none is caught up.
    bool TickDueAtDisplayFrame(double frameTime);

    // How long from now until a full period has passed since the time base.
    double UntilPeriodEnds() const;

private:
    Clock clock_;
    double base_;
    bool enabled_ = true;
    bool foreground_ = true;
    int interval_ = design::TimerInterval;
    int refreshPeriod_ = 0;
};

} // namespace game
