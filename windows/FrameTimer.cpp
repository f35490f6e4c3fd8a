#include "FrameTimer.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

FrameTimer::FrameTimer(std::function<void()> onTimer, QObject* parent)
    : QObject(parent)
    , onTimer_(std::move(onTimer))
    // Whole milliseconds, as the timer counts them.
    , pacer_([this] { return static_cast<double>(clock_.elapsed()); }) {
    // Repeating at the period: a tick leaves it running, so that the steady
    // beat of the game re-arms nothing (and allocates nothing).
    timer_.setSingleShot(false);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::Fire);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &FrameTimer::ForegroundChanged);
    ForegroundChanged();
}

void FrameTimer::SetForeground(std::function<bool()> isForeground) {
    isForeground_ = std::move(isForeground);
    ForegroundChanged();
}

void FrameTimer::ForegroundChanged() {
    pacer_.SetForeground(Foreground());
    Arm();
}

void FrameTimer::SetEnabled(bool enabled) {
    if (enabled == pacer_.Enabled())
        return;
    pacer_.SetEnabled(enabled);
    Arm();
}

void FrameTimer::SetInterval(int milliseconds) {
    pacer_.SetInterval(milliseconds);
    Arm();
}

void FrameTimer::SetRefreshRate(double hertz) {
    pacer_.SetRefreshRate(hertz);
    Arm();
}

QElapsedTimer FrameTimer::Started() {
    QElapsedTimer clock;
    clock.start();
    return clock;
}

bool FrameTimer::Foreground() const {
    return isForeground_ ? isForeground_()
                         : QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void FrameTimer::Arm() {
    if (!pacer_.Running()) {
        timer_.stop();
        return;
    }
    timer_.start(static_cast<int>(std::ceil(pacer_.UntilPeriodEnds())));
}

void FrameTimer::Fire() {
    if (!pacer_.Running())
        return;
    if (!pacer_.TickDue()) {
        Arm();
        return;
    }
    ++tickCount_;
    onTimer_();
    // The running timer comes back a period after this beat: nothing to re-arm
    // unless the tick changed the period or stopped the timer.
    if (!timer_.isActive() || timer_.interval() != Period())
        Arm();
}
