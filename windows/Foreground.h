#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Whether the game counts as the foreground application, and its main window
// as the foreground window. As on the desktop the game was made for, the
// owner of a box becomes the foreground window the moment the box closes,
// without waiting for the window system to say so (X11 says it some
// milliseconds later, some compositors a second later). That holds until the
// main window is confirmed active, or another window takes the focus, or the
// window system says that another program has it, and a few seconds at most.
class Foreground : public QObject {
public:
    explicit Foreground(QWidget* mainWindow);

    // The game's own box or dialog has just closed.
    void BoxClosed();

    // Whether the game's ticks run: the application is active, or a box of
    // its own has just closed.
    bool ApplicationForeground() const;
    // Whether the launch input counts: no box or dialog of the game's is open
    // and the main window is, or is about to be, the active window.
    bool MainWindowForeground() const;

    // Called whenever either answer may have changed.
    std::function<void()> onChange;

private:
    void Changed();
    void FocusWindowChanged();
    void ApplicationStateChanged();
    void CheckForAnotherProgram();

    QWidget* mainWindow_;
    // A box has closed and the window system has not yet confirmed the main
    // window as active.
    bool boxJustClosed_ = false;
    // The longest a closed box keeps the game in front without the window
    // system's word: longer than any window system seen takes to give it.
    static constexpr int WaitLimitMs = 3000;
    QTimer waitLimit_;
    // While waiting with no window of the game's active, X11 is asked now and
    // then whether another program took the focus meanwhile: it tells the
    // game nothing more once the game has lost the focus.
    QTimer anotherProgram_;
};
