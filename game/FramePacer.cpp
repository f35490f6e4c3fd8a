/*
 * Decides when a tick is due by comparing the time with base_, which moves on at each tick and
 * restarts when the timer is enabled or the foreground regained.
 */
#include "FramePacer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

FramePacer::FramePacer(Clock clock)
    : clock_(std::move(clock))
    , base_(clock_()) {}

void FramePacer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    base_ = clock_();
}

void FramePacer::SetForeground(bool foreground) {
    if (foreground && !foreground_)
        base_ = clock_();
    foreground_ = foreground;
}

void FramePacer::SetRefreshRate(double hertz) {
    // Rounded up: 60 Hz gives 17 ms. An unknown rate gives 0, so Period() is then the interval
    // alone.
    refreshPeriod_ = hertz > 0 ? static_cast<int>(std::ceil(1000.0 / hertz)) : 0;
}

int FramePacer::Period() const {
    return std::max(interval_, refreshPeriod_);
}

bool FramePacer::TickDue() {
    const double now = clock_();
    if (!Running() || now - base_ < Period() - Slack)
        return false;
    base_ = now;
    return true;
}

bool FramePacer::TickDueAtDisplayFrame(double frameTime) {
    if (!Running() || frameTime - base_ < interval_ - Slack)
        return false;
    const double fellDue = base_ + interval_;
    // With a 25 ms interval and base 0, a frame at 33.3 moves the base to 25, one at 60 to 60.
    base_ = frameTime - fellDue < interval_ ? fellDue : frameTime;
    return true;
}

double FramePacer::UntilPeriodEnds() const {
    return std::max(0.0, Period() - (clock_() - base_));
}

} // namespace game
