#include "LaunchInput.h"

#include "Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

// The keypad's 8 as X11 and Wayland name it (their keyboard symbols): Qt on
// Wayland reports it as a plain 8, without the keypad modifier.
constexpr quint32 KeypadEightSymbol = 0xffb8;

} // namespace

LaunchInput::LaunchInput(QWidget* mainWindow)
    : QObject(mainWindow)
    , mainWindow_(mainWindow) {
    // Keys are watched application-wide, so that a key held while a message
    // box closes still counts at the next tick.
    qApp->installEventFilter(this);
}

bool LaunchInput::Active() {
    const bool foreground =
        isForeground_ ? isForeground_()
                      : mainWindow_->isActiveWindow() && !QApplication::activeModalWidget();
    if (!foreground)
        return false;
    return KeyHeld() || joystick_.PushedUp();
}

bool LaunchInput::KeyHeld() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Held& h) { return h.down; });
}

void LaunchInput::ReleaseKeys() {
    keys_.fill({});
}

void LaunchInput::ResyncKeys() {
    std::vector<int> codes;
    for (const Held& h : keys_)
        codes.push_back(h.down ? static_cast<int>(h.scanCode) : 0);
    const std::vector<bool> down = platform::KeysDown(codes);
    if (down.size() != keys_.size())
        return;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].down && keys_[i].scanCode != 0 && !down[i])
            keys_[i] = {};
}

void LaunchInput::KeyEvent(const QKeyEvent& key, bool down) {
    const quint32 scanCode = key.nativeScanCode();
    // A release is known by its key, whatever Num Lock did meanwhile.
    if (!down && scanCode != 0)
        for (Held& h : keys_)
            if (h.down && h.scanCode == scanCode)
                h = {};
    int which = -1;
    switch (key.key()) {
    case Qt::Key_Up: // also keypad 8 when Num Lock is off
        which = Up;
        break;
    case Qt::Key_8:
        if (key.modifiers() & Qt::KeypadModifier || key.nativeVirtualKey() == KeypadEightSymbol ||
            !down)
            which = Keypad8;
        break;
    case Qt::Key_K:
        which = K;
        break;
    default:
        break;
    }
    if (which >= 0)
        keys_[which] = down ? Held{true, scanCode} : Held{};
}

bool LaunchInput::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            KeyEvent(*key, type == QEvent::KeyPress);
    }
    return QObject::eventFilter(watched, event);
}
