/*
 * Moves the arrow tick by tick, first swinging it while it aims, then flying it until its tip
 * leaves the window or sticks in a disc. Settling a try stops the timer before any message shows,
 * then changes the score or the count of tries. The timer starts again either here, for another
 * try at the same question, or in incr, which goes on to the next one.
 */
#include "Game.h"
#include "Geometry.h"

#include <cmath>

namespace game {

namespace {

constexpr int QuarterTurn = 64;
constexpr double FlightStepPixels = 8.0;
constexpr double TipDistance = 144.0; // half the arrow picture's length
constexpr int AimingHeightAboveBottom = 200;
constexpr int StickOdds = 9; // an arrow deep inside a disc sticks one tick in nine

// Attempts already counts the failed try here, hence the + 1 to announce the next one. Once the
// tries are used up, incr has changed the question, and EndTick keeps the rest of the tick from
// acting on it.
StepResult AfterFailedTry(GameState& state, GameWindow& window, const char* message) {
    if (state.Attempts == QuestionCount) {
        window.ShowMessage(text::LastTry);
        incr(state, window);
        return StepResult::EndTick;
    }
    window.ShowMessage(message + AttemptText(state.Attempts + 1));
    state.Launched = 0;
    window.SetTimerEnabled(true);
    return StepResult::Continue;
}

StepResult SettleOut(GameState& state, GameWindow& window) {
    window.SetTimerEnabled(false);
    ++state.Attempts;
    return AfterFailedTry(state, window, text::Out);
}

void SettleRight(GameState& state, GameWindow& window) {
    window.SetTimerEnabled(false);
    window.ShowMessage(text::Right);
    // Attempts holds only the failed tries before this one: a hit at the first try earns 5, at the
    // second 4.
    state.Score += 5 - state.Attempts;
    incr(state, window);
}

StepResult SettleWrong(GameState& state, GameWindow& window) {
    window.SetTimerEnabled(false);
    ++state.Attempts;
    // Attempts is raised first, so the first wrong disc costs 4 points and the second 3.
    state.Score -= 5 - state.Attempts;
    window.SetScoreLabel(ScoreLabelText(state.QuestionNo, state.Score));
    return AfterFailedTry(state, window, text::Wrong);
}

} // namespace

void AimStep(GameState& state, const GameWindow& window) {
    state.Angle += state.AngleStep;
    // The limits are tested by equality, so Angle has to start between them and move by one a
    // tick.
    if (state.Angle == AngleLimit)
        state.AngleStep = -1;
    if (state.Angle == -AngleLimit)
        state.AngleStep = 1;
    state.ArrowX = window.OuterWidth() * 0.5;
    state.ArrowY = window.OuterHeight() - AimingHeightAboveBottom;
}

Point AimingCentre(const GameWindow& window) {
    return {RoundHalfEven(window.OuterWidth() * 0.5),
            RoundHalfEven(window.OuterHeight() - AimingHeightAboveBottom)};
}

StepResult FlightStep(GameState& state, GameWindow& window) {
    const double stepX = CosAngle(state.Angle + QuarterTurn) * FlightStepPixels;
    const double stepY = SinAngle(state.Angle + QuarterTurn) * FlightStepPixels;
    const double tipDx = SinAngle(state.Angle) * TipDistance;
    const double tipDy = CosAngle(-state.Angle) * TipDistance;

    state.ArrowX -= stepX;
    state.ArrowY -= stepY;
    const double tipX = tipDx + state.ArrowX;
    const double tipY = state.ArrowY - tipDy;
    // Where the tip would be one tick later; the state itself moves only one step.
    const double nextX = (state.ArrowX - stepX) + tipDx;
    const double nextY = (state.ArrowY - stepY) - tipDy;

    if (tipX < 1 || tipX > window.OuterWidth() || tipY < 1) {
        if (SettleOut(state, window) == StepResult::EndTick)
            return StepResult::EndTick;
    }

    for (int k = 1; k <= TargetCount; ++k) {
        const BoardGeometry board(window.ClientWidth());
        const double r = board.Radius();
        const double cx = board.CentreX(k);
        const double cy = board.CentreY();
        const bool inTip = r > std::hypot(tipX - cx, tipY - cy);
        if (!inTip)
            continue;
        const bool inNext = r > std::hypot(nextX - cx, nextY - cy);
        // A tip about to leave the disc sticks now, so an arrow cannot cross one unsettled. Deeper
        // inside, chance decides at each tick.
        const bool hit = !inNext || state.Random.Below(StickOdds) == 0;
        if (!hit)
            continue;
        // Discs count from 1 in the geometry but from 0 in TargetDefinitions.
        if (state.TargetDefinitions[k - 1] == state.Definitions[state.QuestionNo]) {
            SettleRight(state, window);
        } else if (SettleWrong(state, window) == StepResult::EndTick) {
            return StepResult::EndTick;
        }
        // The arrow has stuck and its flight is settled. The other discs cannot
        // hold the tip, unless the window was resized while the message was up:
        // the same arrow must not be settled twice.
        break;
    }
    return StepResult::Continue;
}

} // namespace game
