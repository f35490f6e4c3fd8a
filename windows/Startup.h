#pragma once

#include <QApplication>

#include <memory>

// Creates the application, or says in one line on stderr why there is no
// display to show the game on, and returns nothing.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

// Makes SIGINT and SIGTERM end the program as closing its window does.
void QuitOnSignals();
