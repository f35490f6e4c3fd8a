/*
 * Runs one frame: the board is drawn first, the arrow over it, and the result presented.
 */
#include "Game.h"
#include "Geometry.h"

namespace game {

void GameTick(GameState& state, GameWindow& window) {
    if (!window.CanDraw()) {
        window.SetTimerEnabled(false);
        window.ShowMessage(text::CannotDraw);
        window.SetTimerEnabled(true);
        return;
    }
    window.DrawBoard(BoardForm::Tick);
    if (state.Launched == 0)
        AimStep(state, window);
    // When the flight step ends the tick, neither the arrow nor Present follows.
    if (state.Launched == 1 && FlightStep(state, window) == StepResult::EndTick)
        return;
    window.DrawArrow(RoundHalfEven(state.ArrowX), RoundHalfEven(state.ArrowY), state.Angle);
    window.Present();
    // Sampled last, so the flight starts on the next tick from the angle just drawn.
    if (window.LaunchActive() && state.Launched == 0)
        state.Launched = 1;
}

} // namespace game
