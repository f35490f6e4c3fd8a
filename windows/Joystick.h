#pragma once

#include <cstdint>
#include <memory>

struct _SDL_Joystick; // NOLINT(bugprone-reserved-identifier): SDL's own name

// The first joystick, read through SDL without its video part, which starts
// at the first reading. A missing joystick, or SDL failing to start, simply
// reads as "not pushed".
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
    struct Sdl;

    bool Start();
    bool OpenFirst();

    std::unique_ptr<Sdl> sdl_; // loaded at the first reading
    bool tried_ = false;       // SDL is started once, at the first reading
    bool started_ = false;
    _SDL_Joystick* joystick_ = nullptr;
    std::uint64_t lastDetection_ = 0;
    bool detected_ = false;
};
