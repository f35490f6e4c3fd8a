/*
 * Checks the game's fixed texts and the two steps that drive it from question to question, NewGame
 * and incr. NewGame clears the score and question number, runs the dialogs and leaves the timer
 * off; incr then opens the next question and ends by turning the timer on. After question 4, incr
 * asks what to do instead, and either ends the application or runs NewGame and opens question 1 in
 * the same call. The order of the window's recorded ops is part of what is checked, so adding or
 * moving a window call in either function changes the expected lists.
 */
#include "FakeWindow.h"

#include <gtest/gtest.h>

using namespace game;

using Ops = std::vector<std::string>;

// Only 1 to 4 have an ordinal; other numbers give the text without one, its leading space kept.
TEST(Texts, AttemptTextWordsTheNextTry) {
    const std::pair<int, const char*> cases[] = {
        {1, "1er essai ..."}, {2, "2ème essai ..."}, {3, "3ème essai ..."}, {4, "4ème essai ..."},
        {0, " essai ..."},    {5, " essai ..."},     {-1, " essai ..."}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(AttemptText(n), expected) << n;
}

// The line break is a carriage return alone, not a newline, and a negative score is printed as it
// is.
TEST(Texts, ScoreLabelPutsTheScoreOnASecondLine) {
    EXPECT_EQ(ScoreLabelText(1, 0), "Question N°1\rScore : 0/20");
    EXPECT_EQ(ScoreLabelText(4, -13), "Question N°4\rScore : -13/20");
}

// nullopt tells the caller to leave the timer's interval alone, which NewGame does for a choice
// outside 0 to 4.
TEST(Texts, SpeedChoicesGiveTheirIntervalsAndOthersNone) {
    const std::pair<int, std::optional<int>> cases[] = {
        {0, 100}, {1, 50}, {2, 25}, {3, 10}, {4, 1}, {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [choice, interval] : cases)
        EXPECT_EQ(IntervalForSpeed(choice), interval) << choice;
}

// QuestionNo goes back to 0, not 1, because incr adds one when it opens the question. The timer is
// switched off again after the welcome dialog, before the speed dialog, and turning it on is left
// to incr.
TEST(NewGame, RunsItsStepsInOrderAndLeavesTheTimerOff) {
    GameState state;
    state.Score = 7;
    state.Attempts = 3;
    state.QuestionNo = 4;
    state.Angle = 17;
    state.AngleStep = -1;
    FakeWindow window(state);
    window.speedAnswers = {3};
    NewGame(state, window);
    EXPECT_EQ(window.ops,
              (Ops{"place2 596", "timer off", "welcome", "timer off", "speed", "interval 10"}));
    EXPECT_FALSE(window.timerEnabled);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.Attempts, 0);
    EXPECT_EQ(state.QuestionNo, 0);
    // The swing goes on where it was.
    EXPECT_EQ(state.Angle, 17);
    EXPECT_EQ(state.AngleStep, -1);
}

TEST(NewGame, SpeedChoiceOutsideTheTableLeavesTheInterval) {
    GameState state;
    FakeWindow window(state);
    window.speedAnswers = {7};
    NewGame(state, window);
    EXPECT_EQ(window.ops, (Ops{"place2 596", "timer off", "welcome", "timer off", "speed"}));
}

// A target's name and definition share an index, so both arrays must go through the same swaps.
TEST(NewGame, TargetsShuffleTogetherWithTheirDefinitions) {
    const GameState start;
    GameState state;
    FakeWindow window(state);
    window.clock = 123456;
    NewGame(state, window);
    for (int k = 0; k < 6; ++k) {
        int from = 0;
        // Finds where the name stood before the shuffle; the search ends because a shuffle only
        // reorders the starting names.
        while (start.TargetNames[from] != state.TargetNames[k])
            ++from;
        EXPECT_EQ(state.TargetDefinitions[k], start.TargetDefinitions[from]) << k;
    }
}

// The score carries over between questions while attempts and the launch are cleared. The label
// already shows the new number, and "timer on" comes after the message.
TEST(Incr, StartsTheNextQuestion) {
    GameState state;
    state.QuestionNo = 1;
    state.Score = -3;
    state.Attempts = 2;
    state.Launched = 1;
    FakeWindow window(state);
    incr(state, window);
    EXPECT_EQ(
        window.ops,
        (Ops{"label2 Question N°2\rScore : -3/20",
             "label1 Liste alphabétique des sujets traités dans un livre", "board start",
             "message Vise la liste alphabétique des sujets traités dans un livre !", "timer on"}));
    EXPECT_EQ(state.QuestionNo, 2);
    EXPECT_EQ(state.Attempts, 0);
    EXPECT_EQ(state.Launched, 0);
}

// Accented capitals keep their case: "ÉCRITS" becomes "Écrits" and "À" stays, while "Lire Zz"
// becomes "lire zz".
TEST(Incr, LowerCasesOnlyTheLettersAToZ) {
    GameState state;
    state.Definitions[1] = "ÉCRITS À Lire Zz";
    FakeWindow window(state);
    incr(state, window);
    EXPECT_EQ(window.ops[3], "message Vise la Écrits À lire zz !");
}

// The question number stays at 4 and neither a label nor the timer is touched after the answer.
TEST(Incr, AbandonAfterTheFourthQuestionEndsWithNothingMore) {
    GameState state;
    state.QuestionNo = 4;
    state.Score = -3;
    FakeWindow window(state);
    window.endAnswers = {EndChoice::Abandon};
    incr(state, window);
    EXPECT_EQ(window.ops,
              (Ops{"ask Fini !\nScore final : -3/20\nMaintenant que voulez-vous faire ?", "end"}));
    EXPECT_EQ(state.QuestionNo, 4);
}

TEST(Incr, RetenterRunsANewGameAndStartsQuestionOneAtOnce) {
    GameState state;
    state.QuestionNo = 4;
    state.Score = 20;
    state.Angle = -40;
    state.AngleStep = 1;
    FakeWindow window(state);
    window.endAnswers = {EndChoice::Retenter};
    incr(state, window);
    // The expected list is built after incr has run, so Definitions[1] is whatever definition
    // stands there once NewGame is done. The interval of 25 comes from choice 2, which the window
    // gives when no speed is scripted.
    EXPECT_EQ(
        window.ops,
        (Ops{"ask Fini !\nScore final : 20/20\nMaintenant que voulez-vous faire ?", "place2 596",
             "timer off", "welcome", "timer off", "speed", "interval 25",
             "label2 Question N°1\rScore : 0/20", "label1 " + state.Definitions[1], "board start",
             "message Vise la l" + state.Definitions[1].substr(1) + " !", "timer on"}));
    EXPECT_EQ(state.QuestionNo, 1);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.Angle, -40);
    EXPECT_EQ(state.AngleStep, 1);
}
