// The yardsticks for start-up time and memory: a Qt program that only shows
// one empty window, and (built with WITH_TEXT) the same window with one line
// of text, which is the least a first window that says something costs: the
// font configuration read, one face, and the accessibility bridge that a
// widget with a text wakes.
#include <QApplication>
#include <QWidget>
#ifdef WITH_TEXT
#include <QLabel>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.resize(688, 450);
#ifdef WITH_TEXT
    auto* line = new QLabel(QStringLiteral("Bienvenue !"), &window);
    line->move(20, 20);
#endif
    window.show();
    return QApplication::exec();
}
