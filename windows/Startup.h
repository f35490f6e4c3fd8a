#pragma once

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

// Creates the application; when there is no display to show the game on, says
// why in one line on stderr and ends the program with status 1 instead.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

#include <functional>

// Makes SIGINT and SIGTERM run `quit` from the event loop, at any point of the
// game, dialogs included.
void QuitOnSignals(std::function<void()> quit);

class TForm1;
class TForm2;

// The game's command line once the application has taken Qt's own options:
// nothing, or one set file or share link (`set`). Anything else is wrong:
// the program then says how it is called, on stderr, and ends with status 2.
struct CommandLine {
    bool Wrong = false;
    std::optional<std::string> Set;
};
CommandLine ReadCommandLine(int argc, char** argv);
// The one line that says how the program is called.
inline constexpr const char* Usage = "usage : tambrelune [FICHIER | LIEN]";

// Plays the teacher's set that `argument` names (a file or a share link) in
// the main window, before its start. A set that cannot be read is named in
// the game's box and on stderr, and the book's own words play.
void UseSetFrom(TForm1& form1, const std::string& argument);

// The game as the player runs it, once the application exists: its windows,
// the start and the message loop; returns the exit status. With `set`, the
// game plays that set (see UseSetFrom). A benchmark that plays it passes
// `player`, called with the main window and the speed dialog just before the
// start, so that every frame it measures takes the game's own path.
int RunGame(const std::optional<std::string>& set = {},
            const std::function<void(TForm1&, TForm2&)>& player = {});
