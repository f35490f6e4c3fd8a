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
// the game is not the foreground application. Between ticks the program sleeps.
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
    // Whether the game counts as the foreground application (by default: Qt's
    // application state); call ForegroundChanged when the answer may change.
    // Coming back to the foreground starts a fresh time base.
    void SetForeground(std::function<bool()> isForeground);
    void ForegroundChanged();
    // How many ticks have run since the timer was made.
    std::uint64_t TickCount() const { return tickCount_; }

private:
    void Arm();
    void Fire();
    bool Foreground() const;

    std::function<void()> onTimer_;
    std::function<bool()> isForeground_;
    bool wasForeground_ = false;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 base_ = 0;
    bool enabled_ = true;
    int interval_ = 50;
    int refreshPeriod_ = 0;
    std::uint64_t tickCount_ = 0;
};
