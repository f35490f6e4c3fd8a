#pragma once

#include "Joystick.h"

#include <QObject>

#include <array>
#include <functional>

class QKeyEvent;
class QWidget;

// The launch control, read once a tick as a level: the up arrow, keypad 8 or
// K held down, or the first joystick pushed up; it counts only while the main
// window is the foreground window (no dialog or message box open).
class LaunchInput : public QObject {
public:
    explicit LaunchInput(QWidget* mainWindow);

    // Decides when the main window counts as the foreground window; by
    // default, while it is the active window and no box is open.
    void SetForeground(std::function<bool()> isForeground) {
        isForeground_ = std::move(isForeground);
    }

    bool Active();
    bool KeyHeld() const;

    // Forgets every key: releases are not seen while another program has the keyboard.
    void ReleaseKeys();
    // Checks the held keys against the keyboard, where the window system can
    // tell: a key released while no window of the game had the focus.
    void ResyncKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum LaunchKey { Up, Keypad8, K, LaunchKeyCount };
    struct Held {
        bool down = false;
        quint32 scanCode = 0; // the key that pressed it, to know its release
    };

    void KeyEvent(const QKeyEvent& key, bool down);

    QWidget* mainWindow_;
    std::function<bool()> isForeground_;
    Joystick joystick_;
    std::array<Held, LaunchKeyCount> keys_{};
};
