#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

// The game's frame timer. A tick runs once the event queue has been processed
// and at least the interval has passed since the previous tick began. A late
// tick is never followed by catch-up ticks, enabling starts a fresh time base,
// ticks never come faster than the display refreshes, and nothing runs while
// another application is active. Between ticks the program sleeps.
class FrameTimer : public QObject {
public:
    explicit FrameTimer(std::function<void()> onTimer, QObject* parent = nullptr);

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // Takes effect at the next tick, measured from the previous one.
    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }
    // The display's refresh rate in hertz: the tick rate never exceeds it.
    void SetRefreshRate(double hertz);
    // The shortest time between two ticks: the interval, or one refresh.
    int Period() const;
    // How many ticks have run since the timer was made.
    std::uint64_t TickCount() const { return tickCount_; }

private:
    void Arm();
    void Fire();
    bool ApplicationActive() const;

    std::function<void()> onTimer_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 base_ = 0;
    bool enabled_ = true;
    int interval_ = 50;
    int refreshPeriod_ = 0;
    std::uint64_t tickCount_ = 0;
};
