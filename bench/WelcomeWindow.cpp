// A yardstick between the window with a line of text and the game: the
// game's own welcome dialog, in its fonts, shown as the game shows its first
// window, with nothing else of the game made. What the game's start-up costs
// beyond it is the rest of the program: its main window, the speed dialog,
// the joystick, the new game.
#include "QtDrawing.h"
#include "Unit3.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    drawing::InstallFontSubstitutions();
    TForm3 welcome;
    welcome.ShowModal();
    return 0;
}
