#pragma once

#include "Aim.h"
#include "DrawArea.h"
#include "FrameTimer.h"
#include "ScriptedPlayer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// The game's three windows, as main builds them.
struct GameWindows {
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;

    GameWindows() { form1.UseDialogs(&form2, &form3); }
};

// The whole program as main builds it, run in this process's real event loop
// on the offscreen platform and driven like a player (see ScriptedPlayer): a
// poll every few milliseconds answers the boxes and dialogs with key events,
// or, while the game runs, lets the test watch the swing and hold the launch
// key.
class Session : public GameWindows, public ScriptedPlayer {
public:
    Session()
        : ScriptedPlayer(form1) {}

    // Runs the program until it ends or a test calls Quit; returns the event
    // loop's exit status (99 when the time runs out).
    int Run(int timeoutMs = 60000) {
        Start(2);
        QTimer limit;
        limit.setSingleShot(true);
        QElapsedTimer armed;
        int due = timeoutMs;
        QObject::connect(&limit, &QTimer::timeout, [&] {
            // Far later than due, the whole machine stalled (the process did
            // not run) and every timer falls due at once: the session gets a
            // moment to end as it would have (the monkey's deadline ends it).
            if (armed.elapsed() > due + StalledMs) {
                due = StalledMs;
                armed.restart();
                limit.start(due);
                return;
            }
            ADD_FAILURE() << "the session ran out of time; last seen: "
                          << (seen.empty() ? "nothing" : seen.back()) << "; window "
                          << form1.width() << "x" << form1.height() << ", timer "
                          << (form1.DXTimer1->Enabled() ? "on" : "off") << ", surface "
                          << (form1.DXDraw1->Surface().Exists() ? "held" : "none");
            QCoreApplication::exit(99);
        });
        armed.start();
        limit.start(timeoutMs);
        form1.Start();
        const int status = QApplication::exec();
        Stop();
        return status;
    }

    void Quit() { QCoreApplication::exit(0); }

    static constexpr int StalledMs = 2000;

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
        const bool aiming = s.Launched == 0 && s.ArrowY == game::AimingCentre(form1).y;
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
    bool upHeld_ = false;
};
