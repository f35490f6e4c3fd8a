#include "MainWindow.h"
#include "Spoken.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace game;

using Ops = std::vector<std::string>;

namespace {

// A front end that records what the main window tells it to show, drawing
// and ticks aside, and answers every box and dialog with OK.
class RecordingFrontEnd : public MainWindow {
public:
    Ops ops;
    std::string description;
    int clientWidth = design::ClientWidth;
    bool surfaceCanBeHad = true;
    int speedAnswer = 2;
    std::uint32_t clock = 45296789;
    std::function<void()> duringWelcome = [] {};

    void PlaceScoreLabel(int left) override { ops.push_back("score at " + std::to_string(left)); }
    void SetTimerInterval(int ms) override { ops.push_back("interval " + std::to_string(ms)); }
    bool CanDraw() override { return true; }
    void DrawArrow(int, int, int) override {}
    void Present() override {}
    bool LaunchActive() override { return false; }
    int ClientWidth() const override { return clientWidth; }
    std::uint32_t MillisecondsOfDayUtc() const override { return clock; }

protected:
    int ClientHeight() const override { return design::ClientHeight; }
    void ShowWindow() override { ops.emplace_back("show window"); }
    void ShowMessageBox(const std::string& text) override { ops.push_back("message " + text); }
    EndChoice AskEndOfGameBox(const std::string& text) override {
        ops.push_back("ask " + text);
        return EndChoice::Retenter;
    }
    void ShowWelcome() override {
        ops.emplace_back("welcome");
        duringWelcome();
    }
    int ShowSpeed() override {
        ops.emplace_back("speed");
        return speedAnswer;
    }
    void ShowDefinition(const std::string& text) override { ops.push_back("definition " + text); }
    void ShowScore(const std::string& text) override { ops.push_back("score " + text); }
    void DescribeBoard(const std::string& text) override { description = text; }
    void PlaceSpeedButton(int left) override { ops.push_back("button at " + std::to_string(left)); }
    void EnableTimer(bool enabled) override {
        ops.emplace_back(enabled ? "timer on" : "timer off");
    }
    void PaintBoard(BoardForm form) override {
        if (form == BoardForm::QuestionStart)
            ops.emplace_back("board start");
    }
    bool CreateSurface() override {
        ops.emplace_back("surface");
        return surfaceCanBeHad;
    }
    void ClearSurface() override { ops.emplace_back("black"); }
    void Quit() override { ops.emplace_back("quit"); }
    void Speak(const std::string& sentence) override { ops.push_back("say " + sentence); }
    void StopSpeaking() override { ops.emplace_back("hush"); }
};

const std::string FirstDefinition = "Liste des écrits publiés sur le même sujet";
const std::string FirstMessage = "message Vise la liste des écrits publiés sur le même sujet !";

bool Has(const Ops& ops, const std::string& op) {
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

} // namespace

TEST(BoardDescription, SaysTheDefinitionThenTheTargetsFromLeftToRight) {
    const GameState start;
    EXPECT_EQ(BoardDescription(FirstDefinition, start.TargetNames),
              "Définition : Liste des écrits publiés sur le même sujet. Cibles de gauche à "
              "droite : Bibliographie, Index, Glossaire, Lexique, Sommaire, Table des matières.");
}

// The dialogs come alone, before the window; the surface comes once the
// window shows; the first question's message shows the question-start board,
// and the surface is black when it has been answered.
TEST(MainWindow, StartUpAsThePlayerSeesIt) {
    RecordingFrontEnd window;
    window.Start();
    window.InitializeSurface();
    EXPECT_EQ(window.ops, (Ops{"score at 596", "timer off", "welcome", "timer off", "speed",
                               "interval 25", "show window", "surface",
                               "score Question N°1\nScore : 0/20", "definition " + FirstDefinition,
                               "board start", FirstMessage, "timer on", "black"}));
    EXPECT_EQ(window.description, BoardDescription(FirstDefinition, window.State().TargetNames));
}

TEST(MainWindow, ASurfaceThatCannotBeHadIsSaidAndNoQuestionStarts) {
    RecordingFrontEnd window;
    window.surfaceCanBeHad = false;
    window.Start();
    window.ops.clear();
    window.InitializeSurface();
    EXPECT_EQ(window.ops,
              (Ops{"surface", "message Erreur ! je ne peux pas créer la surface de dessin !"}));
    EXPECT_EQ(window.State().QuestionNo, 0);
}

// The game ended while a dialog was up (the program was told to stop): no
// further box, dialog or question shows, and the timer never runs again.
TEST(MainWindow, OnceEndedNothingMoreShowsAndTheTimerStaysOff) {
    RecordingFrontEnd window;
    window.duringWelcome = [&] { window.EndApplication(); };
    window.Start();
    window.InitializeSurface();
    EXPECT_EQ(window.AskEndOfGame("Fini !"), EndChoice::Abandon);
    window.ShowMessage("Juste !");
    window.ShowWelcomeDialog();
    window.SetTimerEnabled(true);
    window.Button1Click();
    EXPECT_TRUE(window.Ended());
    for (const char* shown :
         {"speed", "show window", "surface", "message Juste !", "ask Fini !", "timer on"})
        EXPECT_FALSE(Has(window.ops, shown)) << shown;
    EXPECT_EQ(std::count(window.ops.begin(), window.ops.end(), "welcome"), 1);
    EXPECT_TRUE(Has(window.ops, "quit"));
}

// Activation and every resize place the score label and the button from the
// window's outer width; a new game puts the score label further right.
TEST(MainWindow, ThePanelKeepsItsDistanceFromTheRightEdge) {
    struct Case {
        int clientWidth, scoreLabel, button, scoreLabelAtNewGame;
    };
    const Case cases[] = {{688, 526, 346, 596}, {1376, 1214, 1034, 1284}, {100, -62, -242, 8}};
    for (const Case& c : cases) {
        RecordingFrontEnd window;
        window.clientWidth = c.clientWidth;
        window.FormResize();
        window.FormShow();
        EXPECT_EQ(window.ops[0], "score at " + std::to_string(c.scoreLabel)) << c.clientWidth;
        EXPECT_EQ(window.ops[1], "button at " + std::to_string(c.button)) << c.clientWidth;
        EXPECT_EQ(window.ops[2], "score at " + std::to_string(c.scoreLabelAtNewGame))
            << c.clientWidth;
    }
}

TEST(MainWindow, ChangingTheSpeedStopsTheTimerWhileTheDialogIsUp) {
    const std::pair<int, Ops> cases[] = {
        {3, {"timer off", "speed", "interval 10", "timer on"}},
        {4, {"timer off", "speed", "interval 1", "timer on"}},
        {7, {"timer off", "speed", "timer on"}}, // outside the table: the interval stays
    };
    for (const auto& [choice, expected] : cases) {
        RecordingFrontEnd window;
        window.speedAnswer = choice;
        window.Button1Click();
        EXPECT_EQ(window.ops, expected) << "choice " << choice;
    }
}

// The board's description follows the targets: a new game moves them, and
// the next question-start board says so.
TEST(MainWindow, TheDescriptionFollowsTheTargetsToTheNextGame) {
    RecordingFrontEnd window;
    window.Start();
    window.InitializeSurface();
    const std::string first = window.description;
    window.clock = 1234567;
    window.FormShow();
    window.DrawBoard(BoardForm::QuestionStart);
    EXPECT_NE(window.description, first);
    EXPECT_EQ(window.description, BoardDescription(FirstDefinition, window.State().TargetNames));
}

// The voice stays silent until the player asks (L, or a click on the
// definition); from then on each box is said as it opens and hushed when it
// closes, and a new sentence replaces the one being said.
TEST(MainWindow, TheVoiceSpeaksOnlyOnceAskedAndEachBoxInTurn) {
    RecordingFrontEnd window;
    window.Start();
    window.InitializeSurface();
    window.ShowMessage("Juste !");
    EXPECT_FALSE(Has(window.ops, "hush"));
    window.ops.clear();

    window.ReadAloud();
    window.ShowMessage(std::string(text::Wrong) + AttemptText(2));
    window.AskEndOfGame("Fini !\nScore final : -3/20\nMaintenant que voulez-vous faire ?");
    window.ReadAloud();
    const std::string saidEnd =
        "say Fini ! Score final : moins trois sur vingt. Maintenant que voulez-vous faire ?";
    EXPECT_EQ(window.ops,
              (Ops{"say " + FirstDefinition, "say Faux ! deuxième essai",
                   "message Faux !\n2ème essai ...", "hush", saidEnd,
                   "ask Fini !\nScore final : -3/20\nMaintenant que voulez-vous faire ?", "hush",
                   "say " + FirstDefinition}));

    // The page's speaker control turns it off again, mid-sentence.
    window.ops.clear();
    window.SetVoice(false);
    window.ShowMessage("Juste !");
    EXPECT_EQ(window.ops, (Ops{"hush", "message Juste !"}));
}

// A set that asks for the voice has it from the start, the welcome and the
// speed dialogs said too; the player's own asking does not say them.
TEST(MainWindow, ASetThatAsksForTheVoiceSaysTheDialogsToo) {
    for (const bool voice : {true, false}) {
        RecordingFrontEnd window;
        TeacherSet set;
        set.Names = window.State().TargetNames;
        set.Definitions = window.State().TargetDefinitions;
        std::copy(window.State().Definitions.begin() + 1, window.State().Definitions.end(),
                  set.Questions.begin());
        set.Voice = voice;
        window.UseSet(set);
        if (!voice)
            window.ReadAloud();
        window.ops.clear();
        window.FormShow();
        EXPECT_EQ(Has(window.ops, "say " + SpokenWelcome()), voice);
        EXPECT_EQ(Has(window.ops, "say " + SpokenSpeedQuestion()), voice);
        EXPECT_TRUE(window.VoiceOn());
    }
}

// More than half the travel up launches: on the desktop's joystick axis
// (-32768 up to 32767) the edge is -16384; in the page's, -0.5.
TEST(LaunchStick, CountsWhenPushedUpMoreThanHalfItsTravel) {
    const std::pair<double, bool> cases[] = {
        {-0.5, false}, {-16385 / 32768.0, true}, {-0.5001, true}, {-1.0, true}, {0.0, false},
        {0.9, false},  {-0.4999, false}};
    for (const auto& [vertical, pushed] : cases)
        EXPECT_EQ(StickPushedUp(vertical), pushed) << vertical;
}
