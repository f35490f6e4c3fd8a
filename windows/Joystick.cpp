#include "Joystick.h"

#include <SDL.h>

namespace {

constexpr int VerticalAxis = 1;
constexpr Sint16 HalfTravelUp = -16384; // the axis runs from -32768 (up) to 32767

} // namespace

Joystick::Joystick() {
    // No video and no signal handlers: Qt owns the window, the program owns
    // SIGINT and SIGTERM. The joystick is read whatever window has the focus;
    // the caller decides when its state counts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

Joystick::~Joystick() {
    if (joystick_)
        SDL_JoystickClose(joystick_);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool Joystick::PushedUp() {
    if (!started_)
        return false;
    SDL_JoystickUpdate(); // also notices joysticks plugged in or out
    if (joystick_ && !SDL_JoystickGetAttached(joystick_)) {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }
    if (!joystick_ && SDL_NumJoysticks() > 0) {
        joystick_ = SDL_JoystickOpen(0);
        if (joystick_)
            SDL_JoystickUpdate();
    }
    if (!joystick_)
        return false;
    if (SDL_JoystickNumAxes(joystick_) > VerticalAxis &&
        SDL_JoystickGetAxis(joystick_, VerticalAxis) < HalfTravelUp)
        return true;
    return SDL_JoystickNumHats(joystick_) > 0 && (SDL_JoystickGetHat(joystick_, 0) & SDL_HAT_UP);
}
