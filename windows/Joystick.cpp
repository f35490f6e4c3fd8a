#include "Joystick.h"

#include "MainWindow.h"

#include <SDL.h>

#include <dlfcn.h>

#include <type_traits>

namespace {

constexpr int VerticalAxis = 1;
constexpr double AxisTravel = 32768; // the axis runs from -32768 (up) to 32767
constexpr const char* SdlLibrary = "libSDL2-2.0.so.0";

} // namespace

// SDL's functions that read the joystick, from the library loaded at the
// first reading: loading it with the program would bring in its sound and
// video libraries too (a score of them, 2 MB), which the first windows wait
// for and never use.
struct Joystick::Sdl {
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_JoystickEventState) JoystickEventState = nullptr;
    decltype(&SDL_GetTicks64) GetTicks64 = nullptr;
    decltype(&SDL_JoystickUpdate) JoystickUpdate = nullptr;
    decltype(&SDL_NumJoysticks) NumJoysticks = nullptr;
    decltype(&SDL_JoystickOpen) JoystickOpen = nullptr;
    decltype(&SDL_JoystickClose) JoystickClose = nullptr;
    decltype(&SDL_JoystickGetAttached) JoystickGetAttached = nullptr;
    decltype(&SDL_JoystickNumAxes) JoystickNumAxes = nullptr;
    decltype(&SDL_JoystickGetAxis) JoystickGetAxis = nullptr;
    decltype(&SDL_JoystickNumHats) JoystickNumHats = nullptr;
    decltype(&SDL_JoystickGetHat) JoystickGetHat = nullptr;

    // False when the library or one of the functions is missing.
    bool Load() {
        // Never unloaded: SDL may keep threads of its own after its joystick
        // part stops.
        void* library = dlopen(SdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        const auto find = [library](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        return find(SetHint, "SDL_SetHint") && find(InitSubSystem, "SDL_InitSubSystem") &&
               find(QuitSubSystem, "SDL_QuitSubSystem") &&
               find(JoystickEventState, "SDL_JoystickEventState") &&
               find(GetTicks64, "SDL_GetTicks64") && find(JoystickUpdate, "SDL_JoystickUpdate") &&
               find(NumJoysticks, "SDL_NumJoysticks") && find(JoystickOpen, "SDL_JoystickOpen") &&
               find(JoystickClose, "SDL_JoystickClose") &&
               find(JoystickGetAttached, "SDL_JoystickGetAttached") &&
               find(JoystickNumAxes, "SDL_JoystickNumAxes") &&
               find(JoystickGetAxis, "SDL_JoystickGetAxis") &&
               find(JoystickNumHats, "SDL_JoystickNumHats") &&
               find(JoystickGetHat, "SDL_JoystickGetHat");
    }
};

Joystick::Joystick() = default;

bool Joystick::Start() {
    auto sdl = std::make_unique<Sdl>();
    if (!sdl->Load())
        return false;
    sdl_ = std::move(sdl);
    // No video and no signal handlers: Qt owns the window, the program owns
    // SIGINT and SIGTERM. The joystick is read whatever window has the focus;
    // the caller decides when its state counts.
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl_->SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started_ = sdl_->InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // The state is read directly and nothing reads SDL's event queue: queued
    // joystick events would only pile up there until it is full.
    if (started_)
        sdl_->JoystickEventState(SDL_IGNORE);
    return started_;
}

Joystick::~Joystick() {
    if (joystick_)
        sdl_->JoystickClose(joystick_);
    if (started_)
        sdl_->QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool Joystick::OpenFirst() {
    // A full update runs every driver's device detection (udev, inotify, the
    // HID devices): a system call or more each time. Without a joystick it
    // runs only now and then, so that an idle tick costs next to nothing.
    const std::uint64_t now = sdl_->GetTicks64();
    if (!detected_ || now - lastDetection_ >= DetectionPeriodMs) {
        detected_ = true;
        lastDetection_ = now;
        sdl_->JoystickUpdate();
        if (sdl_->NumJoysticks() > 0)
            joystick_ = sdl_->JoystickOpen(0);
    }
    return joystick_ != nullptr;
}

bool Joystick::PushedUp() {
    // SDL starts at the first reading, in the first tick, not while the
    // program starts: its drivers look through the system's devices, which
    // no window of the first ones needs.
    if (!tried_) {
        tried_ = true;
        Start();
    }
    if (!started_)
        return false;
    if (!joystick_ && !OpenFirst())
        return false;
    sdl_->JoystickUpdate(); // reads the open joystick, and notices it unplugged
    if (!sdl_->JoystickGetAttached(joystick_)) {
        sdl_->JoystickClose(joystick_);
        joystick_ = nullptr;
        detected_ = false; // another one may still be plugged in: look at once
        return false;
    }
    if (sdl_->JoystickNumAxes(joystick_) > VerticalAxis &&
        game::StickPushedUp(sdl_->JoystickGetAxis(joystick_, VerticalAxis) / AxisTravel))
        return true;
    return sdl_->JoystickNumHats(joystick_) > 0 &&
           (sdl_->JoystickGetHat(joystick_, 0) & SDL_HAT_UP);
}
