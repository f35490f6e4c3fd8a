// What reaches the screen, and when: the key held through a box, the board
// shown behind a box, and presenting only what changed.

#include "Session.h"

#include <QExposeEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <set>

namespace {

// What the window system shows of the drawing area: the offscreen platform's
// copy of the window, which only painting and flushing change; on X11 the
// server's screen, where a box over the board shows too.
QImage OnScreen(TForm1& form) {
    QCoreApplication::sendPostedEvents(); // paint what is pending, as the event loop would
    const QImage window = form.screen()->grabWindow(form.winId()).toImage();
    const qreal ratio = form.devicePixelRatioF();
    const QSize board = form.DXDraw1->size() * ratio;
    return window.copy(QRect(QPoint(0, 0), board)).convertToFormat(QImage::Format_RGB32);
}

QImage Surface(TForm1& form) {
    QImage image = form.DXDraw1->Image().copy();
    image.setDevicePixelRatio(1);
    return image;
}

// Counts the events of one type that reach the objects it watches.
struct EventCounter : QObject {
    explicit EventCounter(QEvent::Type type)
        : type(type) {}
    QEvent::Type type;
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type ? 1 : 0;
        return false;
    }
};

// Whether the screen shows the surface, look after look. On X11 the window
// system's repaints (where a box has just closed) come a moment after the
// box is gone, and the event loop has to run for them: there a difference
// counts once it has lasted half a second.
class ScreenWatch {
public:
    // False once the screen has differed from the surface for too long.
    bool Look(TForm1& form) {
        if (OnScreen(form) == Surface(form)) {
            differing_.invalidate();
            return true;
        }
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        if (!differing_.isValid())
            differing_.start();
        return differing_.elapsed() < 500;
    }
    // Whether the last look saw the surface.
    bool Same() const { return !differing_.isValid(); }

private:
    QElapsedTimer differing_;
};

} // namespace

// Holding the launch key while dismissing "Faux !" launches again in the same
// tick, from where the arrow stuck: the window system's news that the main
// window is active comes later, and must not be waited for.
TEST(Screen, LaunchKeyHeldThroughFauxRelaunchesFromWhereTheArrowStuck) {
    Session session;
    bool heldThrough = false;
    double stuckY = 0;
    int checks = 0;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        if (what.rfind("message Faux !", 0) == 0 && !heldThrough) {
            stuckY = session.State().ArrowY;
            QTest::keyPress(Session::FocusOf(modal), Qt::Key_Up);
            heldThrough = true;
        }
        Session::Press(modal, Qt::Key_Return);
    };
    session.onPlay = [&] {
        if (!heldThrough) {
            session.LaunchInto(false);
            return;
        }
        // The first look after the box: flying again, never back at the bottom.
        const auto& s = session.State();
        EXPECT_EQ(s.Launched, 1);
        EXPECT_NE(s.ArrowY, session.form1.OuterHeight() - 200) << "aimed again before relaunching";
        EXPECT_LE(s.ArrowY, stuckY);
        QTest::keyRelease(Session::FocusOf(&session.form1), Qt::Key_Up);
        ++checks;
        session.Quit();
    };
    EXPECT_EQ(session.Run(), 0);
    EXPECT_EQ(checks, 1);
}

// When a box over the board moves or closes, the window system asks for the
// uncovered part again: it must show what the surface holds now (here the
// question-start board with its black label bars, drawn behind "Vise la"),
// not the last frame presented. The box moves off the board: an X server
// asks for the part by itself (and its screen shows the box, over the board,
// until then); the offscreen platform has no window system to ask, so the
// test asks in its place.
TEST(Screen, ExposedBoardShowsTheSurfaceAsItIsNow) {
    Session session;
    bool checked = false;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        if (what.rfind("message Juste", 0) == 0) {
            Session::Press(modal, Qt::Key_Return);
            return;
        }
        if (what.rfind("message Vise", 0) == 0 && session.State().QuestionNo == 2) {
            checked = true;
            TForm1& f = session.form1;
            const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
            // No tick has presented the board yet. An X server asks by itself
            // for the part "Juste !" uncovered, and the game may have shown
            // the board there already.
            if (!x11) {
                EXPECT_NE(OnScreen(f), Surface(f)) << "the question-start board is presented";
            }
            const QRect box = modal->frameGeometry().translated(-f.mapToGlobal(QPoint(0, 0)));
            modal->move(modal->x(), f.DXDraw1->mapToGlobal(QPoint(0, f.DXDraw1->height())).y());
            if (!x11) {
                QExposeEvent expose{QRegion(box)};
                QCoreApplication::sendEvent(f.windowHandle(), &expose);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreen(f) == Surface(f); }, 10000))
                << "the uncovered board is not the surface";
            session.Quit();
            return;
        }
        Session::Press(modal, Qt::Key_Return);
    };
    session.onPlay = [&] { session.LaunchInto(true); };
    EXPECT_EQ(session.Run(), 0);
    EXPECT_TRUE(checked);
}

// Presenting copies only what changed; what the screen shows must stay the
// surface itself after every kind of frame: aiming, flying, the first frame
// of a question (its board drawn behind "Vise la"), and the frames after a
// resize re-created the surface black.
TEST(Screen, ScreenHoldsTheSurfaceAfterEveryKindOfFrame) {
    Session session;
    ScreenWatch screen;
    std::set<std::string> kinds;
    std::uint64_t resizedAt = 0;
    session.onPlay = [&] {
        TForm1& f = session.form1;
        const auto& s = session.State();
        const std::uint64_t ticks = f.DXTimer1->TickCount();
        std::string kind = s.Launched ? "flying" : "aiming";
        if (s.QuestionNo == 2 && resizedAt == 0)
            kind = "question start";
        else if (resizedAt != 0)
            kind = "resized";
        if (!screen.Look(f)) {
            ADD_FAILURE() << "the screen is not the surface: " << kind << " after tick " << ticks;
            session.Quit();
            return;
        }
        if (!screen.Same())
            return;
        kinds.insert(kind);
        if (s.QuestionNo == 1) {
            session.LaunchInto(true);
        } else if (resizedAt == 0) {
            f.resize(900, 520);
            resizedAt = ticks;
        } else if (ticks > resizedAt + 20) {
            session.Quit();
        }
    };
    EXPECT_EQ(session.Run(), 0);
    EXPECT_EQ(kinds, (std::set<std::string>{"aiming", "flying", "question start", "resized"}));
}

// On X11 the small frames of the swing and the flight go to the screen
// without a paint of the drawing area (Qt's painting is most of the cost of
// such a frame), and the screen still shows the surface, read back from the
// X server. Elsewhere they are painted.
TEST(Screen, SmallFramesReachAnX11ScreenWithoutPainting) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the X11 path needs an X display";
    if (!TAMBRELUNE_X11_BUILT)
        GTEST_SKIP() << "built without xcb: every frame is painted through Qt";
    Session session;
    ScreenWatch screen;
    EventCounter paints(QEvent::Paint);
    EventCounter exposes(QEvent::Expose);
    std::uint64_t firstTick = 0;
    std::uint64_t launchedAt = 0;
    std::set<std::string> kinds;
    session.onPlay = [&] {
        TForm1& f = session.form1;
        const std::uint64_t ticks = f.DXTimer1->TickCount();
        if (firstTick == 0) {
            QCoreApplication::sendPostedEvents(); // the question's first board, painted
            f.DXDraw1->installEventFilter(&paints);
            f.windowHandle()->installEventFilter(&exposes);
            firstTick = ticks;
        }
        if (!screen.Look(f)) {
            ADD_FAILURE() << "the screen is not the surface after tick " << ticks;
            session.Quit();
            return;
        }
        const bool flying = session.State().Launched != 0;
        kinds.insert(flying ? "flying" : "aiming");
        if (flying && launchedAt == 0)
            launchedAt = ticks;
        if (launchedAt != 0 && ticks > launchedAt + 10)
            session.Quit();
        else if (ticks > firstTick + 10)
            session.LaunchInto(true);
    };
    EXPECT_EQ(session.Run(), 0);
    EXPECT_EQ(kinds, (std::set<std::string>{"aiming", "flying"}));
    // The one paint allowed is the repaint the window system asks for where
    // "Vise la" closed, when it comes late.
    EXPECT_LE(paints.count, exposes.count) << "frames were painted through Qt";
}

// Enter held down on a box closes it, then the keyboard repeats it into the
// main window, where "Changer la vitesse" has the focus: a repeat must not
// press it (the speed dialog would open and close for as long as Enter is
// held), while a real press still does. The button has the keyboard once
// the window system has made the main window active, which on X11 comes a
// moment after the box has closed: the keys wait for it, as a player's would.
TEST(Screen, RepeatedEnterDoesNotPressTheSpeedButton) {
    Session session;
    bool tried = false;
    session.onModal = [&](QWidget* modal, const std::string& what) {
        if (what == "speed" && tried) {
            Session::Press(modal, Qt::Key_Return);
            session.Quit();
            return;
        }
        Session::Press(modal, Qt::Key_Return);
    };
    session.onPlay = [&] {
        if (tried || !session.form1.isActiveWindow())
            return;
        tried = true;
        QPushButton* button = session.form1.Button1;
        if (session.form1.focusWidget() != button) {
            ADD_FAILURE() << "the speed button does not have the keyboard";
            session.Quit();
            return;
        }
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                             true);
            QApplication::sendEvent(button, &repeat);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a repeat pressed the button";
        }
        QTimer::singleShot(0, button, [button] { QTest::keyClick(button, Qt::Key_Return); });
    };
    EXPECT_EQ(session.Run(), 0);
    EXPECT_EQ(std::count(session.seen.begin(), session.seen.end(), "speed"), 2)
        << "the speed dialog at the start, then once for the real press";
}
