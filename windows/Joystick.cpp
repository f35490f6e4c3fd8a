#include "Joystick.h"

#include "MainWindow.h"

#include <SDL.h>

namespace {

constexpr int VerticalAxis = 1;
constexpr double AxisTravel = 32768; // the axis runs from -32768 (up) to 32767

} // namespace

Joystick::Joystick() {
    // No video and no signal handlers: Qt owns the window, the program owns
    // SIGINT and SIGTERM. The joystick is read whatever window has the focus;
    // the caller decides when its state counts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // The state is read directly and nothing reads SDL's event queue: queued
    // joystick events would only pile up there until it is full.
    if (started_)
        SDL_JoystickEventState(SDL_IGNORE);
}

Joystick::~Joystick() {
    if (joystick_)
        SDL_JoystickClose(joystick_);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool Joystick::OpenFirst() {
    // A full update runs every driver's device detection (udev, inotify, the
    // HID devices): a system call or more each time. Without a joystick it
    // runs only now and then, so that an idle tick costs next to nothing.
    const std::uint64_t now = SDL_GetTicks64();
    if (!detected_ || now - lastDetection_ >= DetectionPeriodMs) {
        detected_ = true;
        lastDetection_ = now;
        SDL_JoystickUpdate();
        if (SDL_NumJoysticks() > 0)
            joystick_ = SDL_JoystickOpen(0);
    }
    return joystick_ != nullptr;
}

bool Joystick::PushedUp() {
    if (!started_)
        return false;
    if (!joystick_ && !OpenFirst())
        return false;
    SDL_JoystickUpdate(); // reads the open joystick, and notices it unplugged
    if (!SDL_JoystickGetAttached(joystick_)) {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        detected_ = false; // another one may still be plugged in: look at once
        return false;
    }
    if (SDL_JoystickNumAxes(joystick_) > VerticalAxis &&
        game::StickPushedUp(SDL_JoystickGetAxis(joystick_, VerticalAxis) / AxisTravel))
        return true;
    return SDL_JoystickNumHats(joystick_) > 0 && (SDL_JoystickGetHat(joystick_, 0) & SDL_HAT_UP);
}
