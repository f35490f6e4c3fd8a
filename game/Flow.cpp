/*
 * Runs the game from question to question: NewGame shuffles and resets, then asks for the speed,
 * and incr puts the next question or, after the last, offers a new game. NewGame leaves QuestionNo
 * at 0 and the timer off; the step to question 1 and the restart of the timer belong to incr.
 */
#include "DesignData.h"
#include "Game.h"

#include <utility>

namespace game {

namespace {

constexpr int ShuffleSwaps = 31;

std::string LowerAsciiLetters(std::string s) {
    // Only A to Z: accented letters stay as they are (and UTF-8 bytes are safe).
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

} // namespace

std::optional<int> IntervalForSpeed(int speedChoice) {
    // Milliseconds between ticks, slowest first: choice 2 gives 25. A choice outside the table
    // gives nullopt, and NewGame then leaves the interval as it was.
    static constexpr int intervals[] = {100, 50, 25, 10, 1};
    if (speedChoice < 0 || speedChoice > 4)
        return std::nullopt;
    return intervals[speedChoice];
}

std::string AttemptText(int n) {
    std::string ordinal;
    switch (n) {
    case 1:
        ordinal = "1er";
        break;
    case 2:
    case 3:
    case 4:
        ordinal = std::to_string(n) + "ème";
        break;
    default:
        break;
    }
    return ordinal + " essai ...";
}

std::string ScoreLabelText(int questionNo, int score) {
    return "Question N°" + std::to_string(questionNo) + "\rScore : " + std::to_string(score) +
           "/20";
}

void NewGame(GameState& state, GameWindow& window) {
    state.Attempts = 0;
    for (int i = 0; i < ShuffleSwaps; ++i) {
        const auto a = state.Random.Below(QuestionCount);
        const auto b = state.Random.Below(QuestionCount);
        // Definitions are used from index 1, matching QuestionNo, so the draw is shifted by one
        // and entry 0 stays put.
        std::swap(state.Definitions[a + 1], state.Definitions[b + 1]);
    }
    window.PlaceScoreLabel(window.OuterWidth() - design::ScoreLabelFromRightAtNewGame);
    state.Random.ReseedFromClock(window.MillisecondsOfDayUtc());
    state.QuestionNo = 0;
    window.SetTimerEnabled(false);
    state.Score = 0;
    for (int i = 0; i < ShuffleSwaps; ++i) {
        const auto a = state.Random.Below(TargetCount);
        const auto b = state.Random.Below(TargetCount);
        std::swap(state.TargetNames[a], state.TargetNames[b]);
        // Swapped with the same indices as the names, so each name keeps its own definition.
        std::swap(state.TargetDefinitions[a], state.TargetDefinitions[b]);
    }
    window.ShowWelcomeDialog();
    window.SetTimerEnabled(false);
    if (const auto interval = IntervalForSpeed(window.ShowSpeedDialog()))
        window.SetTimerInterval(*interval);
}

void incr(GameState& state, GameWindow& window) {
    state.Attempts = 0;
    if (state.QuestionNo == QuestionCount) {
        const std::string question = "Fini !\nScore final : " + std::to_string(state.Score) +
                                     "/20\nMaintenant que voulez-vous faire ?";
        if (window.AskEndOfGame(question) == EndChoice::Abandon) {
            window.EndApplication();
            // Leaves before the timer is enabled or another question is put.
            return;
        }
        // Sets QuestionNo back to 0, which the increment below turns into question 1.
        NewGame(state, window);
    }
    ++state.QuestionNo;
    window.SetScoreLabel(ScoreLabelText(state.QuestionNo, state.Score));
    state.Launched = 0;
    const std::string& definition = state.Definitions[state.QuestionNo];
    window.SetDefinitionLabel(definition);
    window.DrawBoard(BoardForm::QuestionStart);
    window.ShowMessage("Vise la " + LowerAsciiLetters(definition) + " !");
    // Comes last, after the player has closed the message and Launched is cleared.
    window.SetTimerEnabled(true);
}

} // namespace game
