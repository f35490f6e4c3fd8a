#pragma once

#include "GameState.h"
#include "GameWindow.h"
#include "Texts.h"

#include <optional>
#include <string>

namespace game {

// Whether the rest of a tick runs after a step.
enum class StepResult { Continue, EndTick };

// The frame timer's interval for a speed choice, or nothing for a choice
// outside 0..4 (the interval then stays as it was).
std::optional<int> IntervalForSpeed(int speedChoice);

// "1er", "2ème", "3ème", "4ème" (or nothing) followed by " essai ...".
std::string AttemptText(int n);

// The score label: question number, a carriage return, then the score.
std::string ScoreLabelText(int questionNo, int score);

// Starts a new game: shuffles the deck and the targets, resets the score and
// shows the welcome and speed dialogs. The first question is left to incr.
void NewGame(GameState& state, GameWindow& window);

// Moves to the next question, or asks whether to play again after the fourth.
void incr(GameState& state, GameWindow& window);

// One aiming tick: the arrow swings one step about the bottom of the board.
void AimStep(GameState& state, const GameWindow& window);

// The point the aiming arrow swings about, in the window's client
// coordinates, as it is drawn (rounded as a tick rounds it).
struct Point {
    int x;
    int y;
};
Point AimingCentre(const GameWindow& window);

// One flight tick: the arrow advances 8 pixels, then goes out, sticks or flies on.
StepResult FlightStep(GameState& state, GameWindow& window);

// One frame: draw, aim or fly, settle, present, then sample the launch input.
void GameTick(GameState& state, GameWindow& window);

} // namespace game
