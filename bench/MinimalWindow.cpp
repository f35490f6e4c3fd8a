// The yardstick for start-up time and memory: a Qt program that only shows
// one empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.resize(688, 450);
    window.show();
    return QApplication::exec();
}
