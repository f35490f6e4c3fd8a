#pragma once

#include <QApplication>

#include <memory>

// Creates the application; when there is no display to show the game on, says
// why in one line on stderr and ends the program with status 1 instead.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

#include <functional>

// Makes SIGINT and SIGTERM run `quit` from the event loop, at any point of the
// game, dialogs included.
void QuitOnSignals(std::function<void()> quit);

class TForm1;
class TForm2;

// The game as the player runs it, once the application exists: its windows,
// the start and the message loop; returns the exit status. A benchmark that
// plays it passes `player`, called with the main window and the speed dialog
// just before the start, so that every frame it measures takes the game's
// own path.
int RunGame(const std::function<void(TForm1&, TForm2&)>& player = {});
