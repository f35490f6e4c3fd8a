#pragma once

struct _SDL_Joystick; // NOLINT(bugprone-reserved-identifier): SDL's own name

// The first joystick, read through SDL without its video part. A missing
// joystick, or SDL failing to start, simply reads as "not pushed".
class Joystick {
public:
    Joystick();
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // True while the first joystick is pushed up more than half its travel
    // (or its hat is pushed up). Opens a joystick plugged in meanwhile.
    bool PushedUp();

private:
    bool started_ = false;
    _SDL_Joystick* joystick_ = nullptr;
};
