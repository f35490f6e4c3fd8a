#include "Design.h"
#include "MessageBoxes.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the modal widget once it is up, then waits for the caller's
// modal loop; a box that never shows fails the test instead of hanging it.
void WhenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000) {
    // Returns to the caller at once, so the timer lives on the heap and deletes itself. What `act`
    // captures by reference must outlive the modal loop that follows.
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act), started, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        // Keys go to the active window: wait until the box has become it.
        if (modal && modal->isActiveWindow()) {
            // Stopped before acting: `act` may run the event loop itself (qWait), and a live timer
            // would then run it a second time.
            poll->stop();
            // Deferred, because this code is still running from the timer's own signal.
            poll->deleteLater();
            act(modal);
        } else if (started->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal box showed";
        }
    });
    poll->start(5);
}

// The window itself stands in when nothing in it has the focus. Call it again for each key, since
// the key before may have moved the focus.
QWidget* FocusOf(QWidget* window) {
    return window->focusWidget() ? window->focusWidget() : window;
}

} // namespace

TEST(MessageBox, HasTheTitleTheTextAndOneOkWithoutIcon) {
    GameMessageBox box("Sorti !\n2ème essai ...", nullptr);
    EXPECT_EQ(box.windowTitle(), "Vortamise");
    EXPECT_EQ(box.text(), "Sorti !\n2ème essai ...");
    EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
    // ASSERT, not EXPECT: the next line indexes the first button.
    ASSERT_EQ(box.buttons().size(), 1);
    EXPECT_EQ(box.buttons()[0]->text(), "OK");
}

// Enter, Escape, the button and the close box all dismiss a message.
TEST(MessageBox, EnterEscapeButtonAndCloseBoxDismissIt) {
    // Each entry gets a fresh box below, so one way of closing cannot hide the failure of another.
    const std::vector<std::pair<const char*, std::function<void(QMessageBox*)>>> ways = {
        {"Enter", [](QMessageBox* b) { QTest::keyClick(FocusOf(b), Qt::Key_Return); }},
        {"Escape", [](QMessageBox* b) { QTest::keyClick(FocusOf(b), Qt::Key_Escape); }},
        {"button", [](QMessageBox* b) { QTest::mouseClick(b->buttons()[0], Qt::LeftButton); }},
        {"close box", [](QMessageBox* b) { b->close(); }},
    };
    for (const auto& entry : ways) {
        SCOPED_TRACE(entry.first);
        const auto& way = entry.second;
        GameMessageBox box("Juste !", nullptr);
        bool acted = false;
        WhenModal([&](QWidget* modal) {
            // Proves that the widget found was this box, and that it was closed by `way` rather
            // than by something earlier.
            acted = modal == &box;
            way(&box);
        });
        // If the box ignores the input, this ends exec() with -42 after 3 seconds, which the next
        // line reports. With the box as context, the shot is dropped once the box is destroyed.
        QTimer::singleShot(3000, &box, [&] { box.done(-42); });
        EXPECT_NE(box.exec(), -42) << "the box stayed open";
        EXPECT_TRUE(acted);
    }
}

TEST(EndOfGameQuestion, HasTheQuestionIconAndTwoButtonsInOrder) {
    EndOfGameBox box("Fini !\nScore final : -40/20\nMaintenant que voulez-vous faire ?", nullptr);
    EXPECT_EQ(box.windowTitle(), "Confirmation");
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    // The ampersand marks the shortcut letter; the key test below presses A and R without Alt.
    EXPECT_EQ(box.Abandon->text(), "&Abandon");
    EXPECT_EQ(box.Retenter->text(), "&Retenter");
    box.show();
    // Lets the pending show and layout events run, so that the positions compared next are the
    // real ones.
    QApplication::processEvents();
    EXPECT_LT(box.Abandon->mapToGlobal(QPoint()).x(), box.Retenter->mapToGlobal(QPoint()).x());
    // hasFocus() needs an active window, which show() does not promise; focusWidget() tells which
    // button would get the focus.
    EXPECT_TRUE(box.Abandon->hasFocus() || box.focusWidget() == box.Abandon);
    box.hide();
}

// Each way of answering, from the keyboard or the window's close box.
TEST(EndOfGameQuestion, AnswersFromKeysAndTheCloseBox) {
    using game::EndChoice;
    struct Case {
        const char* name;
        std::function<void(EndOfGameBox*)> act;
        EndChoice expected;
    };
    const Case cases[] = {
        {"Enter quits at once",
         [](EndOfGameBox* b) { QTest::keyClick(FocusOf(b), Qt::Key_Return); }, EndChoice::Abandon},
        {"Space quits at once", [](EndOfGameBox* b) { QTest::keyClick(FocusOf(b), Qt::Key_Space); },
         EndChoice::Abandon},
        {"letter A", [](EndOfGameBox* b) { QTest::keyClick(FocusOf(b), Qt::Key_A); },
         EndChoice::Abandon},
        {"letter R", [](EndOfGameBox* b) { QTest::keyClick(FocusOf(b), Qt::Key_R); },
         EndChoice::Retenter},
        {"Tab then Enter",
         [](EndOfGameBox* b) {
             // Tab moves from Abandon to Retenter, and the second FocusOf then finds Retenter for
             // Enter.
             QTest::keyClick(FocusOf(b), Qt::Key_Tab);
             QTest::keyClick(FocusOf(b), Qt::Key_Return);
         },
         EndChoice::Retenter},
        {"close box counts as Retenter", [](EndOfGameBox* b) { b->close(); }, EndChoice::Retenter},
        {"Escape does nothing",
         [](EndOfGameBox* b) {
             QTest::keyClick(FocusOf(b), Qt::Key_Escape);
             QTest::qWait(50);
             // This check alone shows that Escape was ignored: the Retenter expected below comes
             // from the R that follows, and would not tell the two apart.
             EXPECT_TRUE(b->isVisible()) << "Escape closed the question";
             QTest::keyClick(FocusOf(b), Qt::Key_R);
         },
         EndChoice::Retenter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndOfGameBox box("Fini !", nullptr);
        WhenModal([&](QWidget*) { c.act(&box); });
        QTimer::singleShot(3000, &box, [&] { box.done(-42); });
        EXPECT_EQ(box.Ask(), c.expected);
    }
}

// The dialogs' controls stand where the design table puts them: no layout of
// Qt's moves or resizes them.
TEST(SpeedDialog, OffersFiveSpeedsUnderItsCaptionWithoutACloseBox) {
    namespace speed = game::design::speed;
    TForm2 form2;
    EXPECT_EQ(form2.windowTitle(), "Tambrelune");
    EXPECT_EQ(form2.size() + design::Frame, QSize(speed::OuterWidth, speed::OuterHeight));
    EXPECT_FALSE(form2.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form2.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(form2.RadioGroup1->title(), " Rapidité de la flèche : ");
    EXPECT_EQ(form2.RadioGroup1->geometry(), design::RectOf(speed::RadioGroup1.place));
    const char* texts[] = {"Très lente", "Lente", "Moyenne", "Rapide", "Très rapide"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(form2.Choices[i]->text(), QString::fromUtf8(texts[i]));
    EXPECT_EQ(form2.Button1->geometry(), design::RectOf(speed::Button1.place));
    EXPECT_EQ(QFontInfo(form2.RadioGroup1->font()).family(), "Comic Neue");
}

TEST(SpeedDialog, ReopensOnMoyenneAndEscapeDoesNotCloseIt) {
    TForm2 form2;
    // First showing: move down twice to "Très rapide", then Escape (nothing), then Enter.
    WhenModal([&](QWidget* modal) {
        EXPECT_TRUE(form2.Choices[2]->isChecked());
        QTest::keyClick(FocusOf(modal), Qt::Key_Down);
        QTest::keyClick(FocusOf(modal), Qt::Key_Down);
        QTest::keyClick(FocusOf(modal), Qt::Key_Escape);
        // Gives a wrongly accepted Escape time to take effect before the check.
        QTest::qWait(30);
        EXPECT_TRUE(form2.isVisible());
        QTest::keyClick(FocusOf(modal), Qt::Key_Return);
    });
    form2.ShowModal();
    EXPECT_EQ(form2.SpeedChoice, 4);
    // Every later showing starts again on "Moyenne": OK at once gives 2.
    for (int i = 0; i < 2; ++i) {
        // The first round follows a choice of 4 and the second a choice of 2.
        WhenModal([&](QWidget* modal) { QTest::keyClick(FocusOf(modal), Qt::Key_Return); });
        form2.ShowModal();
        EXPECT_EQ(form2.SpeedChoice, 2);
    }
}

// The player picks "Très lente" by keys in one game; the next showing selects
// "Moyenne" again but leaves the focus on "Très lente". From there an arrow key
// selects the choice it lands on (wrapping round), and Space the focused one.
TEST(SpeedDialog, ArrowKeysSelectAsTheyMoveOnALaterShowing) {
    // `choice` is what the key gives with the focus on 0 and the selection on 2. Down goes to 1,
    // Up wraps to 4, Space takes the focused 0, and Return keeps the selected 2.
    const struct {
        Qt::Key key;
        int choice;
    } cases[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 1}, {Qt::Key_Up, 4},
                 {Qt::Key_Left, 4}, {Qt::Key_Space, 0}, {Qt::Key_Return, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        // A new form for each key, because the focus left by one showing carries over to the next.
        TForm2 form2;
        WhenModal([&](QWidget* modal) {
            // From "Moyenne" (2), two steps up pass 1 and end on 0.
            QTest::keyClick(FocusOf(modal), Qt::Key_Up);
            QTest::keyClick(FocusOf(modal), Qt::Key_Up);
            QTest::keyClick(FocusOf(modal), Qt::Key_Return);
        });
        form2.ShowModal();
        // The second showing relies on the focus having been left on choice 0.
        ASSERT_EQ(form2.SpeedChoice, 0);
        WhenModal([&](QWidget* modal) {
            EXPECT_TRUE(form2.Choices[2]->isChecked());
            EXPECT_EQ(FocusOf(modal), form2.Choices[0]) << "the focus stays where it was left";
            QTest::keyClick(FocusOf(modal), c.key);
            QTest::keyClick(FocusOf(modal), Qt::Key_Return);
        });
        form2.ShowModal();
        EXPECT_EQ(form2.SpeedChoice, c.choice);
    }
}

TEST(SpeedDialog, ClosedByTheWindowSystemKeepsThePreviousChoice) {
    TForm2 form2;
    // Differs from the 2 that a showing selects, so storing the selection on close would be
    // noticed.
    form2.SpeedChoice = 3;
    WhenModal([&](QWidget*) { form2.close(); });
    form2.ShowModal();
    EXPECT_EQ(form2.SpeedChoice, 3);
}

TEST(WelcomeDialog, GreetsWithTheRulesAndOnlyOkClosesIt) {
    namespace welcome = game::design::welcome;
    TForm3 form3;
    EXPECT_EQ(form3.windowTitle(), "Tambrelune");
    EXPECT_EQ(form3.size() + design::Frame, QSize(welcome::OuterWidth, welcome::OuterHeight));
    EXPECT_EQ(form3.Label1->text(), "Bienvenue !");
    EXPECT_EQ(form3.Label5->text(),
              "Tu vas devoir viser la cible correspondant à la définition en bas à gauche ! ");
    EXPECT_TRUE(form3.Label5->wordWrap());
    EXPECT_EQ(form3.Label8->text(), "Pour lancer la flèche appuie sur la touche");
    EXPECT_EQ(form3.Label9->text(), "↑");
    EXPECT_TRUE(QFontInfo(form3.Label9->font()).bold());
    EXPECT_EQ(form3.BitBtn1->text(), "OK");
    EXPECT_FALSE(form3.BitBtn1->icon().isNull()) << "the green tick";
    EXPECT_EQ(form3.BitBtn1->geometry(), design::RectOf(welcome::BitBtn1.place));
    EXPECT_EQ(QFontInfo(form3.Label1->font()).family(), "Comic Neue");
    EXPECT_EQ(QFontInfo(form3.Label1->font()).pixelSize(), welcome::Label1.font.pixels);

    // Escape does nothing; Space on the focused OK closes it.
    WhenModal([&](QWidget* modal) {
        QTest::keyClick(FocusOf(modal), Qt::Key_Escape);
        QTest::qWait(30);
        EXPECT_TRUE(form3.isVisible());
        EXPECT_EQ(FocusOf(modal), form3.BitBtn1);
        QTest::keyClick(FocusOf(modal), Qt::Key_Space);
    });
    QTimer::singleShot(3000, &form3, [&] { form3.done(-42); });
    form3.ShowModal();
    EXPECT_NE(form3.result(), -42);
}

// Some window managers (kwin, openbox) let the player minimise any dialog.
// Before the main window shows, nothing of the game would be left on screen
// to bring it back: the dialog comes straight back. Over the main window, it
// is the window manager's to restore with its main window.
TEST(WelcomeDialog, MinimisedComesStraightBackOnlyWhenItStandsAlone) {
    struct Case {
        bool mainWindowShown;
        bool comesBack;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.mainWindowShown ? "over the main window" : "alone");
        QWidget main;
        if (c.mainWindowShown)
            main.show();
        TForm3 form3;
        form3.SetOwner(&main);
        bool cameBack = false;
        WhenModal([&](QWidget* modal) {
            modal->setWindowState(modal->windowState() | Qt::WindowMinimized);
            cameBack = QTest::qWaitFor([&] { return !modal->isMinimized(); }, 300);
            form3.done(0);
        });
        form3.ShowModal();
        EXPECT_EQ(cameBack, c.comesBack);
    }
}

// Qt places a window by its corners: at x 1.5 a corner between two device
// pixels makes the window one device pixel short (674 high instead of 675).
TEST(Design, WindowsAreCentredOnWholeDevicePixels) {
    // At 1.5 the whole device pixels fall on even logical values: 291 gives 436.5, so it moves to
    // 290 (435). Halfway cases go to the lower value, also below zero: -3 becomes -4. At 1.25 they
    // fall on multiples of 4, so 5 goes to 4 and 7 to 8. At 1.0 and 2.0 nothing moves.
    const struct {
        int logical;
        double ratio;
        int placed;
    } cases[] = {{291, 1.5, 290}, {290, 1.5, 290}, {-3, 1.5, -4}, {291, 1.0, 291},
                 {291, 2.0, 291}, {5, 1.25, 4},    {7, 1.25, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(design::OnDevicePixels(c.logical, c.ratio), c.placed)
            << c.logical << " at " << c.ratio;
}
