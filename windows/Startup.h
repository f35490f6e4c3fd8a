#pragma once

#include <QApplication>

#include <memory>

// Creates the application, or says in one line on stderr why there is no
// display to show the game on, and returns nothing.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

#include <functional>

// Makes SIGINT and SIGTERM run `quit` from the event loop, at any point of the
// game, dialogs included.
void QuitOnSignals(std::function<void()> quit);
