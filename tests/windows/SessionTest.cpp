/*
 * Plays the whole program through its real windows and event loop, and checks what the player
 * would see: boxes, layout, speed, launching, resizing, errors and closing. Each test hangs
 * callbacks on a Session, then calls Run, which blocks until the event loop exits. onModal meets
 * the boxes and dialogs, while onPlay is polled over and over as the game runs, so it must return
 * quickly and keep its progress in captured locals such as `phase` or `paused`. A condition that
 * never comes true ends in Run's time limit with status 99, which the check for status 0 catches.
 */
#include "Session.h"

#include "LaunchInput.h"
#include "QtDrawing.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <SDL.h>

namespace {

// Written as the session records a box: its kind, "message ", then its text. The first 16
// characters, "message Vise la ", are the part shared by the boxes that open a question; the
// replay test cuts the string there.
const std::string FirstQuestion = "message Vise la liste des écrits publiés sur le même sujet !";

// rfind with position 0 can match only at the very start, so a prefix found further along does not
// count.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

TEST(Session, StartUpAsThePlayerSeesIt) {
    Session session;
    bool checkedAfter = false;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        auto& f = session;
        if (what == "welcome") {
            EXPECT_TRUE(f.form3.isVisible());
            EXPECT_FALSE(f.form2.isVisible());
            EXPECT_FALSE(f.form1.isVisible()) << "the dialogs come alone, before the window";
        } else if (what == "speed") {
            EXPECT_FALSE(f.form3.isVisible());
            EXPECT_FALSE(f.form1.isVisible());
        } else {
            EXPECT_EQ(what, FirstQuestion);
            EXPECT_TRUE(f.form1.isVisible());
            // The window is 50 pixels taller than the drawing area (450 against 400); the resizing
            // test relies on the same difference. The surface must match the area, not the window.
            EXPECT_EQ(f.form1.size(), QSize(688, 450));
            EXPECT_EQ(f.form1.DXDraw1->size(), QSize(688, 400));
            EXPECT_EQ(f.form1.DXDraw1->Image().size(), QSize(688, 400));
            EXPECT_EQ(f.form1.Label2->x(), 526);
            EXPECT_EQ(f.form1.Button1->x(), 346);
            EXPECT_EQ(f.form1.Label1->text(), "Liste des écrits publiés sur le même sujet");
            EXPECT_EQ(f.form1.Label2->text(), "Question N°1\nScore : 0/20");
            EXPECT_FALSE(f.form1.DXTimer1->Enabled()) << "no ticks while the message is up";
            EXPECT_EQ(f.form1.windowTitle(), "Tambrelune");
            EXPECT_EQ(modal->windowTitle(), "Vortamise");
        }
        Session::Press(modal, Qt::Key_Return);
    };
    // The poll can run before the window is active again, and the focus check would then fail for
    // no good reason. Returning early just waits for the next poll; checkedAfter proves that the
    // checks were reached in the end.
    session.onPlay = [&] {
        if (!session.form1.isActiveWindow())
            return; // the window comes back to the front as the box goes
        EXPECT_TRUE(session.form1.DXTimer1->Enabled());
        EXPECT_EQ(session.form1.DXTimer1->Interval(), 25) << "Moyenne";
        EXPECT_EQ(QApplication::focusWidget(), session.form1.Button1);
        checkedAfter = true;
        session.Quit();
    };
    EXPECT_EQ(session.Run(), 0);
    EXPECT_EQ(session.seen, (std::vector<std::string>{"welcome", "speed", FirstQuestion}));
    EXPECT_TRUE(checkedAfter);
}

// A whole game from the keyboard: Enter through the dialogs, the up arrow at
// the right moments, Enter on the end-of-game question quits with status 0.
TEST(Session, PerfectGameByKeysThenAbandonEndsWithStatusZero) {
    Session session;
    // Nothing here calls Quit: the game has to leave the event loop by itself once the last box is
    // answered, so the status checked below is the program's own.
    session.onPlay = [&] { session.LaunchInto(true); };
    EXPECT_EQ(session.Run(), 0);
    // An assertion that stops the test, because skipping the two start-up dialogs with begin() + 2
    // needs at least that many entries.
    ASSERT_GE(session.seen.size(), 3u);
    std::vector<std::string> fromFirstQuestion(session.seen.begin() + 2, session.seen.end());
    const auto& s = session.State();
    std::vector<std::string> expected;
    for (int q = 1; q <= 4; ++q) {
        std::string definition = s.Definitions[q];
        // The label shows "Liste des écrits…" but the box says "Vise la liste des écrits…", so the
        // capital is lowered. Writing a plain 'l' is right only for definitions that begin with
        // "L", as the book's are expected to here.
        definition[0] = 'l';
        expected.emplace_back("message Vise la " + definition + " !");
        expected.emplace_back("message Juste !");
    }
    expected.emplace_back("ask Fini !\nScore final : 20/20\nMaintenant que voulez-vous faire ?");
    EXPECT_EQ(fromFirstQuestion, expected);
    EXPECT_TRUE(session.form1.Ended());
    EXPECT_FALSE(session.form1.DXTimer1->Enabled());
}

TEST(Session, RetenterShowsBothDialogsAgainAndStartsQuestionOne) {
    Session session;
    bool restarted = false;
    // The same "Vise" boxes appear in both games, and `restarted` tells them apart: before the
    // end-of-game question they are dismissed with Enter, after it the first one ends the session.
    // It therefore stays open, and the state read after Run is that of a new game before any try.
    session.onModal = [&](QWidget* modal, const std::string& what) {
        if (StartsWith(what, "ask"))
            Session::Press(modal, Qt::Key_R);
        else if (restarted && StartsWith(what, "message Vise"))
            session.Quit();
        else
            Session::Press(modal, Qt::Key_Return);
        if (StartsWith(what, "ask"))
            restarted = true;
    };
    // Every try on question 4 goes out: the fourth ends the game.
    int outs = 0;
    // LaunchOut returns true once per launch, on the poll that sees the arrow flying and releases
    // the key, so `outs` counts tries and not polls. Three questions won at 5 points each give the
    // 15/20 expected below.
    session.onPlay = [&] {
        if (session.State().QuestionNo < 4)
            session.LaunchInto(true);
        else if (session.LaunchOut())
            ++outs;
    };
    EXPECT_EQ(session.Run(90000), 0);
    const std::vector<std::string> tail(session.seen.end() - 5, session.seen.end());
    // The last entry is compared on its first 16 characters only: the rest of the expected string
    // is taken from the entry itself. The new game may thus open with whichever definition it
    // likes, as long as it is a "Vise la" box.
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "message C'était ton dernier essai !\nRaté !",
                        "ask Fini !\nScore final : 15/20\nMaintenant que voulez-vous faire ?",
                        "welcome", "speed", FirstQuestion.substr(0, 16) + tail.back().substr(16)}));
    EXPECT_EQ(session.State().QuestionNo, 1);
    EXPECT_EQ(session.State().Score, 0);
    EXPECT_EQ(outs, 4);
}

TEST(Session, ChangingTheSpeedDuringAFlightPausesItThenAppliesTheNewInterval) {
    Session session;
    bool paused = false;
    double yAfter = 0;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        // The speed dialog also opens at start-up, when Launched is 0; that one falls through to
        // Enter and keeps the default choice. Only the dialog opened in mid-flight gets these
        // checks.
        if (what == "speed" && session.State().Launched == 1) {
            EXPECT_FALSE(session.form1.DXTimer1->Enabled());
            const double y = session.State().ArrowY;
            // qWait keeps the event loop running, so a frame timer left on would show: 150 ms is
            // six intervals at the 25 ms speed.
            QTest::qWait(150);
            EXPECT_EQ(session.State().ArrowY, y) << "the arrow moved while the dialog was up";
            EXPECT_TRUE(session.form2.Choices[2]->isChecked());
            Session::Press(modal, Qt::Key_Down); // "Rapide"
            paused = true;
        }
        Session::Press(modal, Qt::Key_Return);
    };
    session.onPlay = [&] {
        const auto& s = session.State();
        if (!paused) {
            // Clicked from the event loop, as a player would, not from the poll.
            if (session.LaunchAt(0))
                QTimer::singleShot(0, session.form1.Button1, [&] {
                    QTest::mouseClick(session.form1.Button1, Qt::LeftButton);
                });
            return;
        }
        EXPECT_EQ(session.form1.DXTimer1->Interval(), 10);
        EXPECT_TRUE(session.form1.DXTimer1->Enabled());
        // 0 stands for "no height noted yet". The first poll after the dialog notes the arrow's
        // height, and a later one must find it changed, or the flight over; if the flight stayed
        // frozen, the session would run out of time.
        if (yAfter == 0)
            yAfter = s.ArrowY;
        else if (s.ArrowY != yAfter || s.Launched == 0)
            session.Quit(); // the flight went on
    };
    EXPECT_EQ(session.Run(), 0);
    EXPECT_TRUE(paused);
}

TEST(Session, LaunchKeyIsIgnoredWhileABoxIsOpenAndCountsOnceItCloses) {
    Session session;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        if (what == FirstQuestion) {
            // The press goes to the box and the release, further down, to the main window. The key
            // has to be remembered as held from one window to the other for the launch to happen
            // once the box is gone.
            QTest::keyPress(Session::FocusOf(modal), Qt::Key_Up);
            QTest::qWait(120);
            EXPECT_FALSE(session.form1.LaunchActive());
            EXPECT_EQ(session.State().Launched, 0);
            // Still held as the message closes: the first tick launches.
        }
        Session::Press(modal, Qt::Key_Return);
    };
    session.onPlay = [&] {
        if (session.State().Launched == 1) {
            QTest::keyRelease(Session::FocusOf(&session.form1), Qt::Key_Up);
            session.Quit();
        }
    };
    EXPECT_EQ(session.Run(10000), 0);
    EXPECT_EQ(session.State().Launched, 1);
}

TEST(Session, LaunchKeyIsIgnoredWhileTheMainWindowIsInactive) {
    Session session;
    QWidget other;
    other.setWindowTitle("other");
    // Each phase waits for the effect of the one before: 0 brings the other window forward, 1
    // waits until the game has lost activation and presses Up there, 2 checks after 200 ms that
    // nothing was launched, 3 waits for the game to be active again and presses K, 4 waits for the
    // launch. Activation changes arrive through the event loop, so acting on them in the same poll
    // would be too early.
    int phase = 0;
    QElapsedTimer clock;
    session.onPlay = [&] {
        auto& f = session.form1;
        if (phase == 0) {
            other.show();
            other.activateWindow();
            phase = 1;
        } else if (phase == 1 && !f.isActiveWindow()) {
            QTest::keyPress(&other, Qt::Key_Up);
            clock.start();
            phase = 2;
        } else if (phase == 2 && clock.elapsed() > 200) {
            EXPECT_EQ(session.State().Launched, 0);
            EXPECT_FALSE(f.LaunchActive());
            QTest::keyRelease(&other, Qt::Key_Up);
            f.activateWindow();
            phase = 3;
        } else if (phase == 3 && f.isActiveWindow()) {
            QTest::keyPress(Session::FocusOf(&f), Qt::Key_K);
            phase = 4;
        } else if (phase == 4 && session.State().Launched == 1) {
            QTest::keyRelease(Session::FocusOf(&f), Qt::Key_K);
            session.Quit(); // K launches once the window is back in front
        }
    };
    EXPECT_EQ(session.Run(15000), 0);
    EXPECT_EQ(phase, 4);
}

TEST(Session, VirtualJoystickPushedUpLaunches) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // Two axes, no buttons and no hats. It is attached before the session is built, so the stick
    // is already there when the game starts.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);

    Session session;
    int phase = 0;
    QElapsedTimer clock;
    session.onPlay = [&] {
        // Axis 1 is the vertical one, and up is negative. Half the travel is 16384, so -16000
        // falls just short and must not launch in 150 ms, while -32768 is the full push.
        if (phase == 0) {
            // Pushed up less than half its travel: nothing.
            SDL_JoystickSetVirtualAxis(stick, 1, -16000);
            clock.start();
            phase = 1;
        } else if (phase == 1 && clock.elapsed() > 150) {
            EXPECT_EQ(session.State().Launched, 0);
            SDL_JoystickSetVirtualAxis(stick, 1, -32768);
            phase = 2;
        } else if (phase == 2 && session.State().Launched == 1) {
            SDL_JoystickSetVirtualAxis(stick, 1, 0);
            session.Quit();
        }
    };
    EXPECT_EQ(session.Run(10000), 0);
    EXPECT_EQ(phase, 2);
    // The handle is closed before its device is detached, and the subsystem is released last,
    // matching the SDL_InitSubSystem call at the top.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Tiny, huge, minimised and maximised windows in the middle of a flight: the
// game goes on with the surface following the drawing area. After each
// resize the surface has the area's size, and ticks come again.
TEST(Session, ResizingDuringAFlightKeepsTheGameGoing) {
    Session session;
    // Phases 1 to 4 each apply one size, then add 10 to wait for it; 11 to 14 check the result and
    // subtract 9 to reach the next size. So 1 goes to 11, then to 2, and 4 goes to 14, then to 5,
    // where minimising begins.
    int phase = 0;
    std::uint64_t ticksAtResize = 0;
    QElapsedTimer clock;
    const QSize sizes[] = {{1, 1}, {3840, 2160}, {100, 60}, {688, 450}};
    session.onPlay = [&] {
        auto& f = session.form1;
        if (phase == 0) {
            if (session.LaunchAt(0))
                phase = 1;
            return;
        }
        if (phase >= 1 && phase <= 4) {
            f.resize(sizes[phase - 1]);
            clock.start();
            ticksAtResize = f.DXTimer1->TickCount();
            phase += 10;
            return;
        }
        // Time alone is not enough: the tick count must also have moved since the resize, which
        // shows that the game still runs at the new size.
        if (phase >= 11 && phase <= 14 && clock.elapsed() > 120 &&
            f.DXTimer1->TickCount() > ticksAtResize) {
            // Worked out from the size the window really has, since the window system need not
            // grant the one asked for. At 100x60 the board is 100x10; at 1x1 the height would be
            // -49, and is held at 1.
            const QSize board(std::max(1, f.width()), std::max(1, f.height() - 50));
            EXPECT_EQ(f.DXDraw1->Image().size(), board) << f.width() << "x" << f.height();
            phase -= 9;
            return;
        }
        if (phase == 5) {
            f.showMinimized();
            clock.start();
            phase = 6;
        } else if (phase == 6 && clock.elapsed() > 100) {
            f.showMaximized();
            f.activateWindow();
            clock.start();
            phase = 7;
        } else if (phase == 7 && clock.elapsed() > 200 && f.isActiveWindow()) {
            f.showNormal();
            session.Quit();
        }
    };
    EXPECT_EQ(session.Run(30000), 0);
    // The last branch leaves phase at 7, so this value together with status 0 means the maximised
    // window became active and was restored.
    EXPECT_EQ(phase, 7);
    const auto& s = session.State();
    EXPECT_GE(s.Angle, -64);
    EXPECT_LE(s.Angle, 64);
    EXPECT_GE(s.QuestionNo, 1);
}

// A board too large to allocate: the player is told at once, each tick then says
// it cannot draw, and the game carries on once the window is back to a normal size.
TEST(Session, ASurfaceThatCannotBeHadIsReportedAndTheGameRecovers) {
    Session session;
    int phase = 0;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        // Two different boxes begin this way. The window is made normal again only at the one
        // about drawing, which a tick raises; doing it at the first, about creating the surface,
        // would mean the second was never seen.
        if (StartsWith(what, "message Erreur")) {
            EXPECT_FALSE(session.form1.DXTimer1->Enabled());
            if (what == "message Erreur ! je ne peut pas dessiner !")
                session.form1.resize(688, 450);
        }
        Session::Press(modal, Qt::Key_Return);
    };
    session.onPlay = [&] {
        auto& f = session.form1;
        if (phase == 0) {
            f.resize(drawing::PixelSurface::MaxSide + 100, 120); // wider than any surface may be
            // No tick until the player has been told: one would put its own box first.
            EXPECT_FALSE(f.DXTimer1->Enabled());
            // From here the poll waits for both the normal width and an existing surface: the
            // width alone would not show that the board had been created again.
            phase = 1;
        } else if (phase == 1 && f.width() == 688 && f.DXDraw1->Surface().Exists()) {
            phase = 2;
            session.Quit();
        }
    };
    EXPECT_EQ(session.Run(15000), 0);
    EXPECT_EQ(phase, 2);
    // Looks for each message anywhere in the list, not for an exact sequence, since the drawing
    // error may come up on more than one tick.
    for (const char* message : {"message Erreur ! je ne peux pas créer la surface de dessin !",
                                "message Erreur ! je ne peut pas dessiner !"})
        EXPECT_NE(std::find(session.seen.begin(), session.seen.end(), message), session.seen.end())
            << message;
}

TEST(Session, ClosingTheMainWindowEndsTheProgram) {
    Session session;
    // No Quit here either: closing the window must itself end the event loop with status 0. The
    // form belongs to the session and outlives the loop, so its state can still be read
    // afterwards.
    session.onPlay = [&] { session.form1.close(); };
    EXPECT_EQ(session.Run(10000), 0);
    EXPECT_TRUE(session.form1.Ended());
    EXPECT_FALSE(session.form1.DXTimer1->Enabled());
}
