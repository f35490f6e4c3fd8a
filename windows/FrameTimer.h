#pragma once

#include "FramePacer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

// The game's frame timer: a Qt timer that wakes up when the game's pacing
// (game::FramePacer, on a steady clock) says the next tick is due, once the
// event queue has been processed. Nothing runs while the timer is disabled or
// the game is not the foreground application; between ticks the program
// sleeps.
class FrameTimer : public QObject {
public:
    explicit FrameTimer(std::function<void()> onTimer, QObject* parent = nullptr);

    void SetEnabled(bool enabled);
    bool Enabled() const { return pacer_.Enabled(); }
    // Takes effect at the next tick, measured from the previous one.
    void SetInterval(int milliseconds);
    int Interval() const { return pacer_.Interval(); }
    // The display's refresh rate in hertz: the tick rate never exceeds it.
    void SetRefreshRate(double hertz);
    // The shortest time between two ticks: the interval, or one refresh.
    int Period() const { return pacer_.Period(); }
    // Whether the game counts as the foreground application (by default: Qt's
    // application state); call ForegroundChanged when the answer may change.
    void SetForeground(std::function<bool()> isForeground);
    void ForegroundChanged();
    // How many ticks have run since the timer was made.
    std::uint64_t TickCount() const { return tickCount_; }

private:
    void Arm();
    void Fire();
    bool Foreground() const;
    static QElapsedTimer Started();

    std::function<void()> onTimer_;
    std::function<bool()> isForeground_;
    QTimer timer_;
    QElapsedTimer clock_ = Started();
    game::FramePacer pacer_;
    std::uint64_t tickCount_ = 0;
};
