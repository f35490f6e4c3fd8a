#include "Foreground.h"

#include "Platform.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

Foreground::Foreground(QWidget* mainWindow)
    : QObject(mainWindow)
    , mainWindow_(mainWindow) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Foreground::FocusWindowChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &Foreground::ApplicationStateChanged);
    waitLimit_.setSingleShot(true);
    waitLimit_.setInterval(WaitLimitMs);
    connect(&waitLimit_, &QTimer::timeout, this, [this] {
        boxJustClosed_ = false;
        CheckForAnotherProgram();
        Changed();
    });
    anotherProgram_.setInterval(250);
    connect(&anotherProgram_, &QTimer::timeout, this, [this] {
        CheckForAnotherProgram();
        Changed();
    });
}

void Foreground::BoxClosed() {
    boxJustClosed_ = true;
    waitLimit_.start();
    Changed();
}

bool Foreground::ApplicationForeground() const {
    return boxJustClosed_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool Foreground::MainWindowForeground() const {
    if (QApplication::activeModalWidget())
        return false;
    return boxJustClosed_ || mainWindow_->isActiveWindow();
}

void Foreground::FocusWindowChanged() {
    // Another window of the game's taking the focus (a new box) ends the
    // wait; so does the main window's, except where the window system can say
    // who has the focus (X11): Qt reports the window active as it asks for it
    // and may report the game inactive right after. There only the window
    // system's word, or the time limit, ends the wait.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus && (focus != mainWindow_->windowHandle() || !platform::TellsWhoHasFocus()))
        boxJustClosed_ = false;
    CheckForAnotherProgram();
    Changed();
}

void Foreground::ApplicationStateChanged() {
    // Between a box closing and the main window being activated, X11 may
    // report that no window of the game has the focus: that is not another
    // program taking it, unless the X server says it is. Elsewhere only the
    // next focus change can tell.
    CheckForAnotherProgram();
    Changed();
}

void Foreground::CheckForAnotherProgram() {
    const bool waiting = boxJustClosed_ && platform::TellsWhoHasFocus() &&
                         QGuiApplication::applicationState() != Qt::ApplicationActive;
    if (waiting && platform::AnotherProgramHasFocus()) {
        boxJustClosed_ = false;
        anotherProgram_.stop();
        return;
    }
    if (waiting && !anotherProgram_.isActive())
        anotherProgram_.start();
    else if (!waiting)
        anotherProgram_.stop();
}

void Foreground::Changed() {
    if (onChange)
        onChange();
}
