#include "Session.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <random>

namespace {

constexpr std::uint64_t TickBudget = 30000;
constexpr qint64 TimeBudgetMs = 200000;
// Under the sanitizers the ticks come slower: the time budget may end the run first.
constexpr std::uint64_t TickFloor = 10000;

// One game session played by a monkey: random keys pressed and released,
// random answers to every box and dialog (Escape and the close box too),
// random window sizes, minimising, loss of activation, speed changes in the
// middle of flights. The invariants are checked at every poll.
struct Monkey {
    std::mt19937& rng;
    Session session;
    QWidget other;
    bool failed = false;
    std::vector<Qt::Key> held;

    explicit Monkey(std::mt19937& rng)
        : rng(rng) {
        other.setWindowTitle("another application");
        session.onModal = [this](QWidget* modal, const std::string& what) { Answer(modal, what); };
        session.whileModal = [this](QWidget*) {
            Check(!session.form1.DXTimer1->Enabled(), "the timer runs while a box is open");
            QuitAfterDeadline();
        };
        session.onPlay = [this] { Play(); };
    }

    // The run's time is up: the session ends where it stands, a box open or not.
    QElapsedTimer* clock = nullptr;
    void QuitAfterDeadline() {
        if (clock && clock->elapsed() >= TimeBudgetMs)
            session.Quit();
    }

    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void Check(bool ok, const std::string& what) {
        if (ok || failed)
            return;
        failed = true;
        const auto& s = session.State();
        ADD_FAILURE() << what << " (Angle " << s.Angle << ", Attempts " << s.Attempts
                      << ", QuestionNo " << s.QuestionNo << ", Score " << s.Score << ")";
        session.Quit();
    }

    void CheckState() {
        const auto& s = session.State();
        Check(s.Angle >= -64 && s.Angle <= 64, "Angle out of range");
        Check(s.AngleStep == 1 || s.AngleStep == -1, "AngleStep is not 1 or -1");
        Check(s.Attempts >= 0 && s.Attempts <= 4, "Attempts out of range");
        Check(s.Launched == 0 || s.Launched == 1, "Launched is not 0 or 1");
    }

    void Answer(QWidget* modal, const std::string& what) {
        CheckState();
        if (what.rfind("ask", 0) == 0) {
            const int score = session.State().Score;
            Check(score >= -40 && score <= 20, "final score out of range");
        }
        QWidget* focus = Session::FocusOf(modal);
        if (modal == &session.form2 && Roll(3) > 0) {
            // Mostly the fastest speed, so the ticks come quickly.
            session.form2.Choices[Roll(4) == 0 ? Roll(5) : 4]->click();
        }
        switch (Roll(10)) {
        case 0:
            QTest::keyClick(focus, Qt::Key_Escape);
            [[fallthrough]];
        case 1:
            modal->close();
            break;
        case 2:
            QTest::keyClick(focus, Qt::Key_Tab);
            QTest::keyClick(Session::FocusOf(modal), Qt::Key_Space);
            break;
        case 3:
            QTest::keyClick(focus, Roll(2) ? Qt::Key_A : Qt::Key_R);
            break;
        case 4:
            QTest::keyClick(focus, Qt::Key_Up); // a launch key into a box: ignored
            [[fallthrough]];
        default:
            QTest::keyClick(focus,
                            what.rfind("ask", 0) == 0 && Roll(4) ? Qt::Key_R : Qt::Key_Return);
            break;
        }
        // A box that is still up (Escape on the question, say) is answered at a
        // later poll.
        if (modal->isVisible())
            modal->setProperty("seen", false);
    }

    void Play() {
        auto& f = session.form1;
        CheckState();
        Check(session.State().QuestionNo >= 1 && session.State().QuestionNo <= 4,
              "QuestionNo out of range during play");
        f.DXTimer1->SetRefreshRate(1000); // a fast display, so the ticks add up quickly
        if (f.DXTimer1->TickCount() >= TickBudget)
            session.Quit();
        QuitAfterDeadline();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        switch (Roll(200)) {
        case 0:
            f.resize(1 + Roll(3840), 1 + Roll(2160));
            break;
        case 1:
            f.resize(1 + Roll(20), 1 + Roll(60));
            break;
        case 2:
            f.showMinimized();
            break;
        case 3:
            f.showNormal();
            f.activateWindow();
            break;
        case 4:
            other.show();
            other.activateWindow();
            break;
        case 5:
            other.hide();
            f.activateWindow();
            break;
        case 6: // "Changer la vitesse", in the middle of a flight or not
            QTimer::singleShot(0, f.Button1, [&f] { f.Button1->click(); });
            break;
        case 7:
            f.showMaximized();
            break;
        default:
            // Keys are sent from the event loop, not from this poll: Space or
            // Enter on the speed button opens a dialog, which the poll answers.
            if (Roll(8) == 0) {
                QPointer<QWidget> target = focus;
                QTimer::singleShot(0, &f, [this, target] {
                    if (target)
                        PressOrRelease(target);
                });
            }
            break;
        }
    }

    void PressOrRelease(QWidget* focus) {
        static constexpr Qt::Key keys[] = {Qt::Key_Up,    Qt::Key_K,    Qt::Key_8,     Qt::Key_Left,
                                           Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Tab,
                                           Qt::Key_A,     Qt::Key_R,    Qt::Key_Escape};
        const Qt::Key key = keys[Roll(static_cast<int>(std::size(keys)))];
        const auto modifier = key == Qt::Key_8 ? Qt::KeypadModifier : Qt::NoModifier;
        const auto it = std::find(held.begin(), held.end(), key);
        if (it != held.end()) {
            QTest::keyRelease(focus, key, modifier);
            held.erase(it);
        } else if (key == Qt::Key_Up || key == Qt::Key_K || key == Qt::Key_8) {
            QTest::keyPress(focus, key, modifier);
            held.push_back(key);
        } else if (key != Qt::Key_Space || Roll(10) == 0) { // Space presses the speed button
            QTest::keyClick(focus, key, modifier);
        }
    }
};

} // namespace

TEST(Monkey, PlaysThroughTheRealWindowsWithoutBreakingTheGame) {
    const char* replay = std::getenv("TAMBRELUNE_MONKEY_SEED");
    const unsigned seed =
        replay ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 " (replay with TAMBRELUNE_MONKEY_SEED=" + std::to_string(seed) + ")");
    std::mt19937 rng(seed);
    std::uint64_t ticks = 0;
    int sessions = 0;
    QElapsedTimer clock;
    clock.start();
    while (ticks < TickBudget && clock.elapsed() < TimeBudgetMs) {
        Monkey monkey(rng);
        monkey.clock = &clock;
        const int status =
            monkey.session.Run(static_cast<int>(TimeBudgetMs - clock.elapsed()) + 5000);
        ++sessions;
        ticks += monkey.session.form1.DXTimer1->TickCount();
        ASSERT_FALSE(monkey.failed);
        ASSERT_EQ(status, 0);
    }
    RecordProperty("ticks", std::to_string(ticks));
    RecordProperty("sessions", sessions);
    std::printf("monkey: seed %u, %llu ticks in %d sessions, %.1f s\n", seed,
                static_cast<unsigned long long>(ticks), sessions, clock.elapsed() / 1000.0);
    EXPECT_GE(ticks, TickFloor) << "the monkey hardly played";
}
