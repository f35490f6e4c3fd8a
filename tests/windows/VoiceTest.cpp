#include "Session.h"

#include "Game.h"
#include "LaunchInput.h"
#include "Spoken.h"
#include "Voice.h"

#include <QKeyEvent>
#include <QLabel>

#include <memory>

namespace {

using Log = std::vector<std::string>;

// Writes down what the main window asks its voice to say, in one log with the
// boxes the player sees.
class RecordingVoice final : public Voice {
public:
    explicit RecordingVoice(Log& log)
        : log_(log) {}
    void Say(const std::string& sentence) override { log_.push_back("say " + sentence); }
    void Stop() override { log_.emplace_back("hush"); }

private:
    Log& log_;
};

void PressL(TForm1& form, bool repeat = false) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"), repeat);
    QApplication::sendEvent(Session::FocusOf(&form), &press);
}

struct AskCase {
    const char* name;
    // What the player does once the first question's box is answered.
    std::function<void(TForm1&)> ask;
    bool speaks;
};

} // namespace

// Once the first question is up, the player asks for the voice (or not), then
// launches the arrow out of the board: the definition is said, then the box
// that follows as it opens, hushed as it closes. Without asking, nothing is
// ever said. L is no launch key: the arrow still aims after it.
TEST(Voice, AskingSaysTheDefinitionThenEachBoxInTurn) {
    const AskCase cases[] = {
        {"nothing asked", [](TForm1&) {}, false},
        {"L", [](TForm1& form) { PressL(form); }, true},
        {"a click on the definition",
         [](TForm1& form) { QTest::mouseClick(form.Label1, Qt::LeftButton); }, true},
        // A key held down repeats: the definition is said once.
        {"L held down",
         [](TForm1& form) {
             PressL(form);
             PressL(form, true);
             PressL(form, true);
         },
         true},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        Log log;
        session.form1.UseVoice(std::make_unique<RecordingVoice>(log));
        session.onModal = [&](QWidget* modal, const std::string& what) {
            log.push_back("box " + what);
            session.Answer(modal);
        };
        bool asked = false;
        bool launched = false;
        std::size_t boxesAtLaunch = 0;
        session.onPlay = [&] {
            if (!session.form1.isActiveWindow())
                return;
            if (!asked) {
                asked = true;
                c.ask(session.form1);
                EXPECT_FALSE(session.form1.DXInput1->KeyHeld());
            }
            if (!launched) {
                launched = session.LaunchOut();
                boxesAtLaunch = session.seen.size();
            } else if (session.seen.size() > boxesAtLaunch) {
                session.Quit();
            }
        };
        EXPECT_EQ(session.Run(20000), 0);

        const game::GameState& s = session.State();
        const std::string question = "Vise la liste des écrits publiés sur le même sujet !";
        const std::string out = std::string(game::text::Out) + game::AttemptText(2);
        Log expected{"box welcome", "box speed", "box message " + question};
        if (c.speaks)
            expected.insert(expected.end(), {"say " + game::SpokenText(s.Definitions[1]),
                                             "say " + game::SpokenText(out)});
        expected.push_back("box message " + out);
        if (c.speaks)
            expected.emplace_back("hush");
        EXPECT_EQ(log, expected);
    }
}

// Asked at the first question, the voice says every box of a whole game in
// turn, each as it opens, the end-of-game question too, and hushes each as it
// closes.
TEST(Voice, AWholeGameIsSaidBoxByBox) {
    Session session;
    session.speed = 4; // Très rapide: the arrow reaches each target soonest
    Log log;
    session.form1.UseVoice(std::make_unique<RecordingVoice>(log));
    session.onModal = [&](QWidget* modal, const std::string& what) {
        if (session.State().QuestionNo > 0)
            log.push_back("box " + what);
        session.Answer(modal);
    };
    bool asked = false;
    session.onPlay = [&] {
        if (!asked && session.form1.isActiveWindow()) {
            asked = true;
            PressL(session.form1);
        }
        if (asked)
            session.LaunchInto(true);
    };
    EXPECT_EQ(session.Run(), 0);

    const game::GameState& s = session.State();
    Log expected{"box message Vise la liste des écrits publiés sur le même sujet !",
                 "say " + game::SpokenText(s.Definitions[1])};
    const auto said = [&](const std::string& kind, const std::string& shown) {
        expected.insert(expected.end(),
                        {"say " + game::SpokenText(shown), "box " + kind + " " + shown, "hush"});
    };
    for (int q = 1; q <= game::QuestionCount; ++q) {
        said("message", game::text::Right);
        if (q < game::QuestionCount) {
            std::string next = s.Definitions[q + 1];
            next[0] = 'l';
            said("message", "Vise la " + next + " !");
        }
    }
    said("ask", "Fini !\nScore final : 20/20\nMaintenant que voulez-vous faire ?");
    EXPECT_EQ(log, expected);
}
