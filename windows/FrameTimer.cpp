#include "FrameTimer.h"

#include <QGuiApplication>

#include <cmath>

FrameTimer::FrameTimer(std::function<void()> onTimer, QObject* parent)
    : QObject(parent)
    , onTimer_(std::move(onTimer)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::Fire);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState) {
        // Coming back starts a fresh time base; leaving stops the ticks.
        base_ = clock_.elapsed();
        Arm();
    });
    clock_.start();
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

bool FrameTimer::ApplicationActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void FrameTimer::Arm() {
    if (!enabled_ || !ApplicationActive()) {
        timer_.stop();
        return;
    }
    const qint64 remaining = Period() - (clock_.elapsed() - base_);
    timer_.start(static_cast<int>(std::max<qint64>(0, remaining)));
}

void FrameTimer::Fire() {
    if (!enabled_ || !ApplicationActive())
        return;
    const qint64 now = clock_.elapsed();
    if (now - base_ < Period()) {
        Arm();
        return;
    }
    base_ = now;
    ++tickCount_;
    onTimer_();
    Arm();
}
