#pragma once

#include <vector>

class QWidget;

// What the game asks of an X11 display beyond what Qt offers. Every call does
// nothing (or answers "don't know") on other platforms.
namespace x11 {

// Whether the game runs on an X11 display.
bool Available();

// Whether the X input focus is on a window that belongs to another program:
// not one of the game's windows, and not nowhere (as in the moment after a box
// closes, before the window manager hands the focus on).
bool AnotherProgramHasFocus();

// Which of the given key codes are held down right now; empty when unknown.
std::vector<bool> KeysDown(const std::vector<int>& keyCodes);

// Asks the window manager for a title bar with the caption only (no system
// menu, no minimise, maximise or close box), through both halves of the Motif
// hints: Qt fills in only the functions half, and some window managers read
// only the decorations half.
void AskForCaptionOnly(QWidget* window);

} // namespace x11
