#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QWidget;

// What the game's windows ask of the window system beyond what Qt offers.
// Each window system answers in its own folder (x11/, wayland/); elsewhere
// fallback/ answers "don't know" and does nothing.
namespace platform {

// Whether the window system can say which program holds the keyboard focus
// (X11), where Qt calls a window active before the focus is given.
bool TellsWhoHasFocus();

// Whether the keyboard focus is on a window of another program: not one of
// the game's windows, and not nowhere (as in the moment after a box closes,
// before the window manager hands the focus on). False when unknown.
bool AnotherProgramHasFocus();

// Which of the given native key codes are held down right now; empty when
// unknown.
std::vector<bool> KeysDown(const std::vector<int>& keyCodes);

// Asks the window manager for a title bar with the caption only: no system
// menu, no minimise, maximise or close box.
void AskForCaptionOnly(QWidget* window);

// Where the toolkit draws the title bars, with buttons the game's windows must
// not have (Wayland): the game's own bar, its caption and a close box only
// when asked. Call once the window's content exists.
void DressTitleBar(QWidget* window, bool closeBox);

// Puts rectangles of pixels straight into a window, without Qt's painting,
// where the window system allows it (X11 with shared memory).
class Presenter {
public:
    Presenter();
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Puts rectangles of a picture of 0x00RRGGBB pixels, rows `stride`
    // apart, its top left at device position `at`: all of them, or none and
    // false (then paint through Qt).
    bool Put(QWidget* window, const std::uint32_t* pixels, int stride, QPoint at,
             std::span<const QRect> rects);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
