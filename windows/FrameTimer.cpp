#include "FrameTimer.h"

#include <QGuiApplication>

#include <cmath>

FrameTimer::FrameTimer(std::function<void()> onTimer, QObject* parent)
    : QObject(parent)
    , onTimer_(std::move(onTimer)) {
    // Repeating at the period: a tick leaves it running, so that the steady
    // beat of the game re-arms nothing (and allocates nothing).
    timer_.setSingleShot(false);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::Fire);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &FrameTimer::ForegroundChanged);
    clock_.start();
    wasForeground_ = Foreground();
    Arm();
}

void FrameTimer::SetForeground(std::function<bool()> isForeground) {
    isForeground_ = std::move(isForeground);
    ForegroundChanged();
}

void FrameTimer::ForegroundChanged() {
    // Coming back starts a fresh time base; leaving stops the ticks.
    const bool now = Foreground();
    if (now && !wasForeground_)
        base_ = clock_.elapsed();
    wasForeground_ = now;
    Arm();
}

void FrameTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    base_ = clock_.elapsed();
    Arm();
}

void FrameTimer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    Arm();
}

void FrameTimer::SetRefreshRate(double hertz) {
    refreshPeriod_ = hertz > 0 ? static_cast<int>(std::ceil(1000.0 / hertz)) : 0;
    Arm();
}

int FrameTimer::Period() const {
    return std::max(interval_, refreshPeriod_);
}

bool FrameTimer::Foreground() const {
    return isForeground_ ? isForeground_()
                         : QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void FrameTimer::Arm() {
    if (!enabled_ || !Foreground()) {
        timer_.stop();
        return;
    }
    const qint64 remaining = Period() - (clock_.elapsed() - base_);
    timer_.start(static_cast<int>(std::max<qint64>(0, remaining)));
}

void FrameTimer::Fire() {
    if (!enabled_ || !Foreground())
        return;
    const qint64 now = clock_.elapsed();
    // The beat keeps its own schedule, so a tick that began late is followed
    // by one that comes up to a millisecond early: within the clock's
    // granularity, that is on time.
    if (now - base_ < Period() - 1) {
        Arm();
        return;
    }
    base_ = now;
    ++tickCount_;
    onTimer_();
    // The running timer comes back a period after this beat: nothing to re-arm
    // unless the tick changed the period or stopped the timer.
    if (!timer_.isActive() || timer_.interval() != Period())
        Arm();
}
