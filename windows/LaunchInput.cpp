#include "LaunchInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

LaunchInput::LaunchInput(QWidget* mainWindow)
    : QObject(mainWindow)
    , mainWindow_(mainWindow) {
    // Keys are watched application-wide, so that a key held while a message
    // box closes still counts at the next tick.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // Releases are not seen while another application has the keyboard.
        if (s != Qt::ApplicationActive)
            up_ = keypad8_ = k_ = false;
    });
}

bool LaunchInput::Active() {
    if (!mainWindow_->isActiveWindow() || QApplication::activeModalWidget())
        return false;
    return KeyHeld() || joystick_.PushedUp();
}

bool LaunchInput::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            const bool down = type == QEvent::KeyPress;
            switch (key->key()) {
            case Qt::Key_Up: // also keypad 8 when Num Lock is off
                up_ = down;
                break;
            case Qt::Key_8:
                if (key->modifiers() & Qt::KeypadModifier || !down)
                    keypad8_ = down;
                break;
            case Qt::Key_K:
                k_ = down;
                break;
            default:
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
