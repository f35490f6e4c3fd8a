#pragma once

#include "Joystick.h"

#include <QObject>

class QWidget;

// The launch control, read once a tick as a level: the up arrow, keypad 8 or
// K held down, or the first joystick pushed up; it counts only while the main
// window is the active window and no dialog or message box is open.
class LaunchInput : public QObject {
public:
    explicit LaunchInput(QWidget* mainWindow);

    bool Active();
    bool KeyHeld() const { return up_ || keypad8_ || k_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mainWindow_;
    Joystick joystick_;
    bool up_ = false;
    bool keypad8_ = false;
    bool k_ = false;
};
