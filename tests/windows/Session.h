#pragma once

#include "Aim.h"
#include "DrawArea.h"
#include "FrameTimer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The whole program as main builds it, run in this process's real event loop
// on the offscreen platform and driven like a player: a poll every few
// milliseconds sees which box or dialog is up and answers it with key events,
// or, while the game runs, watches the swing and holds the launch key.
class Session {
public:
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;

    // What the player saw, in order: "welcome", "speed", "message <text>", "ask <text>".
    std::vector<std::string> seen;

    // Called once for each box or dialog that opens; answers Enter by default.
    std::function<void(QWidget* modal, const std::string& what)> onModal =
        [](QWidget* modal, const std::string&) { Press(modal, Qt::Key_Return); };
    // Called at every poll while a box or dialog is open.
    std::function<void(QWidget* modal)> whileModal = [](QWidget*) {};
    // Called at each poll while no box is open and the first question has begun.
    std::function<void()> onPlay = [] {};

    Session() { form1.UseDialogs(&form2, &form3); }

    // Runs the program until it ends or a test calls Quit; returns the event
    // loop's exit status (99 when the time runs out).
    int Run(int timeoutMs = 60000) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this] { Poll(); });
        poll.start(2);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the session ran out of time; last seen: "
                          << (seen.empty() ? "nothing" : seen.back()) << "; window "
                          << form1.width() << "x" << form1.height() << ", timer "
                          << (form1.DXTimer1->Enabled() ? "on" : "off") << ", surface "
                          << (form1.DXDraw1->Surface().Exists() ? "held" : "none");
            QCoreApplication::exit(99);
        });
        limit.start(timeoutMs);
        form1.Start();
        return QApplication::exec();
    }

    void Quit() { QCoreApplication::exit(0); }

    static QWidget* FocusOf(QWidget* window) {
        return window->focusWidget() ? window->focusWidget() : window;
    }
    static void Press(QWidget* window, Qt::Key key) { QTest::keyClick(FocusOf(window), key); }

    const game::GameState& State() const { return form1.State(); }

    // While aiming, holds the launch key so that the arrow leaves at the first
    // angle of the swing that `wanted` accepts, and lets it go once the arrow
    // flies. Returns true once launched.
    bool LaunchWhen(const std::function<bool(int angle)>& wanted) {
        const auto& s = State();
        if (upHeld_ && s.Launched == 1) {
            QTest::keyRelease(FocusOf(&form1), Qt::Key_Up);
            upHeld_ = false;
            return true;
        }
        const bool aiming = s.Launched == 0 && s.ArrowY == form1.OuterHeight() - 200;
        if (!upHeld_ && aiming && wanted(s.Angle + s.AngleStep)) {
            QTest::keyPress(FocusOf(&form1), Qt::Key_Up);
            upHeld_ = true;
        }
        return false;
    }

    bool LaunchAt(int angle) {
        return LaunchWhen([angle](int a) { return a == angle; });
    }

    // Launches into a right target (or a wrong one).
    bool LaunchInto(bool right) {
        return LaunchWhen([this, right](int angle) {
            const int k = Reached(angle);
            return k != 0 && (State().TargetDefinitions[k - 1] ==
                              State().Definitions[State().QuestionNo]) == right;
        });
    }

    bool LaunchOut() {
        return LaunchWhen([this](int angle) { return Reached(angle) == 0; });
    }

    int Reached(int angle) const {
        return aim::TargetReachedAt(angle, form1.ClientWidth(), form1.OuterWidth(),
                                    form1.OuterHeight());
    }

    bool Playing() const { return !QApplication::activeModalWidget() && State().QuestionNo > 0; }

private:
    std::string Describe(QWidget* modal) const {
        if (modal == &form3)
            return "welcome";
        if (modal == &form2)
            return "speed";
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return (box->windowTitle() == "Confirmation" ? "ask " : "message ") +
                   box->text().toStdString();
        return "other";
    }

    void Poll() {
        for (QWidget* dialog : {static_cast<QWidget*>(&form2), static_cast<QWidget*>(&form3)})
            if (!dialog->isVisible())
                dialog->setProperty("seen", false);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            whileModal(modal);
            // Keys go to the active window: wait until the box has become it.
            if (modal->property("seen").toBool() || !modal->isVisible() || !modal->isActiveWindow())
                return;
            modal->setProperty("seen", true);
            const std::string what = Describe(modal);
            seen.push_back(what);
            onModal(modal, what);
            return;
        }
        if (State().QuestionNo > 0)
            onPlay();
    }

    bool upHeld_ = false;
};
