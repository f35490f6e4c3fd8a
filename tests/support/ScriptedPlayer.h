#pragma once

#include "Texts.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A player at the keyboard in front of the game's real windows, in this
// process's own event loop: a poll every few milliseconds sees which box or
// dialog is up and answers it once it has become the active window (keys go to
// the active window only), and between boxes lets the caller play. The window
// tests and the benchmarks all play through it.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(TForm1& form1)
        : form1_(form1) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    }

    // What the player saw, in order: "welcome", "speed", "message <text>", "ask <text>".
    std::vector<std::string> seen;
    // The speed (0..4) the speed dialog is answered with; without one, the
    // choice the dialog shows.
    std::optional<int> speed;

    // Called once for each box or dialog that opens; answers it by default.
    // One that leaves the box open sets the box's property "seen" to false to
    // have it called again at a later poll.
    std::function<void(QWidget* modal, const std::string& what)> onModal =
        [this](QWidget* modal, const std::string&) { Answer(modal); };
    // Called at every poll while a box or dialog is open.
    std::function<void(QWidget* modal)> whileModal = [](QWidget*) {};
    // Called at each poll while no box is open and the first question has begun.
    std::function<void()> onPlay = [] {};

    void Start(int intervalMs, Qt::TimerType type = Qt::CoarseTimer) {
        poll_.setTimerType(type);
        poll_.start(intervalMs);
    }
    void Stop() { poll_.stop(); }

    // Enter on a box or dialog; in the speed dialog, the speed wanted first.
    void Answer(QWidget* modal) const {
        if (auto* dialog = dynamic_cast<TForm2*>(modal); dialog && speed)
            dialog->Choices[*speed]->click();
        Press(modal, Qt::Key_Return);
    }

    static QWidget* FocusOf(QWidget* window) {
        return window->focusWidget() ? window->focusWidget() : window;
    }
    static void Press(QWidget* window, Qt::Key key) { QTest::keyClick(FocusOf(window), key); }

private:
    static std::string Describe(QWidget* modal) {
        if (dynamic_cast<TForm3*>(modal))
            return "welcome";
        if (dynamic_cast<TForm2*>(modal))
            return "speed";
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return (box->windowTitle() == game::text::QuestionCaption ? "ask " : "message ") +
                   box->text().toStdString();
        return "other";
    }

    void Poll() {
        // The dialogs are shown again and again: one that has closed is new
        // when it next opens.
        std::erase_if(open_, [](const QPointer<QWidget>& w) {
            if (w && w->isVisible())
                return false;
            if (w)
                w->setProperty("seen", false);
            return true;
        });
        if (QWidget* modal = QApplication::activeModalWidget()) {
            whileModal(modal);
            if (modal->property("seen").toBool() || !modal->isVisible() || !modal->isActiveWindow())
                return;
            modal->setProperty("seen", true);
            open_.emplace_back(modal);
            const std::string what = Describe(modal);
            seen.push_back(what);
            onModal(modal, what);
            return;
        }
        if (form1_.State().QuestionNo > 0)
            onPlay();
    }

    TForm1& form1_;
    QTimer poll_;
    std::vector<QPointer<QWidget>> open_; // the boxes and dialogs seen, while they stay open
};
