#pragma once

#include <cstdint>

struct _SDL_Joystick; // NOLINT(bugprone-reserved-identifier): SDL's own name

// The first joystick, read through SDL without its video part. A missing
// joystick, or SDL failing to start, simply reads as "not pushed".
class Joystick {
public:
    // How often, with no joystick open, SDL looks for one plugged in meanwhile.
    static constexpr std::uint64_t DetectionPeriodMs = 500;

    Joystick();
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // True while the first joystick is pushed up more than half its travel
    // (or its hat is pushed up). Opens a joystick plugged in meanwhile, within
    // DetectionPeriodMs; with none plugged in, costs a look at the clock.
    bool PushedUp();

private:
    bool OpenFirst();

    bool started_ = false;
    _SDL_Joystick* joystick_ = nullptr;
    std::uint64_t lastDetection_ = 0;
    bool detected_ = false;
};
